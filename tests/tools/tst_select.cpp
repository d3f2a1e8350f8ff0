/*
 * Drives the select tool through a document view with simulated mouse, key and Object Bar input,
 * then checks the selection, the blocks' geometry, the undo stack and the rendered picture. Each
 * run starts on a fresh ToolFixture: a test adds blocks, installs a CTSelect as the view's agent
 * and sends it input through the fixture's mouse calls or straight to its slots. Blocks are placed
 * in page coordinates but compared in document coordinates, so expected points go through onPage()
 * or the page's corner. Tests that turn or reshape a block directly do so before selecting it, so
 * the tracker starts from the final outline. The drawing tests compare a picture left by drawing
 * and erasing with one taken earlier or rendered afresh.
 */
#include "tools/select.h"

#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/guides.h"
#include "document/page.h"
#include "document/rounding.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "geometry/rectshape.h"
#include "nodes/nodefixture.h"
#include "toolfixture.h"
#include "tools/trackers/anchorhandle.h"
#include "tools/trackers/handlesymbol.h"
#include "tools/trackers/moveresizetracker.h"
#include "tools/trackers/rotateskewtracker.h"
#include "views/rasterop.h"
#include "views/textdocview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The newest undo step sits at the highest index. At least one step must have been recorded, since
// an empty stack would ask for frame -1.
const CTUndoFrame *lastFrame(const CTDocument *doc)
{
    const CTUndoStack *stack = doc->undoStack();
    return stack->frame(stack->frameCount() - 1);
}

// Calls the tool's handler directly, so the result does not depend on which widget has the
// keyboard focus. No modifier is ever held.
void sendKey(CTSelect *select, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    select->keyPress(&event);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once for each row and reads its values with QFETCH.
class tst_Select : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and again before each row of a table, so blocks, undo steps and zoom
    // never carry over from one row to the next.
    void init();
    void cleanup();

    void clickOnEmptySpaceEmptiesSelection();
    void dragOnUnselectedBlockSelectsAndMoves();
    void shiftClick_data();
    void shiftClick();
    void rubberBandSelectsOnTheReferencePage();
    void rightClickOpensTheBlockMenu_data();
    void rightClickOpensTheBlockMenu();
    void keys();
    void arrowMovesByFivePoints();
    void arrowStopsWhereAFileKeepsOutlines();
    void moveToWhereItIsChangesNothing_data();
    void moveToWhereItIsChangesNothing();
    void distributeLeavesEqualGaps();
    void rotateFieldRotatesBack();
    void rotateFieldTurnsToTheAngleTyped_data();
    void rotateFieldTurnsToTheAngleTyped();
    void severalTurnsAndBackGiveTheBlockBack_data();
    void severalTurnsAndBackGiveTheBlockBack();
    void barStopsWhereAFileKeepsOutlines_data();
    void barStopsWhereAFileKeepsOutlines();
    void widthKeepsCentre();
    void typedSizeIsTheSizeShown_data();
    void typedSizeIsTheSizeShown();
    void flipKeepsDocumentRect();
    void alignLeftToPage();
    void feedbackDrawnTwiceLeavesPicture_data();
    void feedbackDrawnTwiceLeavesPicture();
    void handlesErasedOffAGuideLeaveIt();
    void feedbackLeavesNothingBehind_data();
    void feedbackLeavesNothingBehind();

private:
    CTSelect *installSelect();

    // Lives from init() to cleanup(). The view, the document and the blocks that a test works with
    // are reached through it, so pointers to them must not be kept beyond one run.
    std::unique_ptr<ToolFixture> f;
};

void tst_Select::init() { f = std::make_unique<ToolFixture>(); }

void tst_Select::cleanup() { f.reset(); }

// Makes the tool the view's agent, which is what lets the fixture's mouse calls reach it. Tests
// use the returned pointer to select blocks and call slots, and do not delete it.
CTSelect *tst_Select::installSelect()
{
    auto *select = new CTSelect(f->view());
    f->view()->setAgent(select);
    return select;
}

void tst_Select::clickOnEmptySpaceEmptiesSelection()
{
    CTObjectBlock *block = f->objectBlock(QRect(100, 100, 101, 51));
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    QCOMPARE(select->selectedBlock(), block);
    QVERIFY(select->tracker());
    // Attached after the block is selected, so that only signals caused by the click are counted.
    QSignalSpy changed(select, &CTSelect::selectionChanged);
    // The block covers 100 to 200 across and 100 to 150 down, so (400, 400) is clear of it.
    f->press(f->onPage(400, 400));
    f->release(f->onPage(400, 400));
    QVERIFY(select->selectedBlocks().isEmpty());
    QVERIFY(!select->tracker());
    QVERIFY(changed.count() >= 1);
}

