#include "tools/nodes/nodetracker.h"

#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/node.h"
#include "geometry/shape.h"
#include "nodefixture.h"
#include "tools/nodes/nodeselect.h"
#include "views/textdocview.h"

#include <QMenu>
#include <QRegularExpression>
#include <QTest>

namespace {

using Enabled = QList<bool>; // Add, Delete, Corner, Smooth, Symmetrical

// Answers every popup menu with what was enabled in it, choosing the item given (0 for none).
class PopupAnswer
{
public:
    explicit PopupAnswer(int choose = 0, const NodeFixture *f = nullptr)
    {
        CTNodeTracker::setPopupExec([this, choose, f](QMenu *menu, QPoint) {
            shown.clear();
            if (f)
                dot = f->tracker()->addPoint();
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                shown << action->isEnabled();
                texts << action->text();
                if (action->data().toInt() == choose)
                    chosen = action;
            }
            if (chosen)
                chosen->trigger();
        });
    }
    ~PopupAnswer() { CTNodeTracker::setPopupExec({}); }

    Enabled shown;
    QStringList texts;
    QPoint dot; // the add point while the menu was shown
};

Enabled enabledCommands(const CTNodeTracker *tracker)
{
    return {tracker->canAdd(), tracker->canDelete(), tracker->canSetType(CTNode::Corner),
            tracker->canSetType(CTNode::Smooth), tracker->canSetType(CTNode::Symmetrical)};
}

// A triangle as an outline closed after three points leaves it: its last node repeats the
// one before.
CTObjectBlock *addTriangle(NodeFixture &f)
{
    QList<CTNode *> nodes;
    nodes << new CTNode(400, 100) << new CTNode(500, 100) << new CTNode(450, 200)
          << new CTNode(450, 200);
    auto owned = std::make_unique<CTObjectBlock>(std::make_unique<CTShape>(nodes), f.page(1), 0);
    f.page(1)->insertBlock(owned.get(), false);
    return owned.release();
}

void pick(NodeFixture &f, const CTBlock *block)
{
    const QPoint inside = block->documentRect().center();
    f.press(inside);
    f.release(inside);
    QCOMPARE(f.tracker()->block(), block);
}

QPoint nodeOf(const CTBlock *block, int i)
{
    return static_cast<CTShape *>(block->outline())->node(i)->position()
            + block->mapToDocument(0, 0);
}

const CTUndoFrame *lastFrame(const CTDocument *doc)
{
    return doc->undoStack()->frame(doc->undoStack()->frameCount() - 1);
}

} // namespace

Q_DECLARE_METATYPE(CTNode)

class tst_NodeTracker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void addNodeWhereTheDotWas_data();
    void addNodeWhereTheDotWas();
    void addPointBelowFullZoom();
    void commandStates_data();
    void commandStates();
    void deleteThreeNodes();
    void drag_data();
    void drag();
    void shiftClickTogglesSelection();
    void smoothRepaintsOnlyForCorners_data();
    void smoothRepaintsOnlyForCorners();
    void symbolsEraseWhenToolEnds();
    void nodesOnOneSpotShowTheirMark_data();
    void nodesOnOneSpotShowTheirMark();
    void nodesOnOneSpotMoveAsOne();
    void undoGivesTheStoredCentreBack_data();
    void undoGivesTheStoredCentreBack();
};

// Flattened points: segment 0 is 0-35, 1 is 36-71, the straight segment 2 is 72-73, 3 is
// 74-109 and 4 is 110-145.
void tst_NodeTracker::addNodeWhereTheDotWas_data()
{
    QTest::addColumn<int>("point"); // -1: on the straight segment, at the fraction given
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QPoint>("beside"); // from the outline to the press
    QTest::addColumn<int>("segment");
    QTest::addColumn<int>("type"); // the new node's
    QTest::newRow("first curved segment") << 20 << 0.0 << QPoint() << 0 << int(CTNode::Smooth);
    QTest::newRow("middle of the straight segment")
            << -1 << 0.5 << QPoint() << 2 << int(CTNode::Smooth);
    QTest::newRow("beside the straight segment")
            << -1 << 0.2 << QPoint(2, 1) << 2 << int(CTNode::Smooth);
    // The segment after a straight one: dividing the point index by 36 would land on 2.
    QTest::newRow("curved after straight") << 90 << 0.0 << QPoint() << 3 << int(CTNode::Smooth);
    QTest::newRow("last segment") << 128 << 0.0 << QPoint() << 4 << int(CTNode::Smooth);
}

