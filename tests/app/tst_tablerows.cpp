/*
 * Drives table editing through the application's main window and reads the outcome back from the
 * table, from a saved file or from painted pixels. Each test gets its table from insertTable(),
 * marks with select() the cells the next command acts on, and passes run() the work that answers
 * the dialog the command opens. Undo and redo are mostly checked by saving the document before and
 * after a step and comparing the bytes, so a snapshot has to be taken before the step it is
 * compared across. A new window and document are opened for each run, so only the fixture is
 * shared.
 */
#include "../document/documentfixture.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/spinbox.h"
#include "dialoganswer.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undohost.h"
#include "document/undo/undostack.h"
#include "mainwindowfixture.h"
#include "tables/dialogs/cellsdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/dialogs/rowsdlg.h"
#include "tables/dialogs/splitdlg.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/editing/wordprocessor.h"
#include "text/model/textcontainer.h"
#include "views/documentview.h"
#include "views/navigation/insertpagesdlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace {

// Returns the heights as they are at the moment of the call, so a list taken earlier can be
// compared with the table after a change. Comparing whole lists also catches a row other than the
// edited one that moved.
QList<int> rowHeights(const CTTable *part)
{
    QList<int> heights;
    for (int r = 0; r < part->rows(); ++r)
        heights << part->rowHeight(r);
    return heights;
}

} // namespace

// Row heights set by dragging borders and by Table > Cells, undone and redone through the real
// main window.
class tst_TableRows : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, while init() and cleanup() surround each test and each of
    // its data rows.
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row the slot adds.
    void draggedRowBorderUndoneExactly_data();
    void draggedRowBorderUndoneExactly();
    void cellsStoresTheLeastHeightTyped();
    void cellsUndoneGivesBackTheSavedBytes_data();
    void cellsUndoneGivesBackTheSavedBytes();
    void cellTextLaidOutAfterCellsUndone();
    void splitRowsKeepTheLeastHeight_data();
    void rowTallerThanItsPageKeepsTheMark_data();
    void rowTallerThanItsPageKeepsTheMark();
    void splitRowsKeepTheLeastHeight();

private:
    CTTable *insertTable(int columns, int rows);
    void run(const std::function<void()> &command, DialogWork work = {});
    void select(CTTable *part, const CTCellRange &range);
    // A left-button drag in the view from one document point to another.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers);
    // Edit > Undo and Edit > Redo.
    void undo() { findMenuAction(m_window->editMenu(), 11010)->trigger(); }
    void redo() { findMenuAction(m_window->editMenu(), 11020)->trigger(); }
    // The saved file, line by line, so that a difference shows where it is.
    QList<QByteArray> savedBytes();

    MainWindowFixture m_fixture;
    // Set again by init() for each run and not deleted here; the fixture opens and closes the
    // window.
    CTParvane *m_window = nullptr;
};

void tst_TableRows::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
    QVERIFY(m_window->activeTextBlock());
    // Every message box gets the answer 0 from this hook, whatever it asks.
    MessageBox::setMessageHook([](const MessageBox::Request &) { return 0; });
}

void tst_TableRows::cleanup() { m_fixture.closeWindow(); }

// Runs a command with the dialog hook set to the given work. Without work, a dialog is answered as
// Rejected.
void tst_TableRows::run(const std::function<void()> &command, DialogWork work)
{
    MessageBox::setDialogHook(
            [work](QDialog *dialog) { return work ? work(dialog) : int(QDialog::Rejected); });
    command();
    // The hook is taken away as soon as the command returns, so the command must open its dialog
    // before returning, and a later dialog cannot meet this answer.
    MessageBox::setDialogHook({});
}

CTTable *tst_TableRows::insertTable(int columns, int rows)
{
    run([this] { m_window->slotInsertTable(); },
        answer<CTInsertDlg>([columns, rows](CTInsertDlg *d) {
            typeInto(d->columnsBox(), columns);
            typeInto(d->rowsBox(), rows);
            typeInto(d->columnWidthBox(), 0);
        }));
    // The new table is taken to be the active one; callers test the pointer before using it.
    return CTTable::activeTable();
}

// The bottom row and right column lie one past the last selected cell: in a table of 3 by 3,
// CTCellRange(1, 0, 2, 3) is the whole of row 1. The area is set first because setSelected() is
// handed the table's own selection.
void tst_TableRows::select(CTTable *part, const CTCellRange &range)
{
    part->selection().setArea(range.topRow(), range.leftColumn(), range.bottomRow(),
                              range.rightColumn());
    part->setSelected(part->selection(), true);
}