// One drag has to do both jobs: the press at (150, 120) falls inside a block that is not yet
// selected, and the same gesture then moves it by the pointer's travel, (170 - 150, 130 - 120) =
// (20, 10).
void tst_Select::dragOnUnselectedBlockSelectsAndMoves()
{
    CTObjectBlock *block = f->objectBlock(QRect(100, 100, 101, 51));
    const QRect before = block->documentRect();
    CTSelect *select = installSelect();
    f->drag(f->onPage(150, 120), f->onPage(170, 130));
    QCOMPARE(select->selectedBlock(), block);
    QCOMPARE(block->documentRect(), before.translated(20, 10));
    // A press that turns into a drag must leave the tool in its moving mode and not switch it to
    // another one.
    QCOMPARE(select->mode(), int(CTSelect::MoveResize));
    QCOMPARE(lastFrame(f->document())->name(), QByteArray("Move"));
}

void tst_Select::shiftClick_data()
{
    QTest::addColumn<int>("target"); // 0 the selected block, 1 a block of its page, 2 another page
    QTest::addColumn<int>("selected");
    QTest::newRow("joins from the same page") << 1 << 2;
    QTest::newRow("another page changes nothing") << 2 << 1;
}

void tst_Select::shiftClick()
{
    QFETCH(int, target);
    QFETCH(int, selected);
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 101, 51));
    CTObjectBlock *b = f->objectBlock(QRect(300, 100, 51, 51));
    // Same place as the first block but on page 2, so only the page can be the reason for refusing
    // it.
    CTObjectBlock *other = f->objectBlock(QRect(100, 100, 51, 51), 2);
    CTSelect *select = installSelect();
    select->selectBlock(a, true);
    CTBlock *clicked = target == 0 ? a : target == 1 ? static_cast<CTBlock *>(b) : other;
    if (target == 2)
        f->view()->ensureBlockVisible(other, 0, 0);
    // Taken from the block's document rectangle, which already includes the offset of its page, so
    // the same line serves blocks on either page.
    const QPoint at = clicked->documentRect().center();
    f->press(at, Qt::LeftButton, Qt::ShiftModifier);
    f->release(at, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(select->selectedBlocks().size(), selected);
}

// The band from (90, 90) to (260, 160) encloses the first two blocks entirely, as they end at 150
// and 250 across and at 150 down. The third, at 400, stays outside. The press has to start on
// empty space, or it would pick up a block instead of opening a band.
void tst_Select::rubberBandSelectsOnTheReferencePage()
{
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 51, 51));
    CTObjectBlock *b = f->objectBlock(QRect(200, 100, 51, 51));
    f->objectBlock(QRect(400, 400, 51, 51));
    CTSelect *select = installSelect();
    f->press(f->onPage(90, 90));
    f->move(f->onPage(260, 160));
    f->release(f->onPage(260, 160));
    const QList<CTBlock *> blocks = select->selectedBlocks();
    QCOMPARE(blocks.size(), 2);
    QVERIFY(blocks.contains(a) && blocks.contains(b));
    // A band over nothing selects nothing and leaves no band behind.
    select->clearSelection(true);
    // Taken with the selection already cleared, so it holds no handles. The second band, 300 to
    // 350 by 250 to 300, touches no block, and the picture must match this one again once it is
    // released.
    const QImage cleared = f->picture();
    f->press(f->onPage(300, 250));
    f->move(f->onPage(350, 300));
    f->release(f->onPage(350, 300));
    QVERIFY(select->selectedBlocks().isEmpty());
    QCOMPARE(f->picture(), cleared);
}

void tst_Select::rightClickOpensTheBlockMenu_data()
{
    QTest::addColumn<int>("selectedBefore"); // 0 nothing, 1 the clicked block, 2 both blocks
    QTest::newRow("unselected block") << 0;
    QTest::newRow("selected block") << 1;
    QTest::newRow("one of two selected blocks") << 2;
}

// Whatever is selected, a right click on a block opens its menu with the block selected alone.
void tst_Select::rightClickOpensTheBlockMenu()
{
    QFETCH(int, selectedBefore);
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 101, 51));
    CTObjectBlock *b = f->objectBlock(QRect(300, 100, 51, 51));
    CTSelect *select = installSelect();
    const QPoint at = a->documentRect().center();
    if (selectedBefore == 1) {
        f->press(at);
        f->release(at);
        QCOMPARE(select->selectedBlock(), a);
    } else if (selectedBefore == 2) {
        // The clicked block comes second in the list, so a tool that merely kept the first
        // selected block would end with b and fail the last check.
        select->setSelection(QList<CTBlock *> {b, a}, true);
    }
    QStringList shown;
    // Stands in for the user while the menu is up: it notes the entries and closes the popup. It
    // is declared after shown, so it is destroyed first and the lambda's reference stays valid for
    // as long as the timer exists.
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, [&shown] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *action : menu->actions())
            shown << action->text();
        menu->close();
    });
    // Started before the press, because the menu opens and has to be closed during the gesture. If
    // no popup is up when the timer fires, shown stays empty and the check for "Send Behind"
    // fails.
    closer.start(0);
    f->press(at, Qt::RightButton);
    f->release(at, Qt::RightButton);
    QVERIFY(shown.contains(QStringLiteral("Send Behind")));
    QCOMPARE(select->selectedBlocks(), QList<CTBlock *>({a}));
}

