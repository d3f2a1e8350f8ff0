/*
 * Tests that undo gives blocks back as they were before a move, resize, turn, skew or flip, and
 * that redo brings the change back. The first three tests transform blocks directly and build the
 * record by hand. The others let change() work the real trackers and the selection tool, which
 * record their own frames. These tests copy the state of a shape, outline or calendar before and
 * after the change and compare it following undo and redo. Each test makes its own fixture, so the
 * history holds only its own frames.
 */
#include "tools/trackers/blocktransformundo.h"

#include "../toolfixture.h"
#include "calendar/mastercalendar.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "geometry/node.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"
#include "tools/select.h"
#include "tools/trackers/moveresizetracker.h"
#include "tools/trackers/rotateskewtracker.h"
#include "trackerevents.h"
#include "views/textdocview.h"

#include <QTest>

#include <array>

#include <climits>
#include <cmath>

using Values = CTBlockTransformUndo::Values;
// Needed before the first addColumn() or QFETCH with this type, because test data is stored by
// meta type.
Q_DECLARE_METATYPE(CTBlockTransformUndo::Values)

class tst_BlockTransformUndo : public QObject
{
    Q_OBJECT
private slots:
    void undoAndRedo_data();
    void undoAndRedo();
    void rotationIsUndoneAboutTheSameCentre();
    void oneBlockRecordLeavesOthers();
    void autoShapeComesBackExactly_data();
    void autoShapeComesBackExactly();
    void flippedTextBlockKeepsItsLines_data();
    void flippedTextBlockKeepsItsLines();
    void transformedAutoShapeSurvivesReopening_data();
    void transformedAutoShapeSurvivesReopening();
    void nodeOutlineComesBackExactly_data();
    void nodeOutlineComesBackExactly();
    void calendarComesBackExactly_data();
    void calendarComesBackExactly();
};

namespace {

// The points are in document coordinates, so they include the place of the page in the document.
QPolygon outlineOf(const CTBlock *block) { return block->documentShape()->polygon(); }

// What the user does to a selected block.
enum class Change {
    CornerOntoOpposite,
    Sliver,
    HalfSize,
    Turn,
    Skew,
    FlipLeftRight,
    FlipUpDown,
    TurnOnTheBar,
    Nudge
};

// Everything an auto-shape is made of: outline nodes with their control points, frame nodes,
// handles and the parametric flag.
struct ShapeState
{
    QList<CTNode> nodes;
    QList<CTNode> frame;
    QList<CTNode> handles;
    QPolygon controlPoints;