void tst_NodeTracker::addNodeWhereTheDotWas()
{
    QFETCH(int, point);
    QFETCH(double, fraction);
    QFETCH(QPoint, beside);
    QFETCH(int, segment);
    QFETCH(int, type);
    NodeFixture f;
    f.pick();
    const QList<CTNode> before = nodeValues(f.shape());
    const QPoint onOutline
            = point >= 0 ? f.outlinePoint(point) : f.node(2) + (f.node(3) - f.node(2)) * fraction;
    const QPoint at = onOutline + beside;
    PopupAnswer answer(CTNodeTracker::AddCommand, &f);
    f.press(at, Qt::RightButton);
    f.release(at, Qt::RightButton);
    QCOMPARE(answer.texts, QStringList({"Add", "Delete", "Corner", "Smooth", "Symmetrical"}));
    QCOMPARE(answer.shown, Enabled({true, false, false, false, false}));

    // The dot is the outline's point nearest the press; the node goes there, selected alone.
    CTNodeTracker *tracker = f.tracker();
    QCOMPARE(f.shape()->nodeCount(), 6);
    QCOMPARE(tracker->selection(), QList<int>({segment + 1}));
    QVERIFY(!tracker->addPointShown());
    QCOMPARE(f.shape()->node(segment + 1)->type(), type);
    QCOMPARE(f.node(segment + 1), answer.dot);
    QVERIFY2((answer.dot - onOutline).manhattanLength() <= 2,
             qPrintable(QStringLiteral("dot at %1,%2, the press at %3,%4")
                                .arg(answer.dot.x())
                                .arg(answer.dot.y())
                                .arg(at.x())
                                .arg(at.y())));
    QCOMPARE(f.frames().last(), QStringLiteral("Add node"));
    QCOMPARE(lastFrame(f.document())->recordCount(), 1);

    f.document()->undoStack()->undo(0);
    QCOMPARE(nodeValues(f.shape()), before);
}

// At 25 % the dot's 4 pixels are 16 units: a press on the dot may lie on no step of the
// outline, and the step of the press that showed the dot decides.
void tst_NodeTracker::addPointBelowFullZoom()
{
    NodeFixture f;
    f.view()->setZoom(25);
    f.view()->setContentsPos(0, 0);
    f.pick();
    f.press(f.outlinePoint(90));
    f.release(f.outlinePoint(90));
    CTNodeTracker *tracker = f.tracker();
    QVERIFY(tracker->addPointShown());
    const QPoint dot = tracker->addPoint();
    QPoint off;
    for (int d = 8; d <= 14 && off.isNull(); ++d) {
        for (const QPoint &candidate :
             {QPoint(d, d), QPoint(-d, d), QPoint(d, -d), QPoint(-d, -d)}) {
            if (tracker->workCopy()->outlineStepAt(dot + candidate) < 0) {
                off = candidate;
                break;
            }
        }
    }
    QVERIFY(!off.isNull());
    f.press(dot + off);
    QCOMPARE(tracker->hitKind(), int(CTNodeTracker::HitAddPoint));
    f.release(dot + off);
    tracker->slotAdd();
    QCOMPARE(f.node(4), dot);
}

void tst_NodeTracker::commandStates_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<Enabled>("states");
    QTest::newRow("with a reference corner")
            << QList<int>({0, 4}) << Enabled({false, false, true, true, true});
    QTest::newRow("smooth only") << QList<int>({4}) << Enabled({false, true, true, false, true});
    QTest::newRow("mixed") << QList<int>({1, 2}) << Enabled({false, true, true, true, true});
    // Deleting would leave a single node.
    QTest::newRow("all but one") << QList<int>({1, 2, 3, 4})
                                 << Enabled({false, false, true, true, true});
}

void tst_NodeTracker::commandStates()
{
    QFETCH(QList<int>, selection);
    QFETCH(Enabled, states);
    NodeFixture f;
    f.pick();
    f.select(selection);
    QCOMPARE(f.tracker()->selection(), selection);
    QCOMPARE(enabledCommands(f.tracker()), states);
    // A right press on a selected node keeps the selection and shows the same in the menu.
    PopupAnswer answer;
    f.press(f.node(selection.last()), Qt::RightButton);
    f.release(f.node(selection.last()), Qt::RightButton);
    QCOMPARE(answer.shown, states);
}