// Tab steps from a single selected block to the next one, while Delete acts on the whole
// selection.
void tst_Select::keys()
{
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 51, 51));
    CTObjectBlock *b = f->objectBlock(QRect(200, 100, 51, 51));
    CTSelect *select = installSelect();
    select->selectBlock(a, true);
    sendKey(select, Qt::Key_Tab);
    QCOMPARE(select->selectedBlock(), b);
    select->setSelection(QList<CTBlock *> {a, b}, true);
    sendKey(select, Qt::Key_Tab); // several selected: nothing
    QCOMPARE(select->selectedBlocks().size(), 2);
    // Compared as a difference, so blocks that the page holds besides these two do not matter.
    const int blocks = f->page(1)->blockCount();
    sendKey(select, Qt::Key_Delete);
    QCOMPARE(f->page(1)->blockCount(), blocks - 2);
    QVERIFY(select->selectedBlocks().isEmpty());
}

void tst_Select::arrowMovesByFivePoints()
{
    CTObjectBlock *block = f->objectBlock(QRect(100, 100, 51, 51));
    const QRect before = block->documentRect();
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    // Both presses are counted from here: each arrow key has to leave its own undo step, not be
    // merged with the one before.
    const int frames = f->document()->undoStack()->frameCount();
    sendKey(select, Qt::Key_Right);
    QCOMPARE(block->documentRect(), before.translated(5, 0));
    sendKey(select, Qt::Key_Up);
    QCOMPARE(block->documentRect(), before.translated(5, -5));
    QCOMPARE(f->document()->undoStack()->frameCount(), frames + 2);
    QCOMPARE(lastFrame(f->document())->name(), QByteArray("Move"));
}

// A file keeps outline points from 1783 before a page's corner: the block stops there, and a
// press that cannot move it records nothing.
void tst_Select::arrowStopsWhereAFileKeepsOutlines()
{
    // Three units short of the bound. A full step of five would reach -1785, so the first press is
    // cut to three and ends at -1783, and the second has nothing left to move.
    CTObjectBlock *block = f->objectBlock(QRect(-1780, 100, 51, 51));
    // documentRect() is in document coordinates; taking the page's corner off gives the page
    // coordinates in which the bound is stated.
    const QPoint corner = f->page(1)->rect().topLeft();
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    const int frames = f->document()->undoStack()->frameCount();
    sendKey(select, Qt::Key_Left);
    QCOMPARE(block->documentRect().translated(-corner), QRect(-1783, 100, 51, 51));
    sendKey(select, Qt::Key_Left);
    QCOMPARE(block->documentRect().translated(-corner), QRect(-1783, 100, 51, 51));
    // Two presses but one step: only the first one moved the block.
    QCOMPARE(f->document()->undoStack()->frameCount(), frames + 1);
}

void tst_Select::moveToWhereItIsChangesNothing_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("Y on the page") << QRect(100, 100, 51, 51) << false;
    QTest::newRow("X on the page") << QRect(100, 100, 51, 51) << true;
    // The value set in this row is negative: -44 / 72 + 0.5 is about -0.11 inches.
    QTest::newRow("Y above the page") << QRect(209, -44, 213, 44) << false;
}

// Setting the Object Bar's X or Y to the value it shows moves nothing: no undo step, and the
// document stays unmodified.
void tst_Select::moveToWhereItIsChangesNothing()
{
    QFETCH(QRect, rect);
    QFETCH(bool, horizontal);
    CTObjectBlock *block = f->objectBlock(rect.translated(f->page(1)->rect().topLeft()));
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    // Only has to be a value the field accepts, here 100 / 72 + 0.5, about 1.89 inches for the
    // first two rows. The block need not be there yet, as the first call to set() takes it there
    // and the second repeats the same value.
    const double inches = (horizontal ? rect.x() : rect.y()) / 72.0 + 0.5;
    const auto set = [&] {
        if (horizontal)
            select->slotSetX(inches);
        else
            select->slotSetY(inches);
    };
    set();
    // The first call may have moved the block and marked the document. Clearing the mark, and
    // counting frames and reading the rectangle only now, leaves just the second call under test.
    f->document()->setModified(false);
    const int frames = f->document()->undoStack()->frameCount();
    const QRect before = block->documentRect();
    set();
    QCOMPARE(block->documentRect(), before);
    QCOMPARE(f->document()->undoStack()->frameCount(), frames);
    QVERIFY(!f->document()->isModified());
}

