/*
 * Tests the undo record for edits of an outline's nodes: adding, deleting, retyping and moving
 * them. Each test edits the pentagon of one block directly, builds the record with a plain new,
 * and then works through the document's undo stack, which takes the record over. The nodes handed
 * to a record change owner with it, so much of the checking is about who holds a node when a frame
 * is undone, redone or thrown away.
 */
#include "tools/nodes/shapetransformundo.h"

#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shape.h"
#include "nodefixture.h"

#include <QTest>

namespace {

// Another user action, to push the history along.
class OtherAction : public CTUndoSubFrame
{
public:
    // True opens a frame of its own, so each instance adds one entry to the history.
    OtherAction() : CTUndoSubFrame(true, "Other") { }
    void undo() override { }
    void redo() override { }
};

// Node addresses in index order, to tell nodes that were put back from equal copies of them.
QList<const CTNode *> pointers(const CTShape *shape)
{
    QList<const CTNode *> list;
    for (int i = 0; i < shape->nodeCount(); ++i)
        list << shape->node(i);
    return list;
}

enum Change { Add, Delete, Type };
// How the tested frame leaves the history: pushed out by newer frames, discarded while undone
// because a new action arrives, or destroyed along with the document.
enum Ending { Trimmed, Dropped, DocumentDeleted };

} // namespace

class tst_ShapeTransformUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nodesChangeHandsExactlyOnce_data();
    void nodesChangeHandsExactlyOnce();
    void deleteFrameRestoresEveryIndex();
    void moveUndoGivesTheCentreBack();

private:
    // Makes the change on the block's outline and records it as the node tracker does.
    void change(Change kind);
    // The unchecked cast relies on init() giving the block an outline that is a CTShape.
    CTShape *shape() const { return static_cast<CTShape *>(m_block->outline()); }

    std::unique_ptr<DocumentEnvironment> m_environment;
    std::unique_ptr<CTDocument> m_doc;
    // Belongs to the page after init(), so it must not be used once m_doc is reset.
    CTObjectBlock *m_block = nullptr;
};

void tst_ShapeTransformUndo::init()
{
    m_environment = std::make_unique<DocumentEnvironment>();
    m_doc = newTextDocument(1);
    auto block = std::make_unique<CTObjectBlock>(pentagon(), m_doc->page(1), 0);
    m_doc->page(1)->insertBlock(block.get(), false);
    m_block = block.release();
}

void tst_ShapeTransformUndo::cleanup()
{
    // The document goes before the environment it was created in, the reverse of init().
    m_doc.reset();
    m_environment.reset();
}

void tst_ShapeTransformUndo::change(Change kind)
{
    CTShape *s = shape();
    switch (kind) {
    case Add: {
        // Both neighbours are copied before insertNode(), while they still have their old values.
        // The new node lands between them at index 2, which is the index recorded.
        auto *before = new CTNode(*s->node(1));
        auto *after = new CTNode(*s->node(2));
        s->insertNode(1, 0.5);
        new CTShapeTransformUndo(true, "Add node", m_block, CTShapeTransformUndo::AddNode, 2,
                                 before, after);
        break;
    }
    case Delete:
        // takeNode() runs while the arguments are evaluated, so the outline has already lost the
        // node when the record is constructed, and the record receives the node itself rather than
        // a copy.
        new CTShapeTransformUndo(true, "Delete node(s)", m_block, CTShapeTransformUndo::DeleteNode,
                                 3, s->takeNode(3));
        break;
    case Type:
        for (int i : {2, 4}) {
            // Only node 2 opens a frame and node 4 joins it, so one undo covers both. The copy is
            // made before setNodeType() and keeps the old type.
            new CTShapeTransformUndo(i == 2, "Change node(s) type", m_block,
                                     CTShapeTransformUndo::ChangeType, i, new CTNode(*s->node(i)));
            s->setNodeType(i, CTNode::Symmetrical);
        }
        break;
    }
}

// Each change is undone and redone, then its frame leaves the history in the ways a frame
// can; the sanitizers report any node freed twice or never.
void tst_ShapeTransformUndo::nodesChangeHandsExactlyOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("undos");
    QTest::addColumn<int>("ending");
    const std::pair<const char *, Change> kinds[]
            = {{"add", Add}, {"delete", Delete}, {"type", Type}};
    // The number of steps decides where the change stands at the end: after 0 or 2 it is done,
    // after 1 or 3 it is undone. The record holds different nodes in the two cases, so both have
    // to be destroyed once.
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("%s, done, trimmed by the level", name) << int(kind) << 0 << int(Trimmed);
        QTest::addRow("%s, cycled, trimmed by the level", name) << int(kind) << 2 << int(Trimmed);
        QTest::addRow("%s, undone, dropped by a new action", name)
                << int(kind) << 1 << int(Dropped);
        QTest::addRow("%s, cycled and undone, document closed", name)
                << int(kind) << 3 << int(DocumentDeleted);
    }
}