    // Compares the four lists member by member, so a single node that differs makes two states
    // unequal.
    bool operator==(const ShapeState &) const = default;
};

// Copies the nodes by value, since the shape changes its own with each transform and pointers
// would show the new state in both snapshots. A block whose outline is no auto-shape gives an
// empty state.
ShapeState stateOf(CTBlock *block)
{
    auto *shape = dynamic_cast<CTAutoShape *>(block->outline());
    ShapeState state;
    if (!shape)
        return state;
    for (const CTNode *node : shape->nodes())
        state.nodes.append(*node);
    for (const CTNode *node : shape->frame())
        state.frame.append(*node);
    for (const CTNode *node : shape->handles())
        state.handles.append(*node);
    state.controlPoints = shape->controlPoints();
    return state;
}

// Handles are numbered as change() uses them: 0 and 2 are opposite corners, 5 and 7 lie on facing
// sides. The point is read from the tracker's frame, so it follows earlier turns and skews of the
// block.
QPoint handleOf(const CTTracker &tracker, int handle)
{
    return tracker.frame().handlePoints(8).at(handle);
}

// The point p turned about c by the angle, in the screen's sense.
QPoint turned(QPoint p, QPoint c, double degrees)
{
    // With y growing downwards a positive angle turns clockwise on screen: (10, 0) about the
    // origin by 90 degrees gives (0, 10).
    const double a = degToRad(degrees);
    const QPointF d = p - c;
    // Rounds to the nearest unit; cutting the fraction off would pull the point towards the
    // centre.
    return c
            + QPoint(int(std::lround(d.x() * std::cos(a) - d.y() * std::sin(a))),
                     int(std::lround(d.x() * std::sin(a) + d.y() * std::cos(a))));
}

// Makes one change by way of the class that handles it for the user, so the undo frame comes from
// there and callers must not add a record themselves. Trackers are built anew for each change,
// because their handles have to match the block as the previous change left it.
void change(ToolFixture &f, CTBlock *block, Change what)
{
    const QList<CTBlock *> blocks {block};
    switch (what) {
    case Change::CornerOntoOpposite:
    case Change::Sliver:
    case Change::HalfSize: {
        CTMoveResizeTracker tracker(f.view(), nullptr, blocks, 4);
        const int handle = what == Change::Sliver ? 5 : 2;
        // Corner 2 goes onto corner 0, which asks for a block of no size. The sliver pulls side
        // handle 5 to 3 units right of handle 7 while keeping its height, so only the width
        // shrinks. Half size takes corner 2 to the middle of the frame.
        const QPoint to = what == Change::CornerOntoOpposite ? handleOf(tracker, 0)
                : what == Change::Sliver
                ? QPoint(handleOf(tracker, 7).x() + 3, handleOf(tracker, 5).y())
                : tracker.frame().center();
        QVERIFY(dragTracker(tracker, handleOf(tracker, handle), to));
        break;
    }
    case Change::Turn:
    case Change::Skew: {
        CTRotateSkewTracker tracker(f.view(), nullptr, blocks, 4);
        // A turn pulls corner 2 along a circle of 20 degrees about the tracker's centre. A skew
        // pulls side handle 5 straight down by 30.
        const QPoint from = handleOf(tracker, what == Change::Turn ? 2 : 5);
        const QPoint to
                = what == Change::Turn ? turned(from, tracker.center(), 20) : from + QPoint(0, 30);
        QVERIFY(dragTracker(tracker, from, to));
        break;
    }
    case Change::Nudge: {
        auto *select = new CTSelect(f.view());
        f.view()->setAgent(select); // the view owns it
        select->selectBlock(block, false);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        // The key goes straight to the tool and not through the view, so the test does not depend
        // on keyboard focus.
        select->keyPress(&right);
        // Takes the tool off the view, so the next change begins without one. The pointer must not
        // be used after this.
        f.view()->setAgent(nullptr);
        break;
    }
    case Change::TurnOnTheBar: {
        auto *select = new CTSelect(f.view());
        f.view()->setAgent(select); // the view owns it
        select->selectBlock(block, false);
        // Turns by a value given to the tool, without a tracker drag, which is a second way into
        // the same kind of change.
        select->slotSetRotate(30);
        f.view()->setAgent(nullptr);
        break;
    }
    case Change::FlipLeftRight:
    case Change::FlipUpDown: {
        auto *select = new CTSelect(f.view());
        f.view()->setAgent(select); // the view owns it
        select->selectBlock(block, false);
        if (what == Change::FlipLeftRight)
            select->slotFlipHor();
        else
            select->slotFlipVer();
        f.view()->setAgent(nullptr);
        break;
    }
    }
}

// One auto-shape of every kind.
const QList<int> everyKind {1000, 1008, 1010, 1014, 1100, 1104, 1106, 1110, 1200, 1300,
                            1400, 1505, 1700, 1750, 1800, 1900, 2005, 2100, 2200, 2305};

// What the user does to one block, with the row names.
const QList<std::pair<const char *, Change>> everyChange {
        {"corner onto the opposite one", Change::CornerOntoOpposite},
        {"sliver", Change::Sliver},
        {"half size", Change::HalfSize},
        {"turned", Change::Turn},
        {"skewed", Change::Skew},
        {"flipped left to right", Change::FlipLeftRight},
        {"flipped top to bottom", Change::FlipUpDown}};

} // namespace