void tst_NodeTracker::deleteThreeNodes()
{
    NodeFixture f;
    f.pick();
    const QList<CTNode> before = nodeValues(f.shape());
    f.select({3, 1, 2});
    f.tracker()->slotDelete();
    QCOMPARE(f.shape()->nodeCount(), 2);
    QCOMPARE(f.frames().last(), QStringLiteral("Delete node(s)"));
    QCOMPARE(lastFrame(f.document())->recordCount(), 3);
    QVERIFY(f.tracker()->selection().isEmpty());
    QCOMPARE(enabledCommands(f.tracker()), Enabled({false, false, false, false, false}));
    f.document()->undoStack()->undo(0);
    QCOMPARE(nodeValues(f.shape()), before);
}

void tst_NodeTracker::drag_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("pressNode");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QList<CTNode>>("expected"); // nodes 1 to 4 afterwards

    const QList<CTNode> start = nodeValues(pentagon().get()).mid(1);
    const QPoint d(20, 10);
    // Both selected nodes move, although the press was on one.
    QTest::newRow("two nodes") << QList<int>({3}) << 2 << d << "Move node(s)" << [&] {
        QList<CTNode> moved = start;
        moved[1].moveBy(d);
        moved[2].moveBy(d);
        return moved;
    }();
    // Node 2's outgoing control point lies on it: the press grabs the point, not the node.
    QList<CTNode> outgoing = start;
    outgoing[1].setAlpha(start.at(1).alpha() + d, true);
    QTest::newRow("control point on its node")
            << QList<int>({2}) << 2 << d << "Move node control point" << outgoing;
    QTest::newRow("release at the press") << QList<int>({1}) << 1 << QPoint() << QString() << start;
}

void tst_NodeTracker::drag()
{
    QFETCH(QList<int>, selection);
    QFETCH(int, pressNode);
    QFETCH(QPoint, offset);
    QFETCH(QString, frame);
    QFETCH(QList<CTNode>, expected);
    NodeFixture f;
    f.pick();
    QList<int> all = selection;
    if (!all.contains(pressNode))
        all.prepend(pressNode);
    f.select(all);
    const QStringList framesBefore = f.frames();
    const QPoint from = f.node(pressNode);
    f.press(from);
    f.move(from + offset / 2);
    f.move(from + offset);
    f.release(from + offset);
    QCOMPARE(nodeValues(f.shape()).mid(1), expected);
    if (frame.isEmpty()) {
        QCOMPARE(f.frames(), framesBefore);
    } else {
        QCOMPARE(f.frames().size(), framesBefore.size() + 1);
        QCOMPARE(f.frames().last(), frame);
    }
}

void tst_NodeTracker::shiftClickTogglesSelection()
{
    NodeFixture f;
    f.pick();
    f.select({1, 3, 4});
    QCOMPARE(f.tracker()->selection(), QList<int>({1, 3, 4}));
    f.press(f.node(3));
    f.release(f.node(3));
    QCOMPARE(f.tracker()->selection(), QList<int>({1, 3, 4})); // a plain click keeps them all
    f.press(f.node(3), Qt::LeftButton, Qt::ShiftModifier);
    f.release(f.node(3), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(f.tracker()->selection(), QList<int>({1, 4}));
}

void tst_NodeTracker::smoothRepaintsOnlyForCorners_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<bool>("repainted");
    QTest::addColumn<QList<int>>("types");
    QTest::newRow("smooth and symmetrical") << QList<int>({1, 4}) << false << QList<int>({1, 1});
    // Node 2's control points lie on it: it stays a Corner, yet the view is repainted.
    QTest::newRow("with a corner") << QList<int>({1, 2}) << true << QList<int>({1, 0});
}

void tst_NodeTracker::smoothRepaintsOnlyForCorners()
{
    QFETCH(QList<int>, selection);
    QFETCH(bool, repainted);
    QFETCH(QList<int>, types);
    NodeFixture f;
    f.pick();
    f.select(selection);
    f.picture();
    int changes = 0;
    QObject::connect(f.block(), &CTBlock::signalChanged, [&] { ++changes; });
    f.tracker()->slotSmooth();
    QCOMPARE(changes > 0, repainted);
    QCOMPARE(lastFrame(f.document())->recordCount(), selection.size());
    QCOMPARE(f.frames().last(), QStringLiteral("Change node(s) type"));
    for (int k = 0; k < selection.size(); ++k)
        QCOMPARE(f.shape()->nodeType(selection.at(k)), types.at(k));
}

void tst_NodeTracker::symbolsEraseWhenToolEnds()
{
    NodeFixture f;
    const QImage before = f.picture();
    f.pick();
    f.select({1, 2});
    f.press(f.outlinePoint(90));
    f.release(f.outlinePoint(90));
    f.select({4});
    QVERIFY(f.picture() != before);
    f.view()->setAgent(nullptr);
    QCOMPARE(f.picture(), before);
}