void tst_TableRows::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    CTDocumentView *view = m_window->documentView();
    QWidget *viewport = view->viewport();
    // Document points are scaled by the zoom to view contents, then shifted by the scroll position
    // to the viewport, which is where the events are sent.
    const auto at = [view](QPoint p) {
        return view->contentsToViewport(
                QPoint(int(p.x() * view->zoom()), int(p.y() * view->zoom())));
    };
    const auto send = [&](QEvent::Type type, QPoint p) {
        // Qt tells the button that caused an event apart from the buttons held: a move has no
        // causing button, and a release no longer counts the released button as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held
                = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at(p), viewport->mapToGlobal(at(p)), button, held, modifiers);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseMove, from);
    send(QEvent::MouseButtonPress, from);
    // The halfway point makes the drag arrive in steps: a drag from y 100 to y 120 passes through
    // 110.
    send(QEvent::MouseMove, (from + to) / 2);
    send(QEvent::MouseMove, to);
    send(QEvent::MouseButtonRelease, to);
}

QList<QByteArray> tst_TableRows::savedBytes()
{
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("rows.pvd"));
    // An empty list stands for a failed save. A successful one gives at least one entry, since
    // split() returns a single empty item even for an empty file.
    if (!m_window->saveDocument(path))
        return {};
    const QByteArray bytes = fileBytes(path);
    QFile::remove(path);
    return bytes.split('\n');
}

void tst_TableRows::draggedRowBorderUndoneExactly_data()
{
    // The modifiers travel as int and are turned back into Qt::KeyboardModifiers when the drag is
    // made.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("delta");
    QTest::newRow("ctrl, down") << int(Qt::ControlModifier) << 20;
    QTest::newRow("ctrl, up") << int(Qt::ControlModifier) << -15;
    QTest::newRow("plain, down") << int(Qt::NoModifier) << 20;
}

// A row's lower border dragged in the view; Undo puts it back by the same amount, Redo moves
// it again, and the file after each is the file of that state.
void tst_TableRows::draggedRowBorderUndoneExactly()
{
    QFETCH(int, modifiers);
    QFETCH(int, delta);
    CTTable *part = insertTable(2, 3);
    QVERIFY(part);
    const QList<int> before = rowHeights(part);
    const QList<QByteArray> bytesBefore = savedBytes();
    const int tableHeight = part->height();
    const QRect cell = part->cell(0, 0)->documentRect();
    // QRect::bottom() is the last line inside the rectangle, so the press lands on the cell's
    // lower edge: a cell at y 100 that is 20 high is pressed at y 119.
    const QPoint from(cell.center().x(), cell.bottom());
    drag(from, from + QPoint(0, delta), Qt::KeyboardModifiers(modifiers));
    const QList<int> dragged = rowHeights(part);
    QCOMPARE(dragged.at(0), before.at(0) + delta);
    const QList<QByteArray> bytesDragged = savedBytes();
    undo();
    QCOMPARE(rowHeights(part), before);
    // The table's total height is compared as well as its rows, so an undo that restores the rows
    // but leaves the table's frame at the dragged size fails.
    QCOMPARE(part->height(), tableHeight);
    QCOMPARE(savedBytes(), bytesBefore);
    redo();
    QCOMPARE(rowHeights(part), dragged);
    QCOMPARE(savedBytes(), bytesDragged);
}

// At Least with a least height below the height typed: the rows are the height, and may
// shrink to the least height; the dialog shows both again.
void tst_TableRows::cellsStoresTheLeastHeightTyped()
{
    CTTable *part = insertTable(2, 3);
    QVERIFY(part);
    select(part, CTCellRange(0, 0, 1, 2));
    run([this] { m_window->slotCells(); }, answer<CTCellsDlg>([](CTCellsDlg *d) {
            CTRowsDlg *page = d->rowsPage();
            // click() toggles the box, so it is pressed only when the rows are not yet checked; a
            // second press would switch the height off.
            if (!page->rowsChecked())
                page->specifyHeightBox()->click();
            typeInto(page->heightBox(), 100);
            page->behaviourBox()->setCurrentIndex(1);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user, so the signal is sent by hand before the value is typed.
            emit page->behaviourBox()->activated(1);
            typeInto(page->behaviourValueBox(), 80);
        }));
    QCOMPARE(part->rowHeight(0), 100);
    QCOMPARE(part->rowHeightBehaviour(0), 80);
    QVERIFY(savedBytes().join().contains("HeightBehavior=\"80\""));
    int shownHeight = 0;
    int shownBehaviour = 0;
    select(part, CTCellRange(0, 0, 1, 2));
    // This second visit only reads the dialog. It answers Rejected, and the values start at 0 so
    // that a dialog of another type fails the comparisons below.
    run([this] { m_window->slotCells(); },
        [&](QDialog *dialog) {
            auto *d = qobject_cast<CTCellsDlg *>(dialog);
            if (d) {
                shownHeight = d->rowHeight();
                shownBehaviour = d->rowBehaviour();
            }
            return int(QDialog::Rejected);
        });
    QCOMPARE(shownHeight, 100);
    QCOMPARE(shownBehaviour, 80);
}

