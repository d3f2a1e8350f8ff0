#ifndef PARVANE_TESTS_AUTOSHAPETESTING_H
#define PARVANE_TESTS_AUTOSHAPETESTING_H

// The data-driven checks that the tests of the auto-shape kinds share. Each check is called from
// a test function and fetches the columns that its add...Columns() function declared.

#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <memory>

class CTAutoShape;
class CTNode;

QList<QPoint> nodePositions(const QList<CTNode *> &nodes);
QList<CTNode> nodeCopies(const QList<CTNode *> &nodes);
QList<QPoint> outlinePositions(CTAutoShape &shape);
// Positions of the outline nodes whose corner flag is set.
QList<QPoint> flaggedPositions(CTAutoShape &shape);

// A shape as a file stores it: frame node 0 at topLeft, frame node 2 at bottomRight and the
// given handles, read back through the shipped DTD and laid out.
std::unique_ptr<CTAutoShape> shapeInFrame(int typeId, QPoint topLeft, QPoint bottomRight,
                                          const QList<QPoint> &handles);
// The same in the frame of the worked examples, (100, 200) to (399, 349): W 300, H 150.
std::unique_ptr<CTAutoShape> exampleShape(int typeId, const QList<QPoint> &handles);
// Drags the handles one after the other to the given points, as the user would.
void dragHandlesTo(CTAutoShape &shape, const QList<QPoint> &points);

// The shape in the lines of its element, read through the shipped DTD; null when they do not
// pass.
std::unique_ptr<CTAutoShape> readShapeLines(const QStringList &lines);

// The kind, parameters and node and handle counts a type id makes.
// Columns: typeId, kind, param1, param2, nodes, handles.
void addKindColumns();
void checkKind();

// The handles a shape drawn in the given rectangle starts with, and a first outline that does
// not cross itself and runs clockwise. Columns: typeId, drawn, frameCorner (frame node 2),
// handles.
void addFirstHandleColumns();
void checkFirstHandles();

// The outline of an example shape. Columns: typeId, handles, nodes.
void addLayoutColumns();
void checkLayout();

// typeB with the mirrored handles lays out as the mirror image of typeA, in the frame (0, 0) to
// (W - 1, H - 1); the outline and its flagged nodes are compared as sets of points. A type
// compared with itself keeps its handles: its outline must be its own mirror image.
// Columns: typeA, typeB, mirror, extent, handles.
enum class Mirror { LeftRight, TopBottom, Diagonal };
void addMirrorColumns();
void checkMirrorImage();

// Where the layout of an example shape keeps its handles. Columns: typeId, handles, kept.
void addHandleRangeColumns();
void checkHandleRanges();

// Read from a file with every handle at the given point, far outside, at the ends of the int
// range or on a frame of no size, the handles and outline nodes end up in the frame's box (frame
// node 0 to frame node 0 + (W, H)) grown by margin. A handle the kind leaves where it is (named
// free) is put on frame node 0 instead and not checked.
// Columns: typeId, bottomRight, handle.
void addHandlesFromFileRows(const QList<int> &typeIds);
void checkHandlesFromFile(int freeHandle = -1, int margin = 0);

// A shape of each type, dragged, moved and scaled, comes back from a save and reload through the
// shipped DTD with identical class, frame, handles and nodes. Column: typeId.
void addStorageRows(const QList<int> &typeIds);
void checkStorage();

#endif
