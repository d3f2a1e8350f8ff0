#ifndef PARVANE_TESTS_NODEFIXTURE_H
#define PARVANE_TESTS_NODEFIXTURE_H

#include "../toolfixture.h"

#include <QList>
#include <QPoint>

#include <memory>

class CTAutoShape;
class CTNode;
class CTNodeSelect;
class CTNodeTracker;
class CTObjectBlock;
class CTShape;

// Five nodes in page coordinates: 0 a reference corner, 1 Symmetrical, 2 and 3 corners with
// their control points on them (the straight segment 2), 4 Smooth.
std::unique_ptr<CTShape> pentagon();
QList<CTNode> nodeValues(const CTShape *shape);
// The first auto-shape of the catalogue that has a control handle, filling the rectangle.
std::unique_ptr<CTAutoShape> autoShapeWithHandle(const QRect &rect);

// The tool fixture's view with the Node Select tool and a block of the pentagon outline.
class NodeFixture : public ToolFixture
{
public:
    NodeFixture();

    CTNodeSelect *tool() const { return m_tool; }
    CTNodeTracker *tracker() const;
    CTObjectBlock *block() const { return m_block; }
    CTShape *shape() const;
    // Document position of node i and of flattened outline point k.
    QPoint node(int i) const;
    QPoint outlinePoint(int k) const;
    // Picks the block with a click inside it.
    void pick();
    // Left clicks on the nodes with Shift held, after a plain click on the first.
    void select(const QList<int> &nodes);
    // The names of the frames on the undo stack, oldest first.
    QStringList frames() const;

private:
    CTNodeSelect *m_tool;
    CTObjectBlock *m_block;
};

#endif