void tst_NodeTracker::nodesOnOneSpotShowTheirMark_data()
{
    QTest::addColumn<bool>("selected"); // the marks of the two nodes selected, or of the nodes
    QTest::newRow("node marks") << false;
    QTest::newRow("selection marks") << true;
}

// A triangle closed after three points repeats its last node; the marks drawn for the two must
// not cancel each other out.
void tst_NodeTracker::nodesOnOneSpotShowTheirMark()
{
    QFETCH(bool, selected);
    NodeFixture f;
    CTObjectBlock *triangle = addTriangle(f);
    QImage before = f.picture();
    pick(f, triangle);
    const QPoint apex = nodeOf(triangle, 2);
    if (selected) {
        before = f.picture();
        f.press(apex + QPoint(-20, 15));
        f.move(apex + QPoint(20, -5));
        f.release(apex + QPoint(20, -5));
        QCOMPARE(f.tracker()->selection(), QList<int>({2, 3}));
    }
    const QImage after = f.picture();
    const QPoint centre = f.toViewport(apex);
    int changed = 0;
    for (int y = centre.y() - 8; y <= centre.y() + 8; ++y) {
        for (int x = centre.x() - 8; x <= centre.x() + 8; ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    }
    QVERIFY(changed > 0);
}

void tst_NodeTracker::nodesOnOneSpotMoveAsOne()
{
    NodeFixture f;
    CTObjectBlock *triangle = addTriangle(f);
    pick(f, triangle);
    const QPoint apex = nodeOf(triangle, 2);
    const QPoint d(20, 10);
    f.press(apex);
    f.move(apex + d);
    f.release(apex + d);
    QCOMPARE(nodeOf(triangle, 2), apex + d);
    QCOMPARE(nodeOf(triangle, 3), apex + d);
    QCOMPARE(f.frames().last(), QStringLiteral("Move node(s)"));
    // Shift-click takes the spot out of the selection as a whole.
    f.press(apex + d, Qt::LeftButton, Qt::ShiftModifier);
    f.release(apex + d, Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(f.tracker()->selection().isEmpty());
}

// Feedback drawn while another painter holds the view's picture would be lost.
enum NodeCommand { MoveNode, AddNode, DeleteNode, SymmetricalNode };

void tst_NodeTracker::undoGivesTheStoredCentreBack_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("move node") << int(MoveNode);
    QTest::newRow("add node") << int(AddNode);
    QTest::newRow("delete node") << int(DeleteNode);
    QTest::newRow("change type") << int(SymmetricalNode);
}

// A block read from a file keeps its centre point where the file had it, which need be neither
// the middle of its rectangle nor of its frame: every node command's undo gives it back, and
// redo gives back the centre the command set, so a later rotation turns about the same point.
void tst_NodeTracker::undoGivesTheStoredCentreBack()
{
    QFETCH(int, command);
    NodeFixture f;
    f.shape()->setCenter(f.shape()->center() + QPoint(23, -17));
    const QPoint stored = f.shape()->center();
    const QList<CTNode> before = nodeValues(f.shape());
    f.pick();
    switch (command) {
    case MoveNode:
        f.select({2});
        f.press(f.node(2));
        f.move(f.node(2) + QPoint(15, 30));
        f.release(f.node(2) + QPoint(15, 30));
        break;
    case AddNode:
        f.press(f.outlinePoint(90));
        f.release(f.outlinePoint(90));
        f.tracker()->slotAdd();
        break;
    case DeleteNode:
        f.select({3});
        f.tracker()->slotDelete();
        break;
    case SymmetricalNode:
        f.select({4});
        f.tracker()->slotSymmetrical();
        break;
    }
    QVERIFY(nodeValues(f.shape()) != before);
    const QList<CTNode> after = nodeValues(f.shape());
    const QPoint changed = f.shape()->center();
    QVERIFY(changed != stored);
    CTUndoStack *stack = f.document()->undoStack();
    for (int round = 0; round < 2; ++round) {
        stack->undo(0);
        QCOMPARE(nodeValues(f.shape()), before);
        QCOMPARE(f.shape()->center(), stored);
        stack->redo(0);
        QCOMPARE(nodeValues(f.shape()), after);
        QCOMPARE(f.shape()->center(), changed);
    }
}

void tst_NodeTracker::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
}

QTEST_MAIN(tst_NodeTracker)
#include "tst_nodetracker.moc"