void tst_Select::distributeLeavesEqualGaps()
{
    // Widths 10, 20 and 30 in a frame 100 wide, the middle one overlapping the first.
    CTObjectBlock *narrow = f->objectBlock(QRect(100, 100, 10, 20));
    CTObjectBlock *wide = f->objectBlock(QRect(170, 100, 30, 20));
    CTObjectBlock *middle = f->objectBlock(QRect(105, 140, 20, 20));
    CTSelect *select = installSelect();
    // Listed out of order on purpose: the spacing has to follow the blocks' positions, not the
    // order of selection. The widths take 60 of the 100 units, which leaves 40 for two gaps of 20:
    // narrow covers 100 to 109, middle 130 to 149 and wide 170 to 199.
    select->setSelection(QList<CTBlock *> {wide, narrow, middle}, true);
    // Read before aligning, so the result is held against the frame as it was when the blocks were
    // selected.
    const QRect frame = select->tracker()->frame().boundingRect();
    select->alignBlocks(0, 6, 0);
    QCOMPARE(narrow->documentRect().left(), frame.left());
    // The last block ends where the selection ended.
    QCOMPARE(wide->documentRect().right(), f->onPage(199, 0).x());
    // QRect::right() is the last unit inside the rectangle, so one more is taken off to get the
    // free units between two blocks: 130 - 109 - 1 = 20.
    QCOMPARE(middle->documentRect().left() - narrow->documentRect().right() - 1, 20);
    QCOMPARE(wide->documentRect().left() - middle->documentRect().right() - 1, 20);
    // Spreading across must not shift a block up or down, and this is the block that started at a
    // different height.
    QCOMPARE(middle->documentRect().top(), f->onPage(0, 140).y());
    QCOMPARE(lastFrame(f->document())->name(), QByteArray("Align block(s)"));
    // The three records share one frame, so the whole alignment is a single undo step.
    QCOMPARE(lastFrame(f->document())->recordCount(), 3);
}

void tst_Select::rotateFieldRotatesBack()
{
    CTObjectBlock *block = f->objectBlock(QRect(100, 100, 101, 51));
    // Turned directly on the block, not by the field, so the tool meets an outline that is already
    // at an angle when it is selected.
    block->rotate(block->documentRect().center(), degToRad(30));
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    select->slotSetRotate(0);
    // An angle just below a full turn is as good as zero, so both ends of the range are accepted.
    QVERIFY(std::abs(block->outline()->angle()) < 1e-6
            || std::abs(block->outline()->angle() - kTwoPi) < 1e-6);
    QCOMPARE(lastFrame(f->document())->name(), QByteArray("Rotate"));
    // Takes back only the turn made by the field, so the block is expected at 30 degrees again and
    // not upright. The 0.02 radians allowed below are a little over one degree.
    f->document()->undoStack()->undo(0);
    // Nodes are whole units, so the angle read back from them is close, not exact.
    QVERIFY(std::abs(block->outline()->angle() - degToRad(30)) < 0.02);
}

void tst_Select::rotateFieldTurnsToTheAngleTyped_data()
{
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<QRect>("rect"); // on the page
    QTest::addColumn<double>("degrees");
    QTest::newRow("ellipse, 99") << true << QRect(100, 100, 151, 101) << 99.0;
    QTest::newRow("small ellipse, 99") << true << QRect(100, 100, 41, 23) << 99.0;
    QTest::newRow("ellipse, 1") << true << QRect(100, 100, 151, 101) << 1.0;
    QTest::newRow("rectangle, 30") << false << QRect(100, 100, 101, 51) << 30.0;
    QTest::newRow("rectangle, 99") << false << QRect(100, 100, 101, 51) << 99.0;
    QTest::newRow("rectangle, 170") << false << QRect(100, 100, 80, 31) << 170.0;
}

// The Rotate field shows the angle typed, not one measured back from the turned outline's
// nodes, which are whole units; turning back to 0 gives the block back unit for unit, and so
// does undoing both turns.
void tst_Select::rotateFieldTurnsToTheAngleTyped()
{
    QFETCH(bool, ellipse);
    QFETCH(QRect, rect);
    QFETCH(double, degrees);
    CTObjectBlock *block = f->objectBlock(QRect(0, 0, 1, 1));
    // Replaces the one-unit outline the block was made with. The last argument is true for a
    // rectangle and false for an ellipse.
    block->setOutline(std::make_unique<CTShape>(rect.topLeft(), rect.bottomRight(), !ellipse));
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    const QPolygon before = block->documentShape()->polygon();

    select->slotSetRotate(degrees);
    // Compared in whole degrees, which is why the rows hold whole angles only.
    QCOMPARE(roundHalfAwayFromZero(radToDeg(block->outline()->angle())), int(degrees));
    select->slotSetRotate(0);
    // QCOMPARE allows doubles a relative difference, which vanishes against 0.0, so only an exact
    // zero passes here. An angle measured back from rounded nodes would not do.
    QCOMPARE(block->outline()->angle(), 0.0);
    QCOMPARE(block->documentShape()->polygon(), before);

    select->slotSetRotate(degrees);
    f->document()->undoStack()->undo(0);
    QCOMPARE(block->documentShape()->polygon(), before);
    // The steps so far were a turn to the angle, a turn to 0 and a turn to the angle again. The
    // undo above took back the last; these two take back the turn to 0, which leaves the block
    // turned, and then the first turn.
    f->document()->undoStack()->undo(0);
    f->document()->undoStack()->undo(0);
    QCOMPARE(block->documentShape()->polygon(), before);
}