// Has to stand outside the unnamed namespace, because the macro specialises a template of the
// global namespace.
Q_DECLARE_METATYPE(Change)

void tst_BlockTransformUndo::undoAndRedo_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Values>("values");
    // The same rectangle as block a in undoAndRedo(), so the transforms are taken relative to that
    // block.
    const CTPrlgramm frame(QRect(50, 40, 101, 61), 0.0, 0.0);
    QTest::newRow("move") << int(CTBlockTransformUndo::Move) << Values::move(12, -7);
    // A flip is a resize by -1 across and 1 down. Applying it twice gives the start again, so it
    // is its own inverse.
    QTest::newRow("flip") << int(CTBlockTransformUndo::Resize) << Values::resize(frame, -1, 1);
    QTest::newRow("scale") << int(CTBlockTransformUndo::Resize) << Values::resize(frame, 2, 2);
    QTest::newRow("skew") << int(CTBlockTransformUndo::Skew) << Values::skew(frame, 0, 20);
}

// The record stores the change, not the old geometry: undo applies the inverse to the blocks
// as they are after the change and gets them back exactly.
void tst_BlockTransformUndo::undoAndRedo()
{
    QFETCH(int, kind);
    QFETCH(Values, values);
    ToolFixture f;
    CTObjectBlock *a = f.objectBlock(QRect(50, 40, 101, 61));
    CTObjectBlock *b = f.objectBlock(QRect(200, 40, 41, 41));
    // Both blocks are transformed relative to the frame of a, so b is carried along and has to
    // return as well.
    const QList<CTBlock *> blocks {a, b};
    const QPolygon beforeA = outlineOf(a);
    const QPolygon beforeB = outlineOf(b);
    for (CTBlock *block : blocks) {
        // The record is told of the change but does not make it, so each case has to match the
        // kind passed to the record below. The default case serves the skew row.
        switch (kind) {
        case CTBlockTransformUndo::Move:
            block->moveBy(values.dx, values.dy);
            break;
        case CTBlockTransformUndo::Resize:
            block->resize(values.frame, values.x, values.y);
            break;
        default:
            block->skew(values.frame, values.x, values.y);
            break;
        }
    }
    const QPolygon afterA = outlineOf(a);
    // A change without effect would let the undo check pass for nothing.
    QVERIFY(afterA != beforeA);
    new CTBlockTransformUndo(true, "Change", blocks, kind, values);
    CTUndoStack *stack = f.document()->undoStack();
    // The argument counts the frames beyond the first, so 0 takes back one frame.
    stack->undo(0);
    QCOMPARE(outlineOf(a), beforeA);
    QCOMPARE(outlineOf(b), beforeB);
    stack->redo(0);
    QCOMPARE(outlineOf(a), afterA);
}

void tst_BlockTransformUndo::rotationIsUndoneAboutTheSameCentre()
{
    ToolFixture f;
    CTObjectBlock *a = f.objectBlock(QRect(50, 40, 101, 61));
    const QRect before = a->documentRect();
    // The rectangle given to the block has its middle at (100, 70). Turning about another point
    // also shifts the block, so an undo about the wrong centre would show in its place, not just
    // in its angle.
    const QPoint centre(100, 100);
    a->rotate(centre, 0.5);
    new CTBlockTransformUndo(true, "Rotate", a, CTBlockTransformUndo::Rotate,
                             Values::rotate(centre, 0.5));
    f.document()->undoStack()->undo(0);
    // Turning back may end at 0 or wrapped round to a full turn of 2 pi; both stand for an upright
    // block.
    QVERIFY(std::abs(a->outline()->angle()) < 1e-6
            || std::abs(a->outline()->angle() - 6.2831853086) < 1e-6);
    // Node positions are whole units: back within one unit.
    const QRect after = a->documentRect();
    QVERIFY(std::abs(after.left() - before.left()) <= 1);
    QVERIFY(std::abs(after.top() - before.top()) <= 1);
    QVERIFY(std::abs(after.right() - before.right()) <= 1);
}