void tst_TableRows::cellsUndoneGivesBackTheSavedBytes_data()
{
    QTest::addColumn<int>("behaviour"); // 0 for Exact
    QTest::newRow("exact") << 0;
    QTest::newRow("at least") << 50;
}

void tst_TableRows::cellsUndoneGivesBackTheSavedBytes()
{
    QFETCH(int, behaviour);
    CTTable *part = insertTable(3, 3);
    QVERIFY(part);
    // Selects all of row 1, the middle one, so the rows above and below it are part of what undo
    // must leave as it was.
    select(part, CTCellRange(1, 0, 2, 3));
    const QList<QByteArray> before = savedBytes();
    run([this] { m_window->slotCells(); }, answer<CTCellsDlg>([behaviour](CTCellsDlg *d) {
            d->setRowsChecked(true);
            d->setRowHeight(70);
            d->setRowBehaviour(behaviour);
            d->setColumnsChecked(true);
            d->setColumnWidth(120);
        }));
    const QList<QByteArray> changed = savedBytes();
    // Without a real change, the comparisons after undo and redo would hold even if neither did
    // anything.
    QVERIFY(changed != before);
    undo();
    QCOMPARE(savedBytes(), before);
    redo();
    QCOMPARE(savedBytes(), changed);
}

// A row of three lines made exact and short, then At Least, then that undone: the text is laid
// out in the row it has again, cut at its bottom as an exact row cuts it.
void tst_TableRows::cellTextLaidOutAfterCellsUndone()
{
    CTTable *part = insertTable(2, 2);
    QVERIFY(part);
    CTDocumentView *view = m_window->documentView();
    for (const char *line : {"line1", "line2", "line3"}) {
        for (const char *c = line; *c; ++c)
            QTest::keyClick(view, *c);
        if (line[4] != '3')
            QTest::keyClick(view, Qt::Key_Return);
    }
    CTCell *cell = part->cell(0, 0);
    // Formats the whole first row. A least of 0 makes the height exact; any other value is the
    // height the row may not go below.
    const auto cells = [&](int height, int least) {
        select(part, CTCellRange(0, 0, 1, 2));
        run([this] { m_window->slotCells(); }, answer<CTCellsDlg>([=](CTCellsDlg *d) {
                d->setRowsChecked(true);
                d->setRowHeight(height);
                d->setRowBehaviour(least);
            }));
    };
    cells(40, 0);
    QCOMPARE(part->rowHeight(0), 40);
    const QList<QByteArray> exact = savedBytes();
    const int exactLines = cell->lines().size();
    // The height typed is still 40, but as a least height it lets the row grow to fit its three
    // lines, hence the check for more than 40. Undo must bring back both the exact height and the
    // number of lines laid out in it.
    cells(40, 40);
    QVERIFY(part->rowHeight(0) > 40);
    undo();
    QCOMPARE(part->rowHeight(0), 40);
    QCOMPARE(cell->lines().size(), exactLines);
    QCOMPARE(savedBytes(), exact);
}

void tst_TableRows::splitRowsKeepTheLeastHeight_data()
{
    QTest::addColumn<int>("height"); // the row's height before, by Table > Cells, At Least
    QTest::addColumn<int>("rows"); // the selected cell split into that many rows
    // An even share of 40 among 3 rows is about 13, and of 100 among 5 it is 20, so the cases
    // cover different shares on the way to the least height allowed.
    QTest::newRow("40 into 3") << 40 << 3;
    QTest::newRow("40 into 2") << 40 << 2;
    QTest::newRow("50 into 3") << 50 << 3;
    QTest::newRow("70 into 3") << 70 << 3;
    QTest::newRow("100 into 5") << 100 << 5;
}