void tst_Select::barStopsWhereAFileKeepsOutlines_data()
{
    QTest::addColumn<QRect>("rect"); // on the page
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value"); // degrees or inches
    QTest::addColumn<bool>("made");
    // A file keeps outline points from 1783 before a page's corner: a corner taken past it
    // would read back cut off.
    QTest::newRow("turn beside the left bound")
            << QRect(-1780, 100, 101, 51) << "rotate" << 20.0 << false;
    // The centre is kept, so a turn lifts the corners. The outline is 100 by 50 about y = -1755,
    // and at 30 degrees it reaches 50 * 0.5 + 25 * 0.87, about 47 units up, to -1802, which is
    // past -1783.
    QTest::newRow("turn above the top bound")
            << QRect(100, -1780, 101, 51) << "rotate" << 30.0 << false;
    // About the centre at -1650 the turned outline reaches about 56 units to the left, to -1706,
    // well inside the bound.
    QTest::newRow("turn clear of the bound")
            << QRect(-1700, 100, 101, 51) << "rotate" << 30.0 << true;
    // With 75 units to the inch this asks for 200 units. Growing about the centre at -1730 would
    // put the left edge at -1830. The height row fails in the same way, with its top at -1855.
    QTest::newRow("width beside the left bound")
            << QRect(-1780, 100, 101, 51) << "width" << 200.0 / 75 << false;
    QTest::newRow("height below the top bound")
            << QRect(100, -1780, 101, 51) << "height" << 200.0 / 75 << false;
    // The block is as near the bound as before, but 50 units about -1730 move its left edge
    // inwards to -1755. Being close to the bound is no reason to refuse a size.
    QTest::newRow("narrower beside the left bound")
            << QRect(-1780, 100, 101, 51) << "width" << 50.0 / 75 << true;
}

// A turn or size typed on the Object Bar that would take an outline past where a file keeps it
// is not made and records nothing.
void tst_Select::barStopsWhereAFileKeepsOutlines()
{
    QFETCH(QRect, rect);
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(bool, made);
    CTObjectBlock *block = f->objectBlock(rect);
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    const QPolygon before = block->documentShape()->polygon();
    const int frames = f->document()->undoStack()->frameCount();
    if (field == QLatin1String("rotate"))
        select->slotSetRotate(value);
    else if (field == QLatin1String("width"))
        select->slotSetWidth(value);
    else
        select->slotSetHeight(value);
    // Both checks go each way: a refused value leaves no step and no change, and an accepted one
    // must leave exactly one step and a changed outline.
    QCOMPARE(f->document()->undoStack()->frameCount(), frames + (made ? 1 : 0));
    QCOMPARE(block->documentShape()->polygon() != before, made);
}

void tst_Select::widthKeepsCentre()
{
    CTObjectBlock *block = f->objectBlock(QRect(100, 100, 101, 51));
    // The polygon is kept and not the document rectangle, as its box follows the outline's points
    // themselves.
    const QPolygon before = block->documentShape()->polygon();
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    // The field shows the document's unit, inches.
    select->slotSetWidth(50.0 / 75.0);
    const QRect box = block->documentShape()->polygon().boundingRect();
    // The box counts the units at both ends, so its width is one more than the distance between
    // the outermost points. Halved about x = 150 the outline runs from 125 to 175, a box 51 wide
    // for a size of 50.
    QCOMPARE(box.width() - 1, 50);
    QCOMPARE(box.center().x(), before.boundingRect().center().x());
    // Both records of the resize belong to one frame, so the single undo below has to bring back
    // size and position together.
    QCOMPARE(lastFrame(f->document())->recordCount(), 2);
    f->document()->undoStack()->undo(0);
    // The corners come back exactly; points between them follow rounded control points.
    QCOMPARE(block->documentShape()->polygon().boundingRect(), before.boundingRect());
}