void tst_BlockTransformUndo::oneBlockRecordLeavesOthers()
{
    ToolFixture f;
    CTObjectBlock *a = f.objectBlock(QRect(50, 40, 101, 61));
    CTObjectBlock *b = f.objectBlock(QRect(200, 40, 41, 41));
    const QRect rectA = a->documentRect();
    const QRect rectB = b->documentRect();
    a->moveBy(5, 5);
    b->moveBy(5, 5);
    new CTBlockTransformUndo(true, "Align block(s)", a, CTBlockTransformUndo::Move,
                             Values::move(5, 5));
    // False adds this record to the frame opened by the one before, so one undo takes back both
    // moves.
    new CTBlockTransformUndo(false, "Align block(s)", b, CTBlockTransformUndo::Move,
                             Values::move(5, 5));
    CTUndoStack *stack = f.document()->undoStack();
    QCOMPARE(stack->frame(stack->frameCount() - 1)->recordCount(), 2);
    stack->undo(0);
    QCOMPARE(a->documentRect(), rectA);
    // Each record may touch only its own block. If both moved a and b, undo would shift each block
    // by -10 and leave it 5 units short of its start.
    QCOMPARE(b->documentRect(), rectB);
}

void tst_BlockTransformUndo::autoShapeComesBackExactly_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<bool>("textBlock");
    QTest::addColumn<Change>("what");
    // One row for each pair: 20 kinds with 7 changes give 140 rows, and the text block below adds
    // 7 more.
    for (int id : everyKind) {
        for (const auto &[name, what] : everyChange)
            QTest::addRow("%d, %s", id, name) << id << false << what;
    }
    // The comment of a text block, as the text block tool draws it.
    for (const auto &[name, what] : everyChange)
        QTest::addRow("text block 1300, %s", name) << 1300 << true << what;
}

// An auto-shape lays itself out after every transform, so the inverse transform alone cannot
// rebuild it: undo gives back the shape as it was, and redo the shape the change made.
void tst_BlockTransformUndo::autoShapeComesBackExactly()
{
    QFETCH(int, typeId);
    QFETCH(bool, textBlock);
    QFETCH(Change, what);
    ToolFixture f;
    CTPage *page = f.page(1);
    std::unique_ptr<CTGShape> shape
            = createAutoShape(typeId, QRect(100, 100, 280, 122), true, nullptr);
    // Held as the base class, so that the rest of the test is the same for text and object blocks.
    std::unique_ptr<CTBlock> made;
    if (textBlock)
        made = std::make_unique<CTTextBlock>(std::move(shape), page, 0);
    else
        made = std::make_unique<CTObjectBlock>(std::move(shape), page, 0);
    page->insertBlock(made.get(), false);
    CTBlock *block = made.release();
    const ShapeState before = stateOf(block);
    // An empty state would equal any other empty state and make the comparisons below worthless.
    QVERIFY(!before.nodes.isEmpty());
    change(f, block, what);
    // A failed QVERIFY inside change() returns from change() only, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    const ShapeState after = stateOf(block);
    QVERIFY(after != before);
    CTUndoStack *stack = f.document()->undoStack();
    stack->undo(0);
    QVERIFY(stateOf(block) == before);
    stack->redo(0);
    QVERIFY(stateOf(block) == after);
    // Undoing again shows that redo left the record with what it needs for another undo.
    stack->undo(0);
    QVERIFY(stateOf(block) == before);
}

void tst_BlockTransformUndo::flippedTextBlockKeepsItsLines_data()
{
    QTest::addColumn<QList<Change>>("flips");
    QTest::newRow("left to right") << QList<Change> {Change::FlipLeftRight};
    QTest::newRow("top to bottom") << QList<Change> {Change::FlipUpDown};
    // Each flip leaves a frame of its own, so this row has two to take back.
    QTest::newRow("both ways") << QList<Change> {Change::FlipLeftRight, Change::FlipUpDown};
}

