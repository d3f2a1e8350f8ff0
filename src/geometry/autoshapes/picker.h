#ifndef PARVANE_AUTOSHAPE_PICKER_H
#define PARVANE_AUTOSHAPE_PICKER_H

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

class CTAutoShape;
class QMenu;
class QObject;

// Receives the type id of the auto-shape picked from a picker menu.
using AutoShapePicked = std::function<void(int typeId)>;

// A new picture menu of six submenus, one per family of the catalogue, whose items carry their
// type id in QAction::data(). Each pick reaches picked once, while receiver (the connection's
// context) lives. The menu is only filled: the caller shows it.
std::unique_ptr<QMenu> createAutoShapeMenu(QObject *receiver, const AutoShapePicked &picked);

// The picture of a type id or of a family (1500, 2000, 2300), made from the shape's own layout
// at first use and kept for the run; any other id gets the picture of 1000.
QImage autoShapeIcon(int id);

// The type picked last for the text-block (false) or the object-block (true) drawing button;
// 1000 until one is set.
void setLastAutoShapeType(bool forObjectBlocks, int typeId);
QImage lastAutoShapeIcon(bool forObjectBlocks);
std::unique_ptr<CTAutoShape> createLastAutoShape(bool forObjectBlocks, const QRect &r, bool layout,
                                                 const CTAutoShape *copy);

#endif