void tst_Select::severalTurnsAndBackGiveTheBlockBack_data()
{
    QTest::addColumn<int>("outline"); // 0 rectangle, 1 ellipse, 2 a text block's rectangle
    QTest::addColumn<QRect>("rect"); // on the page
    QTest::newRow("rectangle") << 0 << QRect(100, 100, 101, 51);
    QTest::newRow("long thin rectangle") << 0 << QRect(100, 100, 301, 21);
    QTest::newRow("ellipse") << 1 << QRect(100, 100, 151, 101);
    QTest::newRow("text block") << 2 << QRect(100, 100, 301, 151);
    QTest::newRow("small text block") << 2 << QRect(100, 100, 41, 23);
}

// Turned through several angles by the Rotate field and back to 0, a block is where it was.
void tst_Select::severalTurnsAndBackGiveTheBlockBack()
{
    QFETCH(int, outline);
    QFETCH(QRect, rect);
    CTObjectBlock *block = f->objectBlock(QRect(0, 0, 1, 1));
    // Only the outline is that of a text block; the block itself stays an object block, so the
    // rows differ in nothing but the shape being turned.
    if (outline == 2)
        block->setOutline(std::make_unique<CTRectShape>(rect));
    else
        block->setOutline(
                std::make_unique<CTShape>(rect.topLeft(), rect.bottomRight(), outline == 0));
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    const QPolygon before = block->documentShape()->polygon();
    const QRect frame = block->documentRect();
    // Each value is an absolute angle, so going from 30 to 45 turns the block by 15. If each turn
    // were worked out from the rounded nodes of the one before, the errors would add up over the
    // seven calls and the last comparison would fail.
    for (double degrees : {30.0, 45.0, 99.0, 170.0, 271.5, 12.0, 0.0})
        select->slotSetRotate(degrees);
    QCOMPARE(block->documentRect(), frame);
    QCOMPARE(block->documentShape()->polygon(), before);
}

void tst_Select::typedSizeIsTheSizeShown_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<double>("inches");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("tolerance");
    // Arrows reach a unit past their frame, so the plain ratio came out one or two units off.
    QTest::newRow("arrow, width 3.00") << 1000 << true << 3.00 << 0.0 << 0;
    QTest::newRow("arrow, width 2.50") << 1000 << true << 2.50 << 0.0 << 0;
    QTest::newRow("arrow, width 4.25") << 1000 << true << 4.25 << 0.0 << 0;
    QTest::newRow("arrow, height 3.00") << 1000 << false << 3.00 << 0.0 << 0;
    // A turned shape must still get the typed width along its own side, not across the page.
    QTest::newRow("arrow turned 30 degrees, width 3.00") << 1000 << true << 3.00 << 30.0 << 0;
    // Laid out about their centre in whole halves, these have even extents only (in units
    // between the outermost points): an even target is met, an odd one missed by a unit.
    QTest::newRow("comment, height 2.50") << 1300 << false << 2.50 << 0.0 << 0;
    // At 75 units to the inch, 3.00 inches is 225, an odd target, so one unit is allowed. The row
    // above asks for 187.5, which rounds to 188 and is met exactly.
    QTest::newRow("comment, width 3.00") << 1300 << true << 3.00 << 0.0 << 1;
    QTest::newRow("flower, width 3.00") << 1503 << true << 3.00 << 0.0 << 1;
    // 4.25 inches is 318.75, rounded to 319 and so odd, while the 4.00 of the next row gives 300
    // and must be exact.
    QTest::newRow("moon, width 4.25") << 1800 << true << 4.25 << 0.0 << 1;
    QTest::newRow("moon, width 4.00") << 1800 << true << 4.00 << 0.0 << 0;
}

// The size typed into Width or Height is the size the auto-shape gets, and so the one the
// field shows again (the tracker's frame, rounded).
void tst_Select::typedSizeIsTheSizeShown()
{
    QFETCH(int, typeId);
    QFETCH(bool, horizontal);
    QFETCH(double, inches);
    QFETCH(double, degrees);
    QFETCH(int, tolerance);
    auto owned = std::make_unique<CTObjectBlock>(
            createAutoShape(typeId, QRect(f->onPage(100, 100), QSize(120, 80)), true, nullptr),
            f->page(1), 0);
    // The plain pointer is taken before release() empties owned and passes the block to the page.
    CTObjectBlock *block = owned.get();
    f->page(1)->insertBlock(owned.release(), false);
    if (degrees != 0)
        block->rotate(block->documentRect().center(), degToRad(degrees));
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    if (horizontal)
        select->slotSetWidth(inches);
    else
        select->slotSetHeight(inches);
    // Fetched after the resize. The frame's own width and height are used, not those of its
    // bounding box, because for a turned block the two differ.
    const CTPrlgramm &frame = select->tracker()->frame();
    const int expected = roundHalfAwayFromZero(inches * 75);
    const int shown = roundHalfAwayFromZero(horizontal ? frame.width() : frame.height());
    if (tolerance == 0)
        QCOMPARE(shown, expected);
    else
        QVERIFY2(std::abs(shown - expected) <= tolerance, qPrintable(QString::number(shown)));
    QCOMPARE(lastFrame(f->document())->recordCount(), 2);
}