// A flip stores a rectangle with its corners crossed; the text still reads left to right
// inside the block, on screen too, and undo gives the block back as it was.
void tst_BlockTransformUndo::flippedTextBlockKeepsItsLines()
{
    QFETCH(QList<Change>, flips);
    CTWrapper::instance(); // lays text out, as in the program
    ToolFixture f;
    CTPage *page = f.page(1);
    auto made = std::make_unique<CTTextBlock>(
            std::make_unique<CTRectShape>(QRect(100, 100, 280, 122)), page, 0);
    page->insertBlock(made.get(), false);
    CTTextBlock *block = made.release();
    // The lines below rely on the block having a container after null is passed here.
    block->setTextContainer(nullptr);
    block->textContainer()->clear();
    block->textContainer()->appendPlainText(QStringLiteral("Flipped text still reads.\r"));
    block->resetFlowState();
    block->setWrapState(0, 1);
    // The lines exist only once this has run, so they are counted after it.
    block->relayout();
    const qsizetype lines = block->lines().size();
    // Without a line to begin with, equal counts after the flip would say nothing about the text.
    QVERIFY(lines > 0);
    const QRect box = block->documentRect();
    // Counts the dark pixels inside the block as it is painted on screen. The area is drawn in by
    // a few units, so that a line along the block's edge is not taken for text. Both corners
    // belong to a QRect, hence the <= in the loops. A pixel counts as ink below grey 100 of 255.
    const auto inkInBox = [&] {
        const QImage picture = f.picture();
        const QRect onScreen(f.toViewport(box.topLeft() + QPoint(6, 4)),
                             f.toViewport(box.bottomRight() - QPoint(4, 4)));
        int ink = 0;
        for (int y = onScreen.top(); y <= onScreen.bottom(); ++y) {
            for (int x = onScreen.left(); x <= onScreen.right(); ++x)
                ink += qGray(picture.pixel(x, y)) < 100;
        }
        return ink;
    };
    QVERIFY(inkInBox() > 20);
    for (Change flip : flips)
        change(f, block, flip);
    if (QTest::currentTestFailed())
        return;
    // The flip happens in place, so the normalised rectangle stays the same although the stored
    // corners are crossed.
    QCOMPARE(block->documentRect(), box);
    QCOMPARE(block->lines().size(), lines);
    QVERIFY(inkInBox() > 20);
    CTUndoStack *stack = f.document()->undoStack();
    // With both flips this is undo(1), which takes back two frames.
    stack->undo(int(flips.size()) - 1);
    QCOMPARE(block->documentRect(), box);
    QCOMPARE(block->lines().size(), lines);
}

void tst_BlockTransformUndo::transformedAutoShapeSurvivesReopening_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<Change>>("changes");
    // Six sequences for each of the 20 kinds, 120 rows in all.
    for (int id : everyKind) {
        QTest::addRow("%d turned", id) << id << QList<Change> {Change::Turn};
        QTest::addRow("%d turned, skewed", id) << id << QList<Change> {Change::Turn, Change::Skew};
        // The second turn meets a frame that is already skewed, so turn and skew have to combine
        // in either order.
        QTest::addRow("%d turned, skewed, undone, redone", id)
                << id << QList<Change> {Change::Turn, Change::Skew, Change::Turn};
        QTest::addRow("%d turned on the bar, then by a corner", id)
                << id << QList<Change> {Change::TurnOnTheBar, Change::Turn};
        QTest::addRow("%d turned on the bar, skewed", id)
                << id << QList<Change> {Change::TurnOnTheBar, Change::Skew};
        // The nudge moves a shape that is already turned and skewed, so the file must hold the
        // frame as it is after the move.
        QTest::addRow("%d turned, skewed, moved", id)
                << id << QList<Change> {Change::Turn, Change::Skew, Change::Nudge};
    }
}

