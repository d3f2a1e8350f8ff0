#ifndef PARVANE_TESTS_AUTOSHAPEFIXTURE_H
#define PARVANE_TESTS_AUTOSHAPEFIXTURE_H

#include <QList>
#include <QPoint>
#include <QStringList>

#include <memory>

class CTAutoShape;
class CTNode;

QList<QPoint> positions(const QList<CTNode *> &nodes);
QList<CTNode> copies(const QList<CTNode *> &nodes);

// A shape of the type whose frame runs from topLeft to bottomRight (frame nodes 0 and 2, which
// the rectangle constructor cannot always reach), with its handles at the given points, laid
// out. Handles not given keep their initial positions.
std::unique_ptr<CTAutoShape> shapeInFrame(int typeId, QPoint topLeft, QPoint bottomRight,
                                          const QList<QPoint> &handles);

// Writes the shape, parses the lines through the shipped DTD and reads them back; null when the
// lines do not pass.
std::unique_ptr<CTAutoShape> writtenAndRead(const CTAutoShape &shape, QStringList *lines);

#endif