void tst_Select::flipKeepsDocumentRect()
{
    CTObjectBlock *block = f->objectBlock(QRect(100, 100, 101, 51));
    // An upright rectangle looks the same after a flip, so it is turned first, by 0.4 radians or
    // about 23 degrees, to give the flip something to change.
    block->rotate(block->documentRect().center(), 0.4);
    const QRect before = block->documentRect();
    CTSelect *select = installSelect();
    select->selectBlock(block, true);
    select->slotFlipHor();
    QCOMPARE(block->documentRect(), before);
    // An unchanged rectangle would also result if nothing had happened; the name of the step shows
    // that the flip was made.
    QCOMPARE(lastFrame(f->document())->name(), QByteArray("Flip horizontally"));
}

void tst_Select::alignLeftToPage()
{
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 51, 51));
    CTObjectBlock *b = f->objectBlock(QRect(200, 200, 31, 51));
    const QRect beforeA = a->documentRect();
    const QRect beforeB = b->documentRect();
    CTSelect *select = installSelect();
    select->setSelection(QList<CTBlock *> {a, b}, true);
    select->alignBlocks(2, 1, 0);
    // The expected edge is read from the page's block 1, not from the page rectangle.
    const int left = f->page(1)->block(1)->documentRect().left();
    QCOMPARE(a->documentRect().left(), left);
    QCOMPARE(b->documentRect().left(), left);
    QCOMPARE(b->documentRect().top(), beforeB.top());
    // One undo has to bring back both blocks, as the alignment is a single step.
    f->document()->undoStack()->undo(0);
    QCOMPARE(a->documentRect(), beforeA);
    QCOMPARE(b->documentRect(), beforeB);
}

void tst_Select::feedbackDrawnTwiceLeavesPicture_data()
{
    QTest::addColumn<int>("figure"); // 0-10 handle symbols, 11 frames, 12 anchor
    // Runs up to and including 10, so each handle symbol gets its own row and a failure names the
    // symbol.
    for (int kind = 0; kind <= 10; ++kind)
        QTest::addRow("symbol %d", kind) << kind;
    QTest::newRow("move and resize frame") << 11;
    QTest::newRow("rotate and skew frame") << 12;
    QTest::newRow("anchor") << 13;
}

void tst_Select::feedbackDrawnTwiceLeavesPicture()
{
    QFETCH(int, figure);
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 51, 51));
    CTObjectBlock *b = f->objectBlock(QRect(200, 100, 51, 51));
    // At a zoom other than 100 positions have to be rounded to pixels, and the second drawing must
    // land on exactly the pixels of the first. The scroll position is fixed afterwards, so the
    // blocks stay at a known place.
    f->view()->setZoom(150);
    f->view()->setContentsPos(0, 0);
    const QImage before = f->picture();
    CTMoveResizeTracker moveResize(f->view(), nullptr, QList<CTBlock *> {a, b}, 4);
    CTRotateSkewTracker rotateSkew(f->view(), nullptr, QList<CTBlock *> {a}, 4);
    CTAnchorHandle anchor(f->view(), QList<CTBlock *> {a, b}, 20);
    // The trackers erase what they drew in their destructors: draw each once more first.
    for (int round = 0; round < 2; ++round) {
        auto painter = f->view()->getPainter();
        // Under this raster operation a second identical drawing cancels the first. It has to be
        // set again in each round because every round gets a new painter.
        setRasterOp(painter.get(), RasterOp::NotXor);
        if (figure <= 10)
            CTHandleSymbol(figure).draw(a->documentRect().left(), a->documentRect().top(), 4,
                                        painter.get());
        else if (figure == 11)
            moveResize.draw(painter.get());
        else if (figure == 12)
            rotateSkew.draw(painter.get());
        else
            anchor.draw(painter.get());
        // Ends the painting before the back buffer is read. The check in the first round proves
        // that the figure was drawn at all, since drawing nothing twice would also leave the
        // picture unchanged.
        painter.reset();
        // Straight from the picture: a repaint in between would hide what was drawn.
        if (round == 0)
            QVERIFY(f->view()->backBuffer() != before);
    }
    QCOMPARE(f->view()->backBuffer(), before);
    // The destructors erase what they find drawn; balance them.
    auto painter = f->view()->getPainter();
    setRasterOp(painter.get(), RasterOp::NotXor);
    // All three are drawn, whichever figure the row tested, because all three objects exist in
    // every row and are destroyed at the end. The painter is declared after them, so it is gone
    // before their destructors run.
    moveResize.draw(painter.get());
    rotateSkew.draw(painter.get());
    anchor.draw(painter.get());
}