// A turned, skewed or moved auto-shape reads back from its file with the frame it was saved with.
// Handles and outline are laid out anew from it, turned back and forth about the page origin in
// whole units: they may come out a unit or so off, never more.
void tst_BlockTransformUndo::transformedAutoShapeSurvivesReopening()
{
    QFETCH(int, typeId);
    QFETCH(QList<Change>, changes);
    ToolFixture f;
    CTPage *page = f.page(1);
    auto made = std::make_unique<CTTextBlock>(
            createAutoShape(typeId, QRect(87, 427, 216, 240), true, nullptr), page, 0);
    page->insertBlock(made.get(), false);
    CTBlock *block = made.release();
    for (Change c : changes)
        change(f, block, c);
    if (QTest::currentTestFailed())
        return;
    CTUndoStack *stack = f.document()->undoStack();
    // Takes back all the changes and makes them again, so the shape that is saved is the one redo
    // produced. Three changes give undo(2) and redo(2).
    stack->undo(int(changes.size()) - 1);
    stack->redo(int(changes.size()) - 1);
    DocumentEnvironment environment;
    const QString file = environment.path(QStringLiteral("shape.pvd"));
    QVERIFY(f.document()->save(file));
    const std::unique_ptr<CTDocument> read = readDocument(file);
    QVERIFY(read);
    CTPage *readPage = read->page(1);
    QVERIFY(readPage);
    // The inserted block is found under the number blockCount() itself, not one less.
    CTBlock *again = readPage->block(uint(readPage->blockCount()));
    const ShapeState saved = stateOf(block);
    const ShapeState reread = stateOf(again);
    QVERIFY(saved.frame == reread.frame);
    // The largest difference in x or y between points of the same index: (3, 4) against (5, 1)
    // gives 3. Lists of unequal length give INT_MAX, which no limit below allows, while the loop
    // stays within the shorter list.
    const auto farthest = [](const QList<QPoint> &a, const QList<QPoint> &b) {
        int most = a.size() == b.size() ? 0 : INT_MAX;
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            const QPoint d = a.at(i) - b.at(i);
            most = std::max({most, std::abs(d.x()), std::abs(d.y())});
        }
        return most;
    };
    QList<QPoint> savedHandles, rereadHandles;
    for (const CTNode &n : saved.handles)
        savedHandles.append(n.position());
    for (const CTNode &n : reread.handles)
        rereadHandles.append(n.position());
    // Each outline is taken relative to the corner of its own page, so the place of the page in
    // the document does not enter the comparison.
    const QPolygon outline = outlineOf(block).translated(-page->rect().topLeft());
    const QPolygon got = outlineOf(again).translated(-readPage->rect().topLeft());
    QVERIFY(farthest(savedHandles, rereadHandles) <= 1);
    QVERIFY(farthest(outline, got) <= 3);
}

void tst_BlockTransformUndo::nodeOutlineComesBackExactly_data()
{
    QTest::addColumn<int>("outline"); // 0 ellipse, 1 four corners, 2 a text block's rectangle
    QTest::addColumn<Change>("what");
    // Seven changes on three outlines, less the skewed rectangle, make 20 rows.
    for (const auto &[name, what] : everyChange) {
        QTest::addRow("ellipse, %s", name) << 0 << what;
        QTest::addRow("four corners, %s", name) << 1 << what;
        if (what != Change::Skew) // a rectangle is not skewed
            QTest::addRow("text rectangle, %s", name) << 2 << what;
    }
}