void tst_ShapeTransformUndo::nodesChangeHandsExactlyOnce()
{
    QFETCH(int, kind);
    QFETCH(int, undos);
    QFETCH(int, ending);
    CTUndoStack *stack = m_doc->undoStack();
    const QList<CTNode> before = nodeValues(shape());
    change(Change(kind));
    const QList<CTNode> after = nodeValues(shape());
    const QList<const CTNode *> afterNodes = pointers(shape());
    QCOMPARE_EQ(stack->frame(stack->frameCount() - 1)->recordCount(), kind == Type ? 2 : 1);

    for (int k = 0; k < undos; ++k) {
        // Steps alternate beginning with undo, so 3 steps are undo, redo, undo.
        if (k % 2 == 0) {
            stack->undo(0);
            QCOMPARE(nodeValues(shape()), before);
        } else {
            stack->redo(0);
            QCOMPARE(nodeValues(shape()), after);
            // The very nodes the change produced come back, not copies.
            QCOMPARE(pointers(shape()), afterNodes);
        }
    }
    const QList<CTNode> kept = nodeValues(shape());
    switch (ending) {
    case Trimmed:
        // As many new frames as the history keeps push the tested one out.
        for (int k = stack->undoLevel(); k > 0; --k)
            new OtherAction;
        break;
    case Dropped:
        new OtherAction;
        break;
    case DocumentDeleted:
        // The outline went with the document, so the comparison after the switch must not be
        // reached.
        m_doc.reset();
        return;
    }
    // Losing the frame must not touch the outline, whether the change was done or undone at the
    // time.
    QCOMPARE(nodeValues(shape()), kept);
}

void tst_ShapeTransformUndo::deleteFrameRestoresEveryIndex()
{
    CTShape *s = shape();
    const QList<CTNode> before = nodeValues(s);
    // Highest index first, as the tracker deletes.
    bool first = true;
    // Taking node 4 first leaves 2 and 1 naming the same nodes as before. Going back, the indices
    // fit only in the opposite order: 1, 2, 4.
    for (int i : {4, 2, 1}) {
        new CTShapeTransformUndo(first, "Delete node(s)", m_block, CTShapeTransformUndo::DeleteNode,
                                 i, s->takeNode(i));
        first = false;
    }
    CTUndoStack *stack = m_doc->undoStack();
    QCOMPARE(stack->frame(stack->frameCount() - 1)->name(), QByteArray("Delete node(s)"));
    QCOMPARE(stack->frame(stack->frameCount() - 1)->recordCount(), 3);
    QCOMPARE(s->nodeCount(), 2);
    stack->undo(0);
    QCOMPARE(nodeValues(s), before);
    stack->redo(0);
    QCOMPARE(s->nodeCount(), 2);
    // Of nodes 0 to 4 only 0 and 3 are left, so the old node 3 now has index 1.
    QCOMPARE(s->node(1)->position(), before.at(3).position());
}

// The centre point a file stored need not be the middle of the nodes: undo gives it back as it
// was, and redo gives back the one the change left.
void tst_ShapeTransformUndo::moveUndoGivesTheCentreBack()
{
    CTShape *s = shape();
    // Puts the centre (19, -16) away from the middle of the outline's frame, so that a centre
    // worked out from the nodes on undo would differ from the stored one.
    s->setCenter(CTPrlgramm(s->polygon(), 0, s->angle()).center() + QPoint(19, -16));
    const QPoint stored = s->center();
    const QList<CTNode> before = nodeValues(s);
    const QList<int> moved {1, 2, 3};
    for (int i : moved)
        s->moveNode(i, 40, -30);
    new CTShapeTransformUndo(true, "Move node(s)", m_block, CTShapeTransformUndo::MoveNodes, moved,
                             QPoint(40, -30));
    // The tracker recentres after recording.
    s->setCenter(QPoint(0, 0));
    m_doc->undoStack()->undo(0);
    QCOMPARE(nodeValues(s), before);
    QCOMPARE(s->center(), stored);
    m_doc->undoStack()->redo(0);
    QCOMPARE(s->node(2)->position(), before.at(2).position() + QPoint(40, -30));
    // This centre was set after the record was built, so the record has to pick it up later than
    // its construction, by the undo at the latest.
    QCOMPARE(s->center(), QPoint(0, 0));
}

QTEST_MAIN(tst_ShapeTransformUndo)
#include "tst_shapetransformundo.moc"
