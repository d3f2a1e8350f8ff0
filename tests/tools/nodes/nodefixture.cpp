/*
 * Puts a five-node outline on page 1 under an active node select tool, and turns node and outline
 * indices into document positions for simulated mouse events. Positions are read from the live
 * shape on each call, so they follow edits. Tests call pick() before select(), because the click
 * inside the block is what opens its nodes for editing.
 */
#include "nodefixture.h"

#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/picker.h"
#include "geometry/node.h"
#include "geometry/shape.h"
#include "tools/nodes/nodeselect.h"
#include "views/textdocview.h"

std::unique_ptr<CTShape> pentagon()
{
    QList<CTNode *> nodes;
    auto *corner = new CTNode(100, 100);
    corner->setState(true);
    nodes << corner << new CTNode(QPoint(200, 80), QPoint(240, 80)) << new CTNode(300, 150)
          << new CTNode(250, 250);
    auto *smooth = new CTNode(120, 220);
    smooth->setControlPoints(QPoint(100, 200), QPoint(150, 230));
    smooth->setType(CTNode::Smooth);
    nodes << smooth;
    return std::make_unique<CTShape>(nodes);
}

// Copies the nodes, so a list taken before an edit can be compared with the shape after undo.
QList<CTNode> nodeValues(const CTShape *shape)
{
    QList<CTNode> list;
    for (int i = 0; i < shape->nodeCount(); ++i)
        list << *shape->node(i);
    return list;
}

std::unique_ptr<CTAutoShape> autoShapeWithHandle(const QRect &rect)
{
    for (int id = 1000; id < 1100; ++id) {
        setLastAutoShapeType(true, id);
        auto shape = createLastAutoShape(true, rect, true, nullptr);
        if (shape && !shape->controlPoints().isEmpty())
            return shape;
    }
    // No id from 1000 to 1099 gave a shape with handles.
    return nullptr;
}

NodeFixture::NodeFixture() : m_tool(new CTNodeSelect(view()))
{
    view()->setAgent(m_tool);
    auto block = std::make_unique<CTObjectBlock>(pentagon(), page(1), 0);
    // The page gets the block before the unique_ptr lets go; m_block is then a plain pointer that
    // the fixture does not delete.
    page(1)->insertBlock(block.get(), false);
    m_block = block.release();
}

CTNodeTracker *NodeFixture::tracker() const { return m_tool->nodeTracker(); }

CTShape *NodeFixture::shape() const { return static_cast<CTShape *>(m_block->outline()); }

QPoint NodeFixture::node(int i) const
{
    return shape()->node(i)->position() + m_block->mapToDocument(0, 0);
}

QPoint NodeFixture::outlinePoint(int k) const
{
    return shape()->pointList().at(k) + m_block->mapToDocument(0, 0);
}

void NodeFixture::pick()
{
    const QPoint inside = m_block->documentRect().center();
    press(inside);
    release(inside);
}

void NodeFixture::select(const QList<int> &nodes)
{
    for (int k = 0; k < nodes.size(); ++k) {
        // Shift toggles, so an index listed twice ends up deselected. The plain first click
        // narrows the selection to its node only if that node was not selected already.
        const Qt::KeyboardModifiers modifiers = k == 0 ? Qt::NoModifier : Qt::ShiftModifier;
        press(node(nodes.at(k)), Qt::LeftButton, modifiers);
        release(node(nodes.at(k)), Qt::LeftButton, modifiers);
    }
}

QStringList NodeFixture::frames() const { return frameNames(document()->undoStack()); }