// An outline is rounded to whole units by every scaling and turn: undo gives back the outline as
// it was, not the rounded inverse.
void tst_BlockTransformUndo::nodeOutlineComesBackExactly()
{
    QFETCH(int, outline);
    QFETCH(Change, what);
    ToolFixture f;
    CTPage *page = f.page(1);
    std::unique_ptr<CTBlock> made;
    if (outline == 2) {
        made = std::make_unique<CTTextBlock>(
                std::make_unique<CTRectShape>(QRect(QPoint(330, 427), QPoint(573, 530))), page, 0);
    } else {
        // The last argument of CTShape chooses the outline: true gives four corners, false an
        // ellipse. The height spans 358 - 117 = 241 units, which has no whole half, so scaling a
        // halved and rounded outline by two would not restore it.
        made = std::make_unique<CTObjectBlock>(
                std::make_unique<CTShape>(QPoint(357, 117), QPoint(573, 358), outline == 1), page,
                0);
    }
    page->insertBlock(made.get(), false);
    CTBlock *block = made.release();
    // The centre is taken along with the nodes because the shape stores it separately, and it
    // could be wrong while the nodes are right.
    const auto stateOfOutline = [block] {
        QList<CTNode> nodes;
        for (const CTNode *node : block->outline()->nodes())
            nodes.append(*node);
        return std::pair(nodes, block->outline()->center());
    };
    const auto before = stateOfOutline();
    change(f, block, what);
    if (QTest::currentTestFailed())
        return;
    const auto after = stateOfOutline();
    QVERIFY(after != before);
    CTUndoStack *stack = f.document()->undoStack();
    stack->undo(0);
    QVERIFY(stateOfOutline() == before);
    stack->redo(0);
    QVERIFY(stateOfOutline() == after);
}

namespace {

// What a calendar works out from its block's size.
struct CalendarPlaces
{
    QRect month;
    QRect year;
    std::array<int, 4> area;
    double stretch;

    // The stretch is a double and is still compared exactly: undo has to hand back the old value,
    // not one calculated again.
    bool operator==(const CalendarPlaces &) const = default;
};

CalendarPlaces placesOf(const CTObjectBlock *block)
{
    // The block must have been given its calendar before this is called.
    const CTCalendarSettings &s = block->calendar()->settings;
    return {s.monthTitleRect, s.yearTitleRect, s.LURD, s.dWizStretch};
}

} // namespace

void tst_BlockTransformUndo::calendarComesBackExactly_data()
{
    QTest::addColumn<QList<Change>>("changes");
    QTest::newRow("half size") << QList<Change> {Change::HalfSize};
    QTest::newRow("sliver") << QList<Change> {Change::Sliver};
    // The turn and the skew come first, so the resize works on a slanted frame.
    QTest::newRow("turned, skewed, half size")
            << QList<Change> {Change::Turn, Change::Skew, Change::HalfSize};
    QTest::newRow("half size, flipped")
            << QList<Change> {Change::HalfSize, Change::FlipLeftRight, Change::FlipUpDown};
}

// A calendar places its titles in whole pixels of each new size. Undo and redo give back the
// places of before and after, not the inverse scaling of rounded ones.
void tst_BlockTransformUndo::calendarComesBackExactly()
{
    QFETCH(QList<Change>, changes);
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(60, 50, 301, 201));
    auto *calendar = new CTMaster_Calendar(block);
    CTCalendarSettings &s = calendar->settings;
    // The block reaches from 60 to 360 across and from 50 to 250 down. The first two values lie
    // one unit inside the left and upper edges, the last two on the right and lower ones.
    s.LURD = {61, 51, 360, 250};
    s.monthTitleRect = QRect(67, 57, 40, 20);
    s.yearTitleRect = QRect(171, 57, 100, 20);
    s.dWizStretch = 0.7;
    // Hands the calendar over to the block, so the test does not delete it.
    block->insertCalendar(calendar, true);
    const CalendarPlaces before = placesOf(block);
    for (Change c : changes)
        change(f, block, c);
    if (QTest::currentTestFailed())
        return;
    const CalendarPlaces after = placesOf(block);
    QVERIFY(after != before);
    CTUndoStack *stack = f.document()->undoStack();
    const int steps = int(changes.size()) - 1;
    // The second round starts from what the first redo restored, so an error that grows with each
    // cycle would show.
    for (int round = 0; round < 2; ++round) {
        stack->undo(steps);
        QVERIFY(placesOf(block) == before);
        stack->redo(steps);
        QVERIFY(placesOf(block) == after);
    }
}

QTEST_MAIN(tst_BlockTransformUndo)
#include "tst_blocktransformundo.moc"
