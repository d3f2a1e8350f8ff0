#ifndef PARVANE_TESTS_AUTOSHAPETESTING_H
#define PARVANE_TESTS_AUTOSHAPETESTING_H

#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <memory>

class CTAutoShape;
class CTNode;

QList<QPoint> positions(const QList<CTNode *> &nodes);
QList<QPoint> outlinePositions(CTAutoShape &shape);
// Positions of the outline nodes whose corner flag is set.
QList<QPoint> flaggedPositions(CTAutoShape &shape);
QList<CTNode> nodeCopies(const QList<CTNode *> &nodes);

// Parses the lines through the shipped DTD and reads the "AutoShape" element; null when the
// lines do not parse.
std::unique_ptr<CTAutoShape> readShapeLines(const QStringList &lines);
// A shape as a file stores it: frame node 0 at topLeft, frame node 2 at bottomRight and the
// given handles, read back and laid out.
std::unique_ptr<CTAutoShape> shapeInFrame(int typeId, QPoint topLeft, QPoint bottomRight,
                                          const QList<QPoint> &handles);

// Drags the handles one after the other to the given points, as the user would.
void dragHandlesTo(CTAutoShape &shape, const QList<QPoint> &points);

// The shape after a save and reload; the written lines are left in lines.
std::unique_ptr<CTAutoShape> savedAndReloaded(const CTAutoShape &shape, QStringList *lines);

// Points of a frame (0, 0) to (W, H) mirrored left to right, top to bottom, or across the
// diagonal.
enum class Mirror { LeftRight, TopBottom, Diagonal, None };
QList<QPoint> mirrored(const QList<QPoint> &points, Mirror mirror, QSize extent);
// Sorted, so that outlines can be compared whatever node they start from and whichever way they
// run.
QList<QPoint> sortedPoints(QList<QPoint> points);

// The checks shared by the tests of the kinds; each returns what is wrong, empty when nothing.

// The shape written and read back differs in its class, frame, handles or nodes.
QString storageDifference(CTAutoShape &shape);
// The outline crosses itself, runs anticlockwise or leaves the frame's box (frame node 0 to
// frame node 0 + (W, H)).
QString outlineFault(CTAutoShape &shape);
// typeB with the mirrored handles does not lay out as the mirror image of typeA, in the frame
// (0, 0) to (W - 1, H - 1); both the outline and its flagged nodes are compared.
QString mirrorMismatch(int typeA, int typeB, Mirror mirror, QSize extent,
                       const QList<QPoint> &handles);
// A handle (other than the one named free) or an outline node lies outside the frame's box.
QString escapesFrame(CTAutoShape &shape, int freeHandle = -1);

// The first pair of sides that cross or touch without being neighbours, as text; empty when the
// closed polygon through the points is simple.
QString crossingSides(const QList<QPoint> &points);
// Twice the signed area; positive when the outline runs clockwise on the screen.
qint64 doubleSignedArea(const QList<QPoint> &points);

#endif