// The guides lie over the handles in a render; handles erased after one leave the guide whole,
// not inverted where they were.
void tst_Select::handlesErasedOffAGuideLeaveIt()
{
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 51, 51));
    CTObjectBlock *b = f->objectBlock(QRect(200, 100, 51, 51));
    // Through the top row of handles, twice the handle size above the blocks.
    QVERIFY(f->document()->guides()->addGuide(0, 100 - 8, QColor(Qt::blue)));
    // The order matters: the full render with the first block selected puts the guide at y = 92
    // over its handles. Selecting the second block must then erase handles that lie partly beneath
    // the guide.
    CTSelect *select = installSelect();
    select->selectBlock(a, true);
    f->view()->slotRepaintViewport();
    f->picture();
    select->selectBlock(b, true);
    // Taken before the full render below, which would cover up anything left behind by the
    // erasing.
    const QImage shown = f->picture();
    f->view()->slotRepaintViewport();
    QCOMPARE(shown, f->picture());
}

void tst_Select::feedbackLeavesNothingBehind_data()
{
    QTest::addColumn<int>("gesture");
    QTest::newRow("auto-shape handle, Shift+click on a second block") << 0;
    QTest::newRow("rubber band released after the view scrolled") << 1;
    QTest::newRow("auto-shape turned into a curve from its menu") << 2;
}

// Whatever the tool drew in XOR is gone once the gesture ends: the picture is the one the view
// renders from scratch.
void tst_Select::feedbackLeavesNothingBehind()
{
    QFETCH(int, gesture);
    CTSelect *select = installSelect();
    if (gesture == 0) {
        // Alone, the shape shows a handle of its own as well as the frame. Once a second block
        // joins, that handle has to disappear, and the click on empty space then removes what is
        // left.
        auto owned = std::make_unique<CTObjectBlock>(autoShapeWithHandle(QRect(100, 100, 120, 80)),
                                                     f->page(1), 0);
        CTObjectBlock *shape = owned.get();
        f->page(1)->insertBlock(owned.release(), false);
        CTObjectBlock *other = f->objectBlock(QRect(300, 100, 51, 51));
        f->press(shape->documentRect().center());
        f->release(shape->documentRect().center());
        // Makes sure the shape's own handles exist; without them the rest of the gesture would
        // have nothing to erase.
        QVERIFY(select->shapeTracker());
        f->picture();
        f->press(other->documentRect().center(), Qt::LeftButton, Qt::ShiftModifier);
        f->release(other->documentRect().center(), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(select->selectedBlocks().size(), 2);
        f->press(f->onPage(400, 400));
        f->release(f->onPage(400, 400));
    } else if (gesture == 2) {
        // A five-pointed star: its handles lie on its frame, past the points' reach.
        auto owned = std::make_unique<CTObjectBlock>(
                createAutoShape(2305, QRect(100, 100, 120, 80), true, nullptr), f->page(1), 0);
        CTObjectBlock *shape = owned.get();
        f->page(1)->insertBlock(owned.release(), false);
        f->press(shape->documentRect().center());
        f->release(shape->documentRect().center());
        QVERIFY(select->shapeTracker());
        f->picture();
        // The curve has no handles left to erase the old ones by.
        QTimer chooser;
        chooser.setSingleShot(true);
        // Picks the menu entry in place of the user. It is started before the right click for the
        // same reason as in the menu test above.
        connect(&chooser, &QTimer::timeout, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("Convert to curve"))
                    action->trigger();
            }
            // Triggering an action from code does not close its menu, so the popup has to be
            // closed explicitly.
            menu->close();
        });
        chooser.start(0);
        f->press(shape->documentRect().center(), Qt::RightButton);
        f->release(shape->documentRect().center(), Qt::RightButton);
        // Confirms that the entry was found and carried out: a curve is no longer parametric.
        QVERIFY(!shape->outline()->isParametric());
    } else {
        // Dragged just below the viewport the view scrolls on by itself while the pointer
        // stays: the band's lower edge, drawn at the last move, comes into sight.
        const QPoint below(f->onPage(300, 0).x(), f->view()->visibleHeight() + 5);
        // This run adds no blocks, so the press opens a rubber band.
        f->press(f->onPage(100, 100));
        f->move(f->onPage(200, 200));
        f->move(below);
        f->picture();
        // Scrolls by hand in place of the view's own scrolling, between two pictures, so the band
        // is on screen both before and after the move.
        f->view()->scrollBy(0, 100);
        f->picture();
        // The pointer has not moved on the screen, but the contents have shifted by 100 under it,
        // so its position in the document is 100 further down.
        f->release(below + QPoint(0, 100));
    }
    // Keeps the picture as the gesture left it; the full repaint that follows gives the one to
    // compare with, so a stray line or handle shows up as a difference.
    const QImage shown = f->picture();
    f->view()->slotRepaintViewport();
    QCOMPARE(shown, f->picture());
}

// Supplies main() with the application object that the view and its menus need. The include below
// is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_Select)
#include "tst_select.moc"
