#ifndef PARVANE_AUTOSHAPEFACTORY_H
#define PARVANE_AUTOSHAPEFACTORY_H

#include <QList>
#include <QRect>

#include <memory>

class CTAutoShape;
class CTOpen;

// The twenty kinds of auto-shapes; each catalogue type id makes one of them.
enum class AutoShapeKind {
    Arrow,
    Arrow_2,
    Arrow_3,
    Arrow_4,
    BoxArrow,
    BoxArrow_2,
    BoxArrow_3,
    BoxArrow_4,
    Clock,
    Comment,
    Ellipse,
    Flower,
    Mol,
    Moon,
    Pergament,
    Pie,
    Poligon,
    RoundRect,
    Sector,
    Star,
};

// The 71 type ids of the catalogue, in ascending order.
QList<int> autoShapeCatalogue();
// The kind a type id makes; an id outside the catalogue makes an ellipse.
AutoShapeKind autoShapeKind(int typeId);

// A new shape of the kind the type id selects, made from copy when given, else from r. With
// layout the shape is laid out and gets its outline object; without, the caller lays it out
// (the reader) or needs no layout (a copy). Null for a kind this build does not provide.
std::unique_ptr<CTAutoShape> createAutoShape(int typeId, const QRect &r, bool layout,
                                             const CTAutoShape *copy);

// Reads the element "AutoShape" under the cursor into a new shape, laid out, with its outline
// object; null when its class names a kind this build does not provide.
std::unique_ptr<CTAutoShape> readAutoShape(CTOpen *reader);

#endif