// Split Cells into rows lower than a row may be: every row stores a least height a row may
// have, and keeps it through a save.
void tst_TableRows::splitRowsKeepTheLeastHeight()
{
    QFETCH(int, height);
    QFETCH(int, rows);
    CTTable *part = insertTable(2, 1);
    QVERIFY(part);
    select(part, CTCellRange(0, 0, 1, 2));
    run([this] { m_window->slotCells(); }, answer<CTCellsDlg>([height](CTCellsDlg *d) {
            d->setRowsChecked(true);
            d->setRowHeight(height);
            // The least height equals the height, so the row starts with no room to shrink.
            d->setRowBehaviour(height);
        }));
    select(part, CTCellRange(0, 0, 1, 1));
    run([this] { m_window->slotSplit(); }, answer<CTSplitDlg>([rows](CTSplitDlg *d) {
            typeInto(d->rowsBox(), rows);
            typeInto(d->columnsBox(), 1);
        }));
    QCOMPARE(part->rows(), rows);
    for (int r = 0; r < part->rows(); ++r) {
        QVERIFY2(part->rowHeight(r) >= CTCell::minHeight, qPrintable(QString::number(r)));
        QVERIFY2(part->rowHeightBehaviour(r) >= CTCell::minHeight,
                 qPrintable(QString::number(part->rowHeightBehaviour(r))));
    }
    const QList<QByteArray> split = savedBytes();
    const QByteArray saved = split.join('\n');
    // The closing quote is part of the text searched for, so 2 does not match a stored 20. The
    // search starts at 1 because 0 stands for an exact height.
    for (int v = 1; v < CTCell::minHeight; ++v)
        QVERIFY2(!saved.contains("HeightBehavior=\"" + QByteArray::number(v) + "\""),
                 qPrintable(QString::number(v)));
    undo();
    redo();
    // Redo must produce the same split byte for byte, stored least heights included.
    QCOMPARE(savedBytes(), split);
}

void tst_TableRows::rowTallerThanItsPageKeepsTheMark_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("merged"); // the first cell merged with the one below it
    QTest::newRow("2 x 3") << 2 << 3 << false;
    QTest::newRow("merged band of 2 x 25") << 2 << 25 << true;
}

// A cell's text longer than a page: its row cannot fit any page, and what the page does not
// show is marked in the corner of the block that cuts it, before a page follows it and after.
void tst_TableRows::rowTallerThanItsPageKeepsTheMark()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, merged);
    CTTable *part = insertTable(columns, rows);
    QVERIFY(part);
    if (merged) {
        select(part, CTCellRange(0, 0, 2, 1));
        m_window->slotMerge();
        // The cell is fetched again after the merge and made active, so that the typing below goes
        // into the merged cell.
        m_window->documentView()->setActiveBlock(part->cell(0, 0));
    }
    CTDocumentView *view = m_window->documentView();
    // Types L1 to L55, one to a line, with Return between them but not after the last.
    for (int i = 1; i <= 55; ++i) {
        QTest::keyClick(view, 'L');
        for (QChar c : QString::number(i))
            QTest::keyClick(view, c.toLatin1());
        if (i < 55)
            QTest::keyClick(view, Qt::Key_Return);
    }
    CTDocument *document = m_window->document();
    // The pixel position in marked() is found by shifting the block's rectangle without scaling
    // it, which is right only at a zoom of 1.
    QCOMPARE(view->zoom(), 1.0);
    // Scrolls the block's lower right corner into view, repaints, and reads one pixel 6 to the
    // left of the corner and 11 above it. The block is looked up on each call, so the check after
    // the page is inserted uses the document as it then is.
    const auto marked = [this, view](int page) {
        CTBlock *block = m_window->document()->page(page)->block(1);
        view->center(block->documentRect().right() - 100, block->documentRect().bottom() - 100);
        view->slotRepaintViewport();
        // repaint() paints at once instead of waiting for the event loop, so the buffer is read
        // after the drawing is done.
        view->viewport()->repaint();
        const QRect drawn = block->documentRect().translated(view->contentsToViewport({0, 0}));
        const QPoint corner = drawn.bottomRight() - QPoint(6, 11);
        return view->backBuffer().pixelColor(corner) == QColor(Qt::red);
    };
    QVERIFY(marked(1));
    run([this] { findMenuAction(m_window->insertMenu(), 14050)->trigger(); },
        answer<CTInsertPagesDlg>([](CTInsertPagesDlg *d) {
            d->afterField()->setText(QStringLiteral("1"));
            d->countField()->setText(QStringLiteral("1"));
            d->accept();
        }));
    // Confirms that the page was really added; otherwise the second check of the mark would only
    // repeat the first.
    QCOMPARE(document->pageCount(), 2);
    QVERIFY(marked(1));
}

QTEST_MAIN(tst_TableRows)
#include "tst_tablerows.moc"
