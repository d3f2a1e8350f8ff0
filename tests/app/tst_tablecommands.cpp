#include "../document/documentfixture.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/spinbox.h"
#include "dialoganswer.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undohost.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/shape.h"
#include "mainwindowfixture.h"
#include "tables/dialogs/cellsdlg.h"
#include "tables/dialogs/columnsdlg.h"
#include "tables/dialogs/countdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/dialogs/propertiesdlg.h"
#include "tables/dialogs/rowsdlg.h"
#include "tables/dialogs/splitdlg.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/findreplacedlg.h"
#include "text/dialogs/marginsdlg.h"
#include "text/dialogs/paragraphdlg.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"
#include "views/documentview.h"
#include "views/navigation/insertpagesdlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>

namespace {

// The nine table tools, in the bar's order.
const QList<int> tableToolIds {13020, 13030, 13040, 13050, 13060, 13070, 13080, 13110, 13120};

DialogWork countOf(int count)
{
    return answer<CTCountDlg>([count](CTCountDlg *d) { typeInto(d->countBox(), count); });
}

DialogWork splitInto(int rows, int columns)
{
    return answer<CTSplitDlg>([rows, columns](CTSplitDlg *d) {
        typeInto(d->rowsBox(), rows);
        typeInto(d->columnsBox(), columns);
    });
}

QList<QWidget *> barWidgets(const CTDockBar *bar)
{
    QList<QWidget *> widgets;
    for (const DockItem &item : bar->items())
        widgets << item.widget.data();
    return widgets;
}

} // namespace

// The Table menu's commands and the table tools through the real main window.
class tst_TableCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();

    void insertTableAtTheCaret();
    void leavingTheTableTakesOnlyItsTools();
    void insertTableOnlyInAPlainTextBlock_data();
    void insertTableOnlyInAPlainTextBlock();
    void cancelledInsertMakesNothing();
    void insertTableByItsShortcut();
    void statusEnablesTheTools_data();
    void statusEnablesTheTools();
    void commandsAreUndoneUnderTheirNames_data();
    void commandsAreUndoneUnderTheirNames();
    void mergeAsksBeforeDroppingText_data();
    void mergeAsksBeforeDroppingText();
    void helpPageGivesTheLimits();
    void splitThatCannotBeDoneWarns();
    void splitKeepsTheTextBeside_data();
    void splitKeepsTheTextBeside();
    void cellsSetsTheSelectedSizes_data();
    void cellsSetsTheSelectedSizes();
    void propertiesSetsSpacing();
    void autoFitTwice();
    void deleteTableAndUndo();
    void savedAndReopened();
    void overhangDrawnAsLaidOut_data();
    void overhangDrawnAsLaidOut();
    void cutTableGoesWithTheText();
    void typingAfterDeletingTheCaretsCell_data();
    void typingAfterDeletingTheCaretsCell();
    void joinUnderTheTableUndone();
    void returnUnderTheTableKeepsItInPlace();
    void tableFlowsOnOverInsertedPages_data();
    void tableFlowsOnOverInsertedPages();
    void unlinkedPageLeavesItsRowsToTheChain_data();
    void unlinkedPageLeavesItsRowsToTheChain();
    void tableRedoneInTheChainALinkedBlockLeft();
    void tableRestoredUnderParagraphsTypedAbove();
    void backspaceDeletesTheTableWhereverTheCaretIs_data();
    void backspaceDeletesTheTableWhereverTheCaretIs();
    void rowsAddedBeforeRemovedPagesRedone();
    void flowedPartKeepsTheTablesFlags();
    void rowsAddedToAFlowedPartUndoneOverRemovedPages();
    void fileThroughLineEndToolsOpensAsSaved_data();
    void fileThroughLineEndToolsOpensAsSaved();
    void dropCapReadWithoutHeightShowsItsLetter();
    void wideTableDrawnWhole_data();
    void wideTableDrawnWhole();
    void selectionShowsInThePartEditedOnly_data();
    void selectionShowsInThePartEditedOnly();
    void typingIntoANarrowCell();
    void rowGrownByTextKeepsItsHeight();
    void pastedTableTakesFreeIds();
    void pastedTableOfTwoPartsIntoANewDocument_data();
    void pastedTableOfTwoPartsIntoANewDocument();
    void everyPastedTableLaysOutItsCells_data();
    void everyPastedTableLaysOutItsCells();
    void pastedTableLaysOutTheCellsOfAPartMadeAnew_data();
    void pastedTableLaysOutTheCellsOfAPartMadeAnew();
    void undoRestoresTheTableExactly_data();
    void undoRestoresTheTableExactly();
    void undoAndRedoGiveBackWhatWasSaved_data();
    void undoAndRedoGiveBackWhatWasSaved();

private:
    CTTextBlock *pageBlock() const
    {
        return static_cast<CTTextBlock *>(m_window->document()->page(1)->block(1));
    }
    CTUndoStack *stack() const { return m_window->document()->undoStack(); }
    CTDockBar *bar() const { return m_window->objectBar(); }
    // Table > Insert > Table... with these values; the new table's first part, or null.
    CTTable *insertTable(int columns, int rows, bool fit = false, int columnWidth = 0);
    // Two pages; a 2 x 9 table fitted to the window given 4 rows three times, the last four
    // flowing on to page 2. Its first part, or null.
    CTTable *tableGrownOnToPage2();
    // The pure blue pixels of the view's picture of page n: cells highlighted over white.
    int highlightedPixels(int n) const;
    void run(const std::function<void()> &command, DialogWork work = {});
    void select(CTTable *part, const CTCellRange &range);
    // Keys as the view gets them from the keyboard.
    void typeKeys(const QString &text);
    void pressKey(int code);
    void dropCap(int position, int lines, int characters);

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
    QList<MessageBox::Request> m_messages;
    int m_dialogs = 0;
};

void tst_TableCommands::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
    QVERIFY(m_window->activeTextBlock());
    m_messages.clear();
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages << request;
        return 0;
    });
}

void tst_TableCommands::cleanup()
{
    m_fixture.closeWindow();
    QVERIFY(!CTTable::activeTable());
}

void tst_TableCommands::run(const std::function<void()> &command, DialogWork work)
{
    m_dialogs = 0;
    MessageBox::setDialogHook([this, work](QDialog *dialog) {
        ++m_dialogs;
        return work ? work(dialog) : int(QDialog::Rejected);
    });
    command();
    MessageBox::setDialogHook({});
}

CTTable *tst_TableCommands::insertTable(int columns, int rows, bool fit, int columnWidth)
{
    run([this] { m_window->slotInsertTable(); },
        answer<CTInsertDlg>([columns, rows, fit, columnWidth](CTInsertDlg *d) {
            typeInto(d->columnsBox(), columns);
            typeInto(d->rowsBox(), rows);
            typeInto(d->columnWidthBox(), columnWidth);
            if (fit)
                d->columnsBehaviourButton(1)->click();
        }));
    return CTTable::activeTable();
}

CTTable *tst_TableCommands::tableGrownOnToPage2()
{
    if (!m_fixture.newDocument(1, 2))
        return nullptr;
    CTTable *part = insertTable(2, 9, true);
    if (!part)
        return nullptr;
    for (int i = 0; i < 3; ++i)
        run([this] { m_window->slotAddRow(); }, countOf(4));
    return part;
}

void tst_TableCommands::typeKeys(const QString &text)
{
    for (QChar c : text) {
        // '\n' stands for Shift+Return, the line break.
        const Qt::KeyboardModifiers modifiers = c == u'\n' ? Qt::ShiftModifier : Qt::NoModifier;
        if (c == u'\n')
            c = u'\r';
        const int code = c == u'\r' ? int(Qt::Key_Return)
                : c == u'\b'        ? int(Qt::Key_Backspace)
                                    : int(Qt::Key_A) + (c.unicode() - 'a');
        QKeyEvent press(QEvent::KeyPress, code, modifiers, QString(c));
        QCoreApplication::sendEvent(m_window->documentView(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, QString(c));
        QCoreApplication::sendEvent(m_window->documentView(), &release);
    }
}

void tst_TableCommands::pressKey(int code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window->documentView(), &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window->documentView(), &release);
}

void tst_TableCommands::dropCap(int position, int lines, int characters)
{
    run([this] { m_window->slotFormatDropCaps(); },
        [=](QDialog *dialog) {
            // The dialog answers with the mask of what it changed.
            auto *d = qobject_cast<CTDropCapsDlg *>(dialog);
            if (!d)
                return int(QDialog::Rejected);
            d->positionButton(position)->click();
            typeInto(d->lineCountBox(), lines);
            typeInto(d->characterCountBox(), characters);
            d->slotOKButton();
            return d->result();
        });
}

void tst_TableCommands::select(CTTable *part, const CTCellRange &range)
{
    part->selection().setArea(range.topRow(), range.leftColumn(), range.bottomRow(),
                              range.rightColumn());
    part->setSelected(part->selection(), true);
}

void tst_TableCommands::insertTableAtTheCaret()
{
    CTTextBlock *frame = pageBlock();
    const int framesBefore = stack()->frameCount();
    CTTable *part = insertTable(5, 4);
    QVERIFY(part);
    QCOMPARE(m_dialogs, 1);
    QCOMPARE(part->rows(), 4);
    QCOMPARE(part->columns(), 5);
    QCOMPARE(part->hostBlock(), frame);
    QVERIFY(part->manager());
    QCOMPARE(part->manager()->paragraph()->tableManager(), part->manager());
    // The caret is in the first cell.
    QCOMPARE(m_window->activeBlock(), part->cell(0, 0));
    QCOMPARE(CTWordProcessor::of(m_window->document())->caret().block, part->cell(0, 0));
    QCOMPARE(stack()->frameCount(), framesBefore + 1);
    QCOMPARE(frameNames(stack()).last(), QStringLiteral("Insert Table"));
    // The table tools are on the bar, enabled as a freshly entered table allows.
    for (const int id : tableToolIds) {
        QWidget *tool = bar()->findWidget(id);
        QVERIFY2(tool, qPrintable(QString::number(id)));
        QCOMPARE(tool->isEnabled(), id == 13040 || id == 13050 || id == 13060);
        QCOMPARE(tool->size(), QSize(20, 20));
    }
    QCOMPARE(bar()->findWidget(13020)->toolTip(), QStringLiteral("Insert Row"));
    // No table goes into a cell.
    m_window->updateTableMenu();
    QVERIFY(!findMenuAction(m_window->tableMenu(), 13010)->isEnabled());
}

void tst_TableCommands::leavingTheTableTakesOnlyItsTools()
{
    const QList<QWidget *> before = barWidgets(bar());
    QVERIFY(!before.isEmpty());
    CTTable *part = insertTable(3, 2);
    QVERIFY(part);
    QCOMPARE(bar()->count(), before.size() + 9 + 4);
    int separators = 0;
    for (const DockItem &item : bar()->items())
        separators += item.separator ? 1 : 0;

    m_window->documentView()->setActiveBlock(pageBlock());
    QVERIFY(!CTTable::activeTable());
    QCOMPARE(barWidgets(bar()), before);
    // Entering and leaving again gives the same bar, not a longer one.
    m_window->documentView()->setActiveBlock(part->cell(1, 2));
    QCOMPARE(bar()->count(), before.size() + 13);
    int separatorsAgain = 0;
    for (const DockItem &item : bar()->items())
        separatorsAgain += item.separator ? 1 : 0;
    QCOMPARE(separatorsAgain, separators);
    m_window->documentView()->setActiveBlock(pageBlock());
    QCOMPARE(barWidgets(bar()), before);
}

void tst_TableCommands::insertTableOnlyInAPlainTextBlock_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("cell") << "cell";
    QTest::newRow("rotated block") << "rotated";
    QTest::newRow("ellipse") << "ellipse";
    QTest::newRow("no text reaches it") << "unreached";
}

void tst_TableCommands::insertTableOnlyInAPlainTextBlock()
{
    QFETCH(QString, place);
    CTPage *page = m_window->document()->page(1);
    CTTextBlock *block = nullptr;
    if (place == QLatin1String("cell")) {
        CTTable *part = insertTable(2, 2);
        QVERIFY(part);
        block = part->cell(1, 1);
    } else if (place == QLatin1String("ellipse")) {
        auto owned = std::make_unique<CTTextBlock>(
                std::make_unique<CTShape>(QPoint(100, 200), QPoint(220, 260), false), page, 0);
        page->insertBlock(owned.get(), false);
        block = owned.release();
    } else {
        block = drawTextBlock(page, QRect(100, 200, 120, 60));
        if (place == QLatin1String("rotated"))
            block->rotate(block->documentRect().center(), 30);
        else
            block->setWrapState(-2, 1);
    }
    m_window->documentView()->setActiveBlock(block);
    m_window->updateTableMenu();
    QVERIFY(!findMenuAction(m_window->tableMenu(), 13010)->isEnabled());
    const int frames = stack()->frameCount();
    const CTTable *active = CTTable::activeTable();
    insertTable(4, 4);
    QCOMPARE(m_dialogs, 0);
    QCOMPARE(stack()->frameCount(), frames);
    QCOMPARE(CTTable::activeTable(), active);
}

void tst_TableCommands::cancelledInsertMakesNothing()
{
    const int frames = stack()->frameCount();
    const int paragraphs = pageBlock()->textContainer()->paragraphs().count();
    run([this] { m_window->slotInsertTable(); });
    QCOMPARE(m_dialogs, 1);
    QVERIFY(!CTTable::activeTable());
    QCOMPARE(stack()->frameCount(), frames);
    QCOMPARE(pageBlock()->textContainer()->paragraphs().count(), paragraphs);
}

// Ctrl+T, though its item lies in a submenu.
void tst_TableCommands::insertTableByItsShortcut()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    run([this] { QTest::keyClick(m_window, Qt::Key_T, Qt::ControlModifier); });
    QCOMPARE(m_dialogs, 1);
}

void tst_TableCommands::statusEnablesTheTools_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("enabled");
    const QList<int> wholeTable {13040, 13050, 13060};
    QTest::newRow("entered") << 0x3C7038 << wholeTable;
    QTest::newRow("highlight taken off") << 0x1C7038 << wholeTable;
    QTest::newRow("cells selected") << 0x1FF3FE << tableToolIds;
    QTest::newRow("selection cuts a merged area")
            << 0x1C73FE << QList<int> {13020, 13030, 13040, 13050, 13060, 13070, 13080};
}

void tst_TableCommands::statusEnablesTheTools()
{
    QFETCH(int, status);
    QFETCH(QList<int>, enabled);
    QVERIFY(insertTable(3, 3));
    m_window->slotTableStatusChanged(status);
    for (const int id : tableToolIds) {
        QWidget *tool = bar()->findWidget(id);
        QVERIFY(tool);
        QVERIFY2(tool->isEnabled() == enabled.contains(id), qPrintable(QString::number(id)));
    }
    // A status without the tools bit leaves the bar as it is.
    QCOMPARE(bar()->count(), barWidgets(bar()).size());
    QVERIFY(bar()->findWidget(13020));
}

void tst_TableCommands::commandsAreUndoneUnderTheirNames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<CTCellRange>("selection");
    QTest::addColumn<DialogWork>("work");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");

    const DialogWork none;
    QTest::newRow("insert rows") << 13020 << CTCellRange(1, 0, 3, 5) << none << "Insert Rows" << 6
                                 << 5;
    QTest::newRow("insert columns")
            << 13030 << CTCellRange(0, 1, 4, 2) << none << "Insert Columns" << 4 << 6;
    QTest::newRow("add rows") << 13040 << CTCellRange() << countOf(2) << "Add Rows" << 6 << 5;
    QTest::newRow("add columns") << 13050 << CTCellRange() << countOf(3) << "Add Columns" << 4 << 8;
    QTest::newRow("delete rows") << 13070 << CTCellRange(1, 0, 3, 5) << none << "Delete Rows" << 2
                                 << 5;
    QTest::newRow("delete columns")
            << 13080 << CTCellRange(0, 0, 4, 2) << none << "Delete Columns" << 4 << 3;
    QTest::newRow("merge") << 13110 << CTCellRange(0, 0, 2, 2) << none << "Merge Cells" << 4 << 5;
    QTest::newRow("split") << 13120 << CTCellRange(0, 0, 1, 1) << splitInto(1, 2) << "Split Cells"
                           << 4 << 6;
}

void tst_TableCommands::commandsAreUndoneUnderTheirNames()
{
    QFETCH(int, id);
    QFETCH(CTCellRange, selection);
    QFETCH(DialogWork, work);
    CTTable *part = insertTable(5, 4);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    if (!selection.isEmpty())
        select(part, selection);
    const int frames = stack()->frameCount();
    QAction *action = findMenuAction(m_window->tableMenu(), id);
    QVERIFY(action->isEnabled());
    run([action] { action->trigger(); }, work);
    QCOMPARE(m_dialogs, work ? 1 : 0);
    QCOMPARE(stack()->frameCount(), frames + 1);
    QTEST(frameNames(stack()).last(), "frame");
    QTEST(manager->part(0)->rows(), "rows");
    QTEST(manager->part(0)->columns(), "columns");
    if (id == 13110)
        QVERIFY(manager->part(0)->mergedArea(1, 1).sameArea(CTCellRange(0, 0, 2, 2)));

    stack()->undo(0);
    QCOMPARE(manager->part(0)->rows(), 4);
    QCOMPARE(manager->part(0)->columns(), 5);
    QVERIFY(manager->part(0)->mergedArea(1, 1).sameArea(CTCellRange(1, 1, 2, 2)));
    QVERIFY(m_messages.isEmpty());
}

void tst_TableCommands::mergeAsksBeforeDroppingText_data()
{
    QTest::addColumn<QPoint>("typedCell"); // column, row; (-1, -1): nothing typed
    QTest::addColumn<int>("answer"); // 0 Merge, 1 Cancel
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("merged");
    QTest::newRow("empty cells") << QPoint(-1, -1) << 1 << false << true;
    QTest::newRow("text in the first cell only") << QPoint(0, 0) << 1 << false << true;
    QTest::newRow("text in another cell, merge") << QPoint(1, 1) << 0 << true << true;
    QTest::newRow("text in another cell, cancel") << QPoint(1, 0) << 1 << true << false;
}

// Merging keeps only the first cell's text: the user is asked before other text goes.
void tst_TableCommands::mergeAsksBeforeDroppingText()
{
    QFETCH(QPoint, typedCell);
    QFETCH(int, answer);
    CTTable *part = insertTable(3, 3);
    QVERIFY(part);
    if (typedCell.x() >= 0) {
        m_window->documentView()->setActiveBlock(part->cell(typedCell.y(), typedCell.x()));
        CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
        for (char c : QByteArray("kept"))
            wp->typeCharacter(c, true);
    }
    select(part, CTCellRange(0, 0, 2, 2));
    MessageBox::setMessageHook([this, answer](const MessageBox::Request &request) {
        m_messages << request;
        return answer;
    });
    m_window->slotMerge();
    QFETCH(bool, asks);
    QCOMPARE(!m_messages.isEmpty(), asks);
    if (!m_messages.isEmpty()) {
        QCOMPARE(m_messages.first().caption, QStringLiteral("Merge Cells"));
        QCOMPARE(m_messages.first().buttons, QStringList({"Merge", "Cancel"}));
    }
    QTEST(part->mergedArea(1, 1).sameArea(CTCellRange(0, 0, 2, 2)), "merged");
}

// The help page on tables gives the sizes that the commands really make and take.
void tst_TableCommands::helpPageGivesTheLimits()
{
    QFile help(QStringLiteral(PARVANE_SOURCE_DIR
                              "/data/Parvane/docs/en/Getting_Started/draw_table.html"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(help.readAll()).simplified();
    CTTable *part = insertTable(100, 100);
    QVERIFY(part);
    QVERIFY(page.contains(QStringLiteral("1 to %1 columns and 1 to %2 rows")
                                  .arg(part->columns())
                                  .arg(part->rows())));
    const int rows = part->rows();
    run([this] { m_window->slotAddRow(); }, countOf(CTTable::maxRows - rows + 1));
    QCOMPARE(part->manager()->part(0)->rows(), rows);
    QCOMPARE(part->manager()->partCount(), 1);
    QVERIFY(page.contains(QStringLiteral("Add Row refuses a count that would give the table's "
                                         "last part more than %1 rows")
                                  .arg(CTTable::maxRows)));
    run([this] { m_window->slotAddRow(); }, countOf(CTTable::maxRows - rows));
    QCOMPARE(part->manager()->part(0)->rows(), CTTable::maxRows);
}

void tst_TableCommands::splitThatCannotBeDoneWarns()
{
    CTTable *part = insertTable(5, 4);
    QVERIFY(part);
    select(part, CTCellRange(0, 0, 2, 1));
    const int frames = stack()->frameCount();
    run([this] { m_window->slotSplit(); }, answer<CTSplitDlg>([](CTSplitDlg *d) {
            // The dialog starts with the selection's size.
            QCOMPARE(d->rows(), 2);
            QCOMPARE(d->columns(), 1);
            typeInto(d->rowsBox(), 3);
        }));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().caption, QStringLiteral("Warning"));
    QCOMPARE(m_messages.first().text,
             QStringLiteral(
                     "It is impossible to split cells.\nIncorrect value of rows and columns"));
    QCOMPARE(m_messages.first().buttons, QStringList {"OK"});
    QCOMPARE(part->rows(), 4);
    QCOMPARE(part->columns(), 5);
    QCOMPARE(stack()->frameCount(), frames);
}

void tst_TableCommands::splitKeepsTheTextBeside_data()
{
    QTest::addColumn<QSize>("size"); // columns, rows
    QTest::addColumn<QStringList>("texts"); // "row column text", typed into the cells
    QTest::addColumn<QList<CTCellRange>>("merged"); // merged first
    QTest::addColumn<CTCellRange>("range"); // split
    QTest::addColumn<QSize>("into"); // columns, rows
    QTest::newRow("cell into two rows")
            << QSize(3, 3) << QStringList {"0 0 name", "0 1 price", "0 2 qty"}
            << QList<CTCellRange>() << CTCellRange(0, 1, 1, 2) << QSize(1, 2);
    QTest::newRow("cell into three rows above a row of text")
            << QSize(3, 3) << QStringList {"1 0 name", "1 1 price", "1 2 qty", "2 2 total"}
            << QList<CTCellRange>() << CTCellRange(1, 1, 2, 2) << QSize(1, 3);
    QTest::newRow("cell into two columns")
            << QSize(3, 3) << QStringList {"0 1 name", "1 1 price", "2 1 qty"}
            << QList<CTCellRange>() << CTCellRange(1, 1, 2, 2) << QSize(2, 1);
    QTest::newRow("merged area into six, beside a merged column")
            << QSize(4, 3) << QStringList {"0 0 name", "0 1 wide", "0 3 qty", "2 0 more"}
            << QList<CTCellRange> {CTCellRange(0, 3, 2, 4), CTCellRange(0, 1, 1, 3)}
            << CTCellRange(0, 1, 1, 3) << QSize(2, 3);
}

// Cells split into more rows or columns: the cells beside keep showing their text, on screen,
// as the shown cells of their areas; the split cell's text stays in its first part.
void tst_TableCommands::splitKeepsTheTextBeside()
{
    QFETCH(QSize, size);
    QFETCH(QStringList, texts);
    QFETCH(QList<CTCellRange>, merged);
    QFETCH(CTCellRange, range);
    QFETCH(QSize, into);
    CTTable *part = insertTable(size.width(), size.height());
    QVERIFY(part);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    for (const QString &text : texts) {
        const QStringList words = text.split(u' ');
        m_window->documentView()->setActiveBlock(
                part->cell(words.at(0).toInt(), words.at(1).toInt()));
        for (QChar c : words.at(2))
            wp->typeCharacter(c.toLatin1(), true);
    }
    for (const CTCellRange &area : merged) {
        m_window->documentView()->setActiveBlock(part->cell(area.topRow(), area.leftColumn()));
        select(part, area);
        m_window->slotMerge();
        QVERIFY(part->mergedArea(area.topRow(), area.leftColumn()).sameArea(area));
    }
    m_window->documentView()->setActiveBlock(part->cell(range.topRow(), range.leftColumn()));
    select(part, range);
    run([this] { m_window->slotSplit(); }, splitInto(into.height(), into.width()));
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(frameNames(stack()).last(), QStringLiteral("Split Cells"));

    CTDocumentView *view = m_window->documentView();
    view->slotRepaintViewport();
    view->viewport()->repaint();
    const QImage drawn = view->backBuffer();
    for (const QString &text : texts) {
        const QString word = text.section(u' ', 2);
        int row = -1;
        int column = -1;
        for (int r = 0; r < part->rows(); ++r) {
            for (int c = 0; c < part->columns(); ++c) {
                if (part->cell(r, c)->textContainer()->plainText().startsWith(word)) {
                    row = r;
                    column = c;
                }
            }
        }
        QVERIFY2(row >= 0, qPrintable(word));
        const CTCell *cell = part->cell(row, column);
        QVERIFY2(cell->isVisible(), qPrintable(word));
        const CTCellRange area = part->mergedArea(row, column);
        QVERIFY2(area.topRow() == row && area.leftColumn() == column, qPrintable(word));
        // Some of the text's ink inside the cell's borders.
        const QRect inside = cell->documentRect().adjusted(2, 2, -2, -2);
        const double zoom = view->zoom();
        const QRect onScreen(view->contentsToViewport(QPoint(int(inside.left() * zoom),
                                                             int(inside.top() * zoom))),
                             inside.size() * zoom);
        // The text starts at the cell's left, in the view even where the cell reaches past it.
        const QRect seen = onScreen & view->viewport()->rect();
        QVERIFY(seen.width() > 20 && seen.height() > 10);
        bool ink = false;
        for (int y = seen.top(); y <= seen.bottom() && !ink; ++y) {
            for (int x = seen.left(); x <= seen.right() && !ink; ++x)
                ink = qGray(drawn.pixel(x, y)) < 128;
        }
        QVERIFY2(ink, qPrintable(word));
    }
    // The split cell's text stays in the first of its parts.
    const QString first = texts.at(1).section(u' ', 2);
    QVERIFY(part->cell(range.topRow(), range.leftColumn())
                    ->textContainer()
                    ->plainText()
                    .startsWith(first));
}

void tst_TableCommands::cellsSetsTheSelectedSizes_data()
{
    QTest::addColumn<bool>("exact"); // "Exact" chosen, else the behaviour left as shown
    QTest::addColumn<int>("behaviour"); // the rows' height behaviour after
    QTest::addColumn<int>("laidOut"); // the rows' height once their text is laid out again
    QTest::newRow("exact") << true << 0 << 70;
    // The page starts At Least the rows' 40: the rows follow their empty text down to 40.
    QTest::newRow("at least, as the page starts") << false << 40 << 40;
}

void tst_TableCommands::cellsSetsTheSelectedSizes()
{
    QFETCH(bool, exact);
    QFETCH(int, behaviour);
    QFETCH(int, laidOut);
    CTTable *part = insertTable(5, 4);
    QVERIFY(part);
    const int width = part->columnsWidth(1, 2, true, true);
    const int height = part->rowsHeight(1, 2, true, true);
    const int behaviourBefore = part->rowHeightBehaviour(1);
    const int otherWidth = part->columnWidth(3);
    const int otherHeight = part->rowHeight(3);
    select(part, CTCellRange(1, 1, 3, 3));
    int startWidth = -1;
    int startHeight = -1;
    bool rowsChecked = false;
    run([this] { m_window->slotCells(); }, answer<CTCellsDlg>([&](CTCellsDlg *d) {
            startWidth = d->columnWidth();
            startHeight = d->rowHeight();
            rowsChecked = d->rowsChecked();
            QVERIFY(d->columnsChecked());
            typeInto(d->rowsPage()->heightBox(), 70);
            if (exact) {
                d->rowsPage()->behaviourBox()->setCurrentIndex(0);
                emit d->rowsPage()->behaviourBox()->activated(0);
            }
            typeInto(d->columnsPage()->widthBox(), 60);
        }));
    QCOMPARE(startWidth, width);
    QCOMPARE(startHeight, height);
    QVERIFY(rowsChecked);
    QCOMPARE(frameNames(stack()).last(), QStringLiteral("Cells Properties"));
    for (int r = 1; r < 3; ++r) {
        for (int c = 0; c < part->columns(); ++c)
            part->cell(r, c)->rewrap(0, 0);
    }
    QCOMPARE(part->rowsHeight(1, 2, true, true), laidOut);
    QCOMPARE(part->rowsHeight(2, 3, true, true), laidOut);
    QCOMPARE(part->rowHeightBehaviour(1), behaviour);
    QCOMPARE(part->rowHeightBehaviour(2), behaviour);
    QCOMPARE(part->columnsWidth(1, 2, true, true), 60);
    QCOMPARE(part->columnsWidth(2, 3, true, true), 60);
    QCOMPARE(part->rowHeight(3), otherHeight);
    QCOMPARE(part->columnWidth(3), otherWidth);

    // One undo step takes every size back.
    stack()->undo(0);
    QCOMPARE(part->rowsHeight(1, 2, true, true), startHeight);
    QCOMPARE(part->rowsHeight(2, 3, true, true), startHeight);
    QCOMPARE(part->rowHeightBehaviour(1), behaviourBefore);
    QCOMPARE(part->columnsWidth(1, 2, true, true), startWidth);
}

void tst_TableCommands::propertiesSetsSpacing()
{
    CTTable *part = insertTable(3, 2);
    QVERIFY(part);
    const int width = part->fullWidth();
    const int height = part->fullHeight();
    bool widthEnabled = false;
    int shownWidth = -1;
    int shownHeight = -1;
    run([this] { m_window->slotProperties(); }, answer<CTPropertiesDlg>([&](CTPropertiesDlg *d) {
            widthEnabled = d->widthBox()->isEnabled();
            shownWidth = d->width();
            shownHeight = d->height();
            QVERIFY(!d->allowSpacingBox()->isChecked());
            d->allowSpacingBox()->click();
            typeInto(d->spacingBox(), 4);
        }));
    QVERIFY(widthEnabled);
    QCOMPARE(shownWidth, width);
    QCOMPARE(shownHeight, height);
    QCOMPARE(frameNames(stack()).last(), QStringLiteral("Table Properties"));
    QCOMPARE(part->space(), 4);
    stack()->undo(0);
    QCOMPARE(part->space(), 0);
}

void tst_TableCommands::autoFitTwice()
{
    CTTable *part = insertTable(3, 2);
    QVERIFY(part);
    QAction *autoFit = findMenuAction(m_window->tableMenu(), 13100);
    QCOMPARE(part->autoFit(), 0);
    QVERIFY(!autoFit->isChecked());
    const QRect frame = pageBlock()->boundingRect();
    const int fitted = frame.right() - frame.left() + 1 - 10;

    m_window->slotAutoFit();
    QCOMPARE(part->autoFit(), fitted);
    QCOMPARE(part->fullWidth(), fitted);
    QVERIFY(autoFit->isChecked());
    // The width then follows the frame: Properties offers it disabled.
    bool widthEnabled = true;
    run([this] { m_window->slotProperties(); },
        [&widthEnabled](QDialog *d) {
            widthEnabled = static_cast<CTPropertiesDlg *>(d)->widthBox()->isEnabled();
            return int(QDialog::Rejected);
        });
    QVERIFY(!widthEnabled);

    m_window->slotAutoFit();
    QCOMPARE(part->autoFit(), 0);
    QVERIFY(!autoFit->isChecked());
}

void tst_TableCommands::deleteTableAndUndo()
{
    CTTable *part = insertTable(4, 3);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    CTCell *cell = part->cell(2, 3);
    run([this] { m_window->slotDeleteTable(); });
    QCOMPARE(frameNames(stack()).last(), QStringLiteral("Delete Table"));
    QCOMPARE(pageBlock()->childIndex(part), -1);
    QVERIFY(!CTTable::activeTable());
    QVERIFY(!bar()->findWidget(13060));

    stack()->undo(0);
    QCOMPARE(pageBlock()->childIndex(part) >= 0, true);
    QCOMPARE(manager->part(0), part);
    QCOMPARE(part->cell(2, 3), cell);
}

// A saved table comes back where it was, laid out with the text around it.
void tst_TableCommands::savedAndReopened()
{
    CTTable *made = insertTable(5, 6);
    QVERIFY(made);
    const QRect where = made->boundingRect();
    QVERIFY(where.top() > 0); // below the paragraph the caret split off
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("table.pvd"));
    QVERIFY(m_window->saveDocument(path));
    QVERIFY(m_window->openDocument(path));
    CTTextBlock *frame = pageBlock();
    QCOMPARE(frame->wrapState(), -1);
    QCOMPARE(frame->lines().size(), 2);
    CTTableManager *manager = frame->textContainer()->paragraphs().last()->tableManager();
    QVERIFY(manager);
    QCOMPARE(manager->part(0)->boundingRect(), where);
    QFile::remove(path);
}

void tst_TableCommands::overhangDrawnAsLaidOut_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("drawnBeside"); // afterwards some of the table lies beside the page
    // Thirty columns of 20: one across the page's edge, one wholly beside the page; 28 fit.
    QTest::newRow("line typed above the table") << 30 << "line above" << true;
    QTest::newRow("columns added past the edge") << 28 << "add columns" << true;
    QTest::newRow("columns added, undone") << 28 << "add columns, undo" << false;
    QTest::newRow("table deleted") << 30 << "delete table" << false;
    QTest::newRow("area beside the page repainted") << 30 << "repaint beside" << true;
}

// The part of a table beyond the page's right edge looks the same after a change, repainted
// where the change needed it, as after the whole view is painted afresh.
void tst_TableCommands::overhangDrawnAsLaidOut()
{
    QFETCH(int, columns);
    QFETCH(QString, change);
    QFETCH(bool, drawnBeside);
    CTTable *part = insertTable(columns, 5, false, 20);
    QVERIFY(part);
    CTDocumentView *view = m_window->documentView();
    CTPage *page = m_window->document()->page(1);
    const auto paintAll = [view] {
        view->slotRepaintViewport();
        view->viewport()->repaint();
    };
    // The page's right edge in the middle of the view.
    const QRect pageInContents = view->pageScreenRect(page);
    view->setContentsPos(pageInContents.right() - view->viewport()->width() / 2,
                         pageInContents.top() - 10);
    // Beside the page, clear of its edge line: no caret is ever there.
    const QRect pageOnScreen = pageInContents.translated(view->contentsToViewport(QPoint(0, 0)));
    const QRect beside = QRect(QPoint(pageOnScreen.right() + 3, 0),
                               QPoint(view->viewport()->width() - 1, pageOnScreen.bottom()))
            & view->viewport()->rect();
    QVERIFY(!beside.isEmpty());
    paintAll();
    const auto drawnThere = [&] {
        const QImage image = view->backBuffer().copy(beside);
        QImage grey(image.size(), image.format());
        grey.fill(image.pixel(0, 0));
        return image != grey;
    };
    QCOMPARE(drawnThere(), !page->rect().contains(part->documentRect()));

    if (change == "line above") {
        CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
        QCOMPARE(wp->activateBlock(pageBlock(), QPoint(0, 0), true), 0);
        const int top = part->documentRect().top();
        wp->typeCharacter('\n', true);
        QVERIFY(part->documentRect().top() > top);
    } else if (change.startsWith("add columns")) {
        QVERIFY(page->rect().contains(part->documentRect()));
        run([this] { m_window->slotAddColumn(); }, countOf(2));
        QVERIFY(!page->rect().contains(part->documentRect()));
        if (change.endsWith("undo")) {
            view->viewport()->repaint();
            stack()->undo(0);
            QVERIFY(page->rect().contains(part->documentRect()));
        }
    } else if (change == "delete table") {
        run([this] { m_window->slotDeleteTable(); });
    } else {
        const QRect cells = part->cell(1, columns - 1)->documentRect();
        QVERIFY(cells.left() > page->rect().right());
        view->repaintContents(cells);
    }
    view->viewport()->repaint();
    const QImage changed = view->backBuffer().copy(beside);
    paintAll();
    QCOMPARE(changed, view->backBuffer().copy(beside));
    QCOMPARE(drawnThere(), drawnBeside);
    if (drawnBeside) {
        // In the last column, wholly beside the page, the line between the first two rows.
        const QRect last = part->cell(1, part->columns() - 1)->documentRect();
        QVERIFY(last.left() > page->rect().right());
        const QPoint onScreen = view->contentsToViewport(
                QPoint(int(last.center().x() * view->zoom()), int(last.top() * view->zoom())));
        QVERIFY(beside.contains(onScreen));
        QCOMPARE(view->backBuffer().pixelColor(onScreen), QColor(Qt::black));
    }
}

// A cut over the paragraph that anchors a table takes the table along, off the screen and out
// of the document; a paste brings it back with its cells' text and formatting, drawn as before.
void tst_TableCommands::cutTableGoesWithTheText()
{
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    for (char c : QByteArray("Paragraph above"))
        wp->typeCharacter(c, true);
    CTTable *part = insertTable(3, 3);
    QVERIFY(part);
    const QStringList cellTexts {"Cell A1", "Cell B1 text", "", "", "", "C2"};
    for (int i = 0; i < cellTexts.size(); ++i) {
        m_window->documentView()->setActiveBlock(part->cell(i / 3, i % 3));
        wp->setBold(i == 1);
        for (QChar c : cellTexts[i])
            wp->typeCharacter(c.toLatin1(), true);
    }
    m_window->documentView()->setActiveBlock(pageBlock());
    wp->moveTextEnd();
    for (char c : QByteArray("Text below the table"))
        wp->typeCharacter(c, true);
    const QString text = pageBlock()->textContainer()->plainText();

    CTDocumentView *view = m_window->documentView();
    const QRect table = part->documentRect();
    // At 100 %; the caret in the line below the table is drawn just beneath it.
    QCOMPARE(view->zoom(), 1.0);
    // The part of the table the view shows: a narrow view cuts its right edge off.
    const QRect onScreen
            = table.translated(view->contentsToViewport(QPoint(0, 0))) & view->viewport()->rect();
    QVERIFY(onScreen.width() > table.width() / 2);
    // Where the table is drawn, after the repaints the change asked for; the same as a
    // repaint of everything.
    const auto drawn = [view, onScreen]() -> QImage {
        view->viewport()->repaint();
        const QImage changed = view->backBuffer().copy(onScreen);
        view->slotRepaintViewport();
        view->viewport()->repaint();
        const QImage whole = view->backBuffer().copy(onScreen);
        return changed == whole ? whole : QImage();
    };
    const QImage withTable = drawn();
    QVERIFY(!withTable.isNull());
    QImage blank = withTable;
    blank.fill(Qt::white); // the page
    QVERIFY(withTable != blank);

    // From the first paragraph's start into the table's paragraph.
    CTTextPosition at = wp->caret();
    at.setTextOffset(0);
    at.updateIndexes();
    at.locate();
    wp->setAnchor(at);
    at.setTextOffset(20);
    at.updateIndexes();
    at.locate();
    wp->setCaret(at);
    wp->setSelectionFlag(true);
    m_window->slotEditCut();
    QCOMPARE(pageBlock()->textContainer()->plainText(), text.mid(20));
    QCOMPARE(pageBlock()->childIndex(part), -1);
    QCOMPARE(drawn(), blank);
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("cut.pvd"));
    QVERIFY(m_window->saveDocument(path));
    QVERIFY(!fileBytes(path).contains("TableManager"));

    wp->moveTextStart();
    m_window->slotEditPaste();
    QCOMPARE(pageBlock()->textContainer()->plainText(), text);
    CTTableManager *pasted = pageBlock()->textContainer()->paragraphs().last()->tableManager();
    QVERIFY(pasted);
    QCOMPARE(pasted->partCount(), 1);
    CTTable *copy = pasted->part(0);
    QCOMPARE(copy->hostBlock(), pageBlock());
    QCOMPARE(pageBlock()->children(), QList<CTBlock *> {copy});
    for (int i = 0; i < cellTexts.size(); ++i) {
        CTCell *cell = copy->cell(i / 3, i % 3);
        QCOMPARE(cell->textContainer()->plainText(), cellTexts[i] + QLatin1Char('\r'));
        QCOMPARE(cell->lines().size(), 1);
    }
    const Paragraph *b1 = copy->cell(0, 1)->textContainer()->paragraphs().first();
    QVERIFY(b1->titbits().first()->fontAttr()->isBold());
    QCOMPARE(drawn(), withTable);
    QVERIFY(m_window->saveDocument(path));
    QVERIFY(fileBytes(path).contains("Cell B1 text"));

    stack()->undo(0);
    QCOMPARE(pageBlock()->textContainer()->plainText(), text.mid(20));
    QVERIFY(pageBlock()->children().isEmpty());
    QCOMPARE(drawn(), blank);
    stack()->undo(0);
    QCOMPARE(pageBlock()->textContainer()->plainText(), text);
    QCOMPARE(pageBlock()->children(), QList<CTBlock *> {part});
    QCOMPARE(drawn(), withTable);
    stack()->redo(0);
    QVERIFY(pageBlock()->children().isEmpty());
    QCOMPARE(drawn(), blank);
    stack()->redo(0);
    QCOMPARE(pageBlock()->children(), QList<CTBlock *> {copy});
    QCOMPARE(drawn(), withTable);
    QFile::remove(path);

    // A cell takes the text but, as Insert Table, no table.
    wp->selectAll();
    m_window->slotEditCopy();
    CTCell *cell = copy->cell(1, 1);
    m_window->documentView()->setActiveBlock(cell);
    m_window->slotEditPaste();
    QCOMPARE(cell->textContainer()->plainText(), text);
    QVERIFY(cell->children().isEmpty());
    for (const Paragraph *p : cell->textContainer()->paragraphs())
        QVERIFY(!p->tableManager());
}

void tst_TableCommands::typingAfterDeletingTheCaretsCell_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QPoint>("caret"); // column, row of the cell typed into first
    QTest::addColumn<CTCellRange>("selection");
    QTest::addColumn<QPoint>("landing"); // column, row of the cell typed into afterwards
    QTest::newRow("last column") << 13080 << QPoint(2, 0) << CTCellRange(0, 2, 2, 3)
                                 << QPoint(1, 0);
    QTest::newRow("middle column")
            << 13080 << QPoint(1, 1) << CTCellRange(0, 1, 2, 2) << QPoint(1, 1);
    QTest::newRow("last row") << 13070 << QPoint(1, 1) << CTCellRange(1, 0, 2, 3) << QPoint(1, 0);
    QTest::newRow("first row") << 13070 << QPoint(2, 0) << CTCellRange(0, 0, 1, 3) << QPoint(2, 0);
}

// Deleting the row or column that holds the caret leaves the caret in a cell that is still in
// the table: what is typed next shows there, is saved, and is undone before the deletion.
void tst_TableCommands::typingAfterDeletingTheCaretsCell()
{
    QFETCH(int, id);
    QFETCH(QPoint, caret);
    QFETCH(CTCellRange, selection);
    QFETCH(QPoint, landing);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    for (char c : QByteArray("abce"))
        wp->typeCharacter(c, true);
    wp->typeCharacter(TextChar::paragraphEnd, true);
    CTTable *part = insertTable(3, 2);
    QVERIFY(part);
    CTCell *first = part->cell(caret.y(), caret.x());
    m_window->documentView()->setActiveBlock(first);
    wp->typeCharacter('X', true);
    select(part, selection);
    QAction *action = findMenuAction(m_window->tableMenu(), id);
    QVERIFY(action->isEnabled());
    action->trigger();
    const QSize left = id == 13080 ? QSize(2, 2) : QSize(3, 1); // columns, rows
    QCOMPARE(QSize(part->columns(), part->rows()), left);

    CTCell *cell = part->cell(landing.y(), landing.x());
    QCOMPARE(wp->caret().block, cell);
    QCOMPARE(m_window->activeBlock(), cell);
    CTDocumentView *view = m_window->documentView();
    view->viewport()->repaint();
    const QRect onScreen = cell->documentRect().translated(view->contentsToViewport(QPoint(0, 0)));
    const QImage before = view->backBuffer().copy(onScreen);
    wp->typeCharacter('Y', true);
    wp->typeCharacter('Z', true);
    QCOMPARE(cell->textContainer()->plainText(), QStringLiteral("YZ\r"));
    view->viewport()->repaint();
    QVERIFY(view->backBuffer().copy(onScreen) != before);
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("typed.pvd"));
    QVERIFY(m_window->saveDocument(path));
    QVERIFY(fileBytes(path).contains("YZ"));
    QFile::remove(path);

    // The typing goes first, then the deletion.
    stack()->undo(0);
    QCOMPARE(cell->textContainer()->plainText(), QStringLiteral("\r"));
    QCOMPARE(QSize(part->columns(), part->rows()), left);
    stack()->undo(0);
    QCOMPARE(QSize(part->columns(), part->rows()), QSize(3, 2));
    QCOMPARE(part->cell(caret.y(), caret.x()), first);
    QCOMPARE(first->textContainer()->plainText(), QStringLiteral("X\r"));
}

// BackSpace at the start of the paragraph below a table's own empty line joins it under the
// table; undoing that gives back the document as it was, the table on its own paragraph.
void tst_TableCommands::joinUnderTheTableUndone()
{
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    for (char c : QByteArray("Intro"))
        wp->typeCharacter(c, true);
    CTTable *part = insertTable(3, 2);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    m_window->documentView()->setActiveBlock(pageBlock());
    wp->moveTextEnd();
    wp->typeCharacter(TextChar::paragraphEnd, true);
    for (char c : QByteArray("3. Work with the school"))
        wp->typeCharacter(c, true);
    const CTLinkedList<Paragraph> &paragraphs = pageBlock()->textContainer()->paragraphs();
    QCOMPARE(paragraphs.count(), 3);
    QCOMPARE(paragraphs.at(1)->tableManager(), manager);
    const QRect table = part->documentRect();
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("join.pvd"));
    QVERIFY(m_window->saveDocument(path));
    const QByteArray saved = fileBytes(path);

    wp->moveLineStart();
    wp->deleteBackward(true, true, "Typing Text ");
    QCOMPARE(paragraphs.count(), 2);
    QCOMPARE(paragraphs.at(1)->tableManager(), manager);
    stack()->undo(0);
    stack()->undo(0);
    QCOMPARE(paragraphs.count(), 3);
    QCOMPARE(paragraphs.at(1)->tableManager(), manager);
    QVERIFY(!paragraphs.at(2)->tableManager());
    QCOMPARE(manager->paragraph(), paragraphs.at(1));
    QCOMPARE(part->documentRect(), table);
    QVERIFY(m_window->saveDocument(path));
    QCOMPARE(fileBytes(path), saved);
    QFile::remove(path);

    // The same BackSpace again joins again: the table stays.
    wp->deleteBackward(true, true, "Typing Text ");
    QCOMPARE(paragraphs.count(), 2);
    QCOMPARE(pageBlock()->childIndex(part) >= 0, true);
}

// Return at the start of the text under a table opens a line between the two.
void tst_TableCommands::returnUnderTheTableKeepsItInPlace()
{
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    for (char c : QByteArray("Intro"))
        wp->typeCharacter(c, true);
    CTTable *part = insertTable(3, 2);
    QVERIFY(part);
    m_window->documentView()->setActiveBlock(pageBlock());
    wp->moveTextEnd();
    for (char c : QByteArray("Below"))
        wp->typeCharacter(c, true);
    const QRect table = part->documentRect();
    wp->moveLineStart();
    wp->typeCharacter(TextChar::paragraphEnd, true);
    const CTLinkedList<Paragraph> &paragraphs = pageBlock()->textContainer()->paragraphs();
    QCOMPARE(paragraphs.count(), 3);
    QCOMPARE(paragraphs.at(1)->tableManager(), part->manager());
    QCOMPARE(part->manager()->paragraph(), paragraphs.at(1));
    QCOMPARE(part->documentRect(), table);
    QCOMPARE(paragraphs.at(2)->text(), QByteArray("Below\r"));
}

namespace {

// Each part of the table as "page:rows", in table order; "!" marks a part that reaches below
// its frame.
QStringList tableFlow(const CTTableManager *manager)
{
    QStringList flow;
    for (int i = 0; i < manager->partCount(); ++i) {
        const CTTable *part = manager->part(i);
        const CTTextBlock *frame = part->hostBlock();
        QString entry = QStringLiteral("%1:%2").arg(frame->page()->pageNumber()).arg(part->rows());
        if (part->documentRect().bottom() > frame->documentRect().bottom())
            entry += QLatin1Char('!');
        flow << entry;
    }
    return flow;
}

} // namespace

void tst_TableCommands::tableFlowsOnOverInsertedPages_data()
{
    QTest::addColumn<int>("after"); // Insert > Page after that page; -1: none
    QTest::addColumn<int>("removed"); // the page removed; 0: none
    QTest::newRow("inserted after the last page") << 3 << 0;
    QTest::newRow("inserted after a middle page") << 2 << 0;
    QTest::newRow("inserted before the first page") << 0 << 0;
    QTest::newRow("last page removed") << -1 << 3;
    QTest::newRow("middle page removed") << -1 << 2;
}

// Pages inserted or removed anywhere leave a table flowing from page to page; undo brings the
// flow back as it was, and the file keeps the parts.
void tst_TableCommands::tableFlowsOnOverInsertedPages()
{
    QFETCH(int, after);
    QFETCH(int, removed);
    QVERIFY(m_fixture.newDocument(1, 3));
    CTDocument *document = m_window->document();
    CTWordProcessor *wp = CTWordProcessor::of(document);
    wp->typeCharacter('x', true);
    wp->typeCharacter(TextChar::paragraphEnd, true);
    CTTable *part = insertTable(4, 40);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    const QStringList before = tableFlow(manager);
    QCOMPARE(before.size(), 3);
    for (int i = 0; i < before.size(); ++i) {
        QVERIFY2(before[i].startsWith(QString::number(i + 1) + ':'), qPrintable(before[i]));
        QVERIFY(!before[i].endsWith('!'));
    }

    if (after >= 0) {
        run([this] { m_window->slotInsertPage(); },
            answer<CTInsertPagesDlg>([after](CTInsertPagesDlg *d) {
                d->afterField()->setText(QString::number(after));
                d->countField()->setText(QStringLiteral("1"));
                d->accept(); // takes the fields' values
            }));
        QCOMPARE(document->pageCount(), 4);
        // The new page takes no rows: the text starts on page 1 whatever comes before it.
        QCOMPARE(tableFlow(manager), before);
    } else {
        QCOMPARE(document->removePages(uint(removed), 1), 1u);
        // Two pages take the rows: only the last part reaches below its page.
        const QStringList flow = tableFlow(manager);
        QCOMPARE(flow.size(), 2);
        QVERIFY2(flow[0].startsWith("1:") && !flow[0].endsWith('!'), qPrintable(flow[0]));
        QVERIFY2(flow[1].startsWith("2:"), qPrintable(flow[1]));
    }
    QCOMPARE(manager->rowCount(), 40);
    const QStringList changed = tableFlow(manager);
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("flow.pvd"));
    QVERIFY(m_window->saveDocument(path));
    QCOMPARE(fileBytes(path).count("<Table Rows="), changed.size());

    stack()->undo(0);
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(tableFlow(manager), before);
    stack()->redo(0);
    QCOMPARE(tableFlow(manager), changed);
    QFile::remove(path);
}

void tst_TableCommands::unlinkedPageLeavesItsRowsToTheChain_data()
{
    QTest::addColumn<int>("page"); // whose text block is unlinked
    QTest::addColumn<QStringList>("flow"); // the table's flow after the unlink
    // The page that keeps the chain keeps every row, reaching below its end.
    QTest::newRow("last page") << 2 << QStringList {"1:45!"};
    QTest::newRow("first page") << 1 << QStringList {"2:45!"};
}

// A page's text block taken out of the chain a table flows over leaves the rows it held to the
// chain, just as the file gives them back; undo and redo bring back each flow.
void tst_TableCommands::unlinkedPageLeavesItsRowsToTheChain()
{
    QFETCH(int, page);
    QFETCH(QStringList, flow);
    QVERIFY(m_fixture.newDocument(1, 2));
    CTDocument *document = m_window->document();
    CTTable *part = insertTable(4, 45);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    const QStringList before = tableFlow(manager);
    QCOMPARE(before, QStringList({"1:17", "2:28!"}));

    static_cast<CTTextBlock *>(document->page(uint(page))->block(1))->slotUnlink();
    QCOMPARE(tableFlow(manager), flow);
    stack()->undo(0);
    QCOMPARE(tableFlow(manager), before);
    stack()->redo(0);
    QCOMPARE(tableFlow(manager), flow);
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("unlinked.pvd"));
    QVERIFY(m_window->saveDocument(path));
    const QByteArray saved = fileBytes(path);
    QVERIFY(m_window->openDocument(path));
    QVERIFY(m_window->saveDocument(path));
    QCOMPARE(fileBytes(path), saved);
    QFile::remove(path);
}

// A block linked in ahead of the table's block after the table was made takes the table's text
// in when a cut from its own text over the table is undone. Undone back past the link and the
// table, the block has left the chain; redone, the table comes back in the chain's text, in
// the paragraph that anchored it, not in the text the block that left took with it.
void tst_TableCommands::tableRedoneInTheChainALinkedBlockLeft()
{
    QVERIFY(m_fixture.newDocument(1, 2));
    CTDocument *document = m_window->document();
    CTWordProcessor *wp = CTWordProcessor::of(document);
    auto *head = static_cast<CTTextBlock *>(document->page(2)->block(1));
    head->slotUnlink();
    m_window->documentView()->setActiveBlock(head);
    for (char c : QByteArray("jb"))
        wp->typeCharacter(c, true);
    m_window->documentView()->setActiveBlock(pageBlock());
    CTTable *part = insertTable(4, 3);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    const CTTextContainer *chain = pageBlock()->textContainer();
    const QString text = chain->plainText();
    QCOMPARE(chain->paragraphs().indexOf(manager->paragraph()), 1);
    pageBlock()->linkTo(head);
    QCOMPARE(pageBlock()->prevLinked(false), head);

    // From the end of the head's text to the end of the chain.
    m_window->documentView()->setActiveBlock(head);
    wp->moveTextEnd();
    CTTextPosition from = wp->caret();
    from.block = head;
    from.setTextOffset(2);
    from.updateIndexes();
    wp->setAnchor(from);
    wp->setSelectionFlag(true);
    m_window->slotEditCut();
    QVERIFY(pageBlock()->children().isEmpty());
    stack()->undo(0);
    QCOMPARE(manager->paragraph()->tableManager(), manager);

    QCOMPARE(frameNames(stack()).mid(0, stack()->doneCount()),
             QStringList({"Unlink...", "Typing Text", "Insert Table", "Link after..."}));
    stack()->undo(1);
    QVERIFY(!head->nextLinked(false));
    stack()->redo(0);
    QCOMPARE(pageBlock()->textContainer()->plainText(), text);
    const CTTextContainer *own = pageBlock()->textContainer();
    QCOMPARE(own->paragraphs().at(1)->tableManager(), manager);
    QCOMPARE(manager->paragraph(), own->paragraphs().at(1));
    for (const Paragraph *p : head->textContainer()->paragraphs())
        QVERIFY(!p->tableManager());
    QCOMPARE(pageBlock()->children(), QList<CTBlock *> {part});
}

// Paragraphs typed above the table move its anchoring paragraph down; Delete Table undone puts
// the table back in that paragraph, not in the one that stands where it first was.
void tst_TableCommands::tableRestoredUnderParagraphsTypedAbove()
{
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    CTTable *part = insertTable(4, 3);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    m_window->documentView()->setActiveBlock(pageBlock());
    wp->moveTextStart();
    wp->typeParagraphBreak(true);
    wp->typeParagraphBreak(true);
    const CTTextContainer *chain = pageBlock()->textContainer();
    QCOMPARE(chain->paragraphs().indexOf(manager->paragraph()), 3);
    m_window->documentView()->setActiveBlock(part->cell(0, 0));
    run([this] { m_window->slotDeleteTable(); });
    stack()->undo(0);
    QCOMPARE(chain->paragraphs().indexOf(manager->paragraph()), 3);
    QCOMPARE(chain->paragraphs().at(3)->tableManager(), manager);
}

void tst_TableCommands::backspaceDeletesTheTableWhereverTheCaretIs_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("page"); // whose text block shows the paragraph under the table
    QTest::newRow("table and caret on one page") << 3 << 1;
    QTest::newRow("caret on the page the table flows on to") << 25 << 2;
}

// BackSpace at the start of the paragraph under a table deletes the table and joins that
// paragraph to the one above, from whichever frame of the chain the key comes; the caret stays
// at the join, and one undo gives the table and the paragraph back.
void tst_TableCommands::backspaceDeletesTheTableWhereverTheCaretIs()
{
    QFETCH(int, rows);
    QFETCH(int, page);
    QVERIFY(m_fixture.newDocument(1, 2));
    CTDocument *document = m_window->document();
    CTWordProcessor *wp = CTWordProcessor::of(document);
    typeKeys(QStringLiteral("intro"));
    CTTable *part = insertTable(4, rows);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    const QStringList flow = tableFlow(manager);
    auto *frame = static_cast<CTTextBlock *>(document->page(uint(page))->block(1));
    m_window->documentView()->setActiveBlock(frame);
    wp->moveTextEnd();
    typeKeys(QStringLiteral("below"));
    const CTLinkedList<Paragraph> &paragraphs = frame->textContainer()->paragraphs();
    QCOMPARE(paragraphs.count(), 2);
    QCOMPARE(paragraphs.at(1)->tableManager(), manager);
    wp->moveLineStart();
    QCOMPARE(wp->caret().paragraph, paragraphs.at(1));

    typeKeys(QStringLiteral("\b"));
    QCOMPARE(frame->textContainer()->plainText(), QStringLiteral("introbelow\r"));
    QVERIFY(!part->hostBlock() || part->hostBlock()->childIndex(part) < 0);
    QCOMPARE(wp->caret().textOffset(), 5);

    stack()->undo(0);
    QCOMPARE(frame->textContainer()->plainText(), QStringLiteral("intro\rbelow\r"));
    QCOMPARE(paragraphs.at(1)->tableManager(), manager);
    QCOMPARE(manager->paragraph(), paragraphs.at(1));
    QCOMPARE(tableFlow(manager), flow);
    stack()->redo(0);
    QCOMPARE(frame->textContainer()->plainText(), QStringLiteral("introbelow\r"));
    QVERIFY(!part->hostBlock() || part->hostBlock()->childIndex(part) < 0);
}

// Rows added at the foot of a page flow on to the next part; the page that took them removed,
// undo and redo give back every added row with cells of its own.
void tst_TableCommands::rowsAddedBeforeRemovedPagesRedone()
{
    CTTable *part = tableGrownOnToPage2();
    QVERIFY(part);
    CTDocument *document = m_window->document();
    CTTableManager *manager = part->manager();
    QCOMPARE(tableFlow(manager), QStringList({"1:17", "2:4"}));
    QCOMPARE(document->removePages(2, 2), 1u);
    const QStringList flow = tableFlow(manager);
    const int done = stack()->doneCount();
    stack()->undo(done - 1);
    QCOMPARE(tableFlow(manager), QStringList({"1:9"}));
    stack()->redo(done - 1);
    QCOMPARE(tableFlow(manager), flow);
    QSet<const CTCell *> cells;
    for (int i = 0; i < manager->partCount(); ++i) {
        const CTTable *p = manager->part(i);
        for (int r = 0; r < p->rows(); ++r)
            for (int c = 0; c < p->columns(); ++c)
                cells.insert(p->cell(r, c));
    }
    QCOMPARE(cells.size(), 21 * 2);
}

// A part the added rows flow on to is saved with the table's update flags, whether the command
// or its redo made it.
void tst_TableCommands::flowedPartKeepsTheTablesFlags()
{
    CTTable *part = tableGrownOnToPage2();
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    QCOMPARE(tableFlow(manager), QStringList({"1:17", "2:4"}));
    const unsigned flags = part->autoUpdateFlags();
    QCOMPARE(manager->part(1)->autoUpdateFlags(), flags);
    stack()->undo(1);
    QCOMPARE(tableFlow(manager), QStringList({"1:13"}));
    stack()->redo(1);
    QCOMPARE(tableFlow(manager), QStringList({"1:17", "2:4"}));
    QCOMPARE(manager->part(1)->autoUpdateFlags(), flags);
}

void tst_TableCommands::wideTableDrawnWhole_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rowHeight");
    QTest::newRow("columns narrower than a cell can be") << 53 << 0;
    QTest::newRow("rows lower than a cell can be") << 5 << 10;
}

int tst_TableCommands::highlightedPixels(int n) const
{
    CTDocumentView *view = m_window->documentView();
    const QImage image = view->picture(view->pageScreenRect(m_window->document()->page(uint(n))));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += line[x] == qRgb(0, 0, 255);
    }
    return count;
}

void tst_TableCommands::selectionShowsInThePartEditedOnly_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("selected rows flowed on to inserted pages") << "insert pages";
    QTest::newRow("selected column deleted and undone over two parts") << "delete column";
}

// The highlight of selected cells shows in the part being edited alone, and leaving the table
// takes it off every part: selected rows that flowed on to other parts, and a selection that
// undo gave back to every part, are not left showing (nor printed) where no cell is edited.
void tst_TableCommands::selectionShowsInThePartEditedOnly()
{
    QFETCH(QString, change);
    CTTable *part = nullptr;
    if (change == "insert pages") {
        part = insertTable(1, 1);
        QVERIFY(part);
        select(part, CTCellRange(0, 0, 1, 1));
        run([this] { m_window->slotAddRow(); }, countOf(40));
        QVERIFY(part->cell(part->rows() - 1, 0)->isSelected());
        QVERIFY(highlightedPixels(1) > 0);
        run([this] { m_window->slotInsertPage(); },
            answer<CTInsertPagesDlg>([](CTInsertPagesDlg *d) {
                d->afterField()->setText(QStringLiteral("1"));
                d->countField()->setText(QStringLiteral("2"));
                d->accept(); // takes the fields' values
            }));
    } else {
        part = tableGrownOnToPage2();
        QVERIFY(part);
        m_window->documentView()->setActiveBlock(part->cell(0, 1));
        QCOMPARE(CTTable::activeTable(), part);
        select(part, CTCellRange(0, 1, part->rows(), 2));
        run([this] { m_window->slotDeleteColumn(); });
        stack()->undo(0);
        QCOMPARE(part->columns(), 2);
        QCOMPARE(CTTable::activeTable(), part);
    }
    CTTableManager *manager = part->manager();
    QVERIFY(manager->partCount() > 1);
    for (int n = 2; n <= int(m_window->document()->pageCount()); ++n)
        QCOMPARE(highlightedPixels(n), 0);

    m_window->documentView()->setActiveBlock(pageBlock());
    QVERIFY(!CTTable::activeTable());
    for (int i = 0; i < manager->partCount(); ++i) {
        const CTTable *p = manager->part(i);
        for (int r = 0; r < p->rows(); ++r) {
            for (int c = 0; c < p->columns(); ++c)
                QVERIFY(!p->cell(r, c)->isSelected());
        }
    }
    for (int n = 1; n <= int(m_window->document()->pageCount()); ++n)
        QCOMPARE(highlightedPixels(n), 0);
}

// A table whose cells need more room than the frame offered is drawn whole as soon as it is
// inserted: the same as after the whole view is painted afresh.
void tst_TableCommands::wideTableDrawnWhole()
{
    QFETCH(int, columns);
    QFETCH(int, rowHeight);
    m_window->resize(1200, 900);
    CTDocumentView *view = m_window->documentView();
    view->viewport()->repaint();
    run([this] { m_window->slotInsertTable(); },
        answer<CTInsertDlg>([columns, rowHeight](CTInsertDlg *d) {
            typeInto(d->columnsBox(), columns);
            typeInto(d->rowsBox(), 3);
            typeInto(d->rowHeightBox(), rowHeight);
        }));
    CTTable *part = CTTable::activeTable();
    QVERIFY(part);
    QCOMPARE(part->columns(), columns);
    QCOMPARE(part->width(), part->fullWidth());
    QCOMPARE(part->height(), part->fullHeight());
    const QRect cells
            = part->cell(0, 0)->documentRect().united(part->cell(2, columns - 1)->documentRect());
    QCOMPARE(view->zoom(), 1.0);
    const QRect onScreen = cells.translated(view->contentsToViewport(QPoint(0, 0)));
    QVERIFY(view->viewport()->rect().contains(onScreen));
    view->viewport()->repaint();
    const QImage drawn = view->backBuffer().copy(onScreen);
    view->slotRepaintViewport();
    view->viewport()->repaint();
    QCOMPARE(drawn, view->backBuffer().copy(onScreen));
}

// A cell too narrow for one letter still takes what is typed: nothing is dropped, and the
// keys after the first reach the text.
void tst_TableCommands::typingIntoANarrowCell()
{
    CTTable *part = insertTable(53, 3);
    QVERIFY(part);
    CTCell *cell = part->cell(0, 0);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    QCOMPARE(wp->caret().block, cell);
    CTDocumentView *view = m_window->documentView();
    for (QChar c : QStringLiteral("ABC"))
        QTest::keyClick(view, c.toLatin1());
    QCOMPARE(cell->textContainer()->plainText(), QStringLiteral("ABC\r"));
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(cell->textContainer()->plainText(), QStringLiteral("AB\r"));
    // A click elsewhere and back into the cell lets the typing go on.
    m_window->documentView()->setActiveBlock(part->cell(1, 5));
    const QPoint inCell = view->contentsToViewport(cell->documentRect().center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inCell);
    QCOMPARE(wp->caret().block, cell);
    QTest::keyClick(view, 'D');
    QVERIFY(cell->textContainer()->plainText().contains(QLatin1Char('D')));
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("narrow.pvd"));
    QVERIFY(m_window->saveDocument(path));
    QVERIFY(fileBytes(path).contains("D"));
    QFile::remove(path);
}

// A row that grew to the text of one cell keeps that height when another cell of the row is
// laid out, by typing or by reading the saved document: the layout asked for every unit of it.
void tst_TableCommands::rowGrownByTextKeepsItsHeight()
{
    CTTable *part = insertTable(8, 2, false, 30);
    QVERIFY(part);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    for (char c : QByteArray("that flowa"))
        wp->typeCharacter(c, true);
    const int grown = part->rowHeight(0);
    QVERIFY(grown > part->rowHeightBehaviour(0));
    m_window->documentView()->setActiveBlock(part->cell(0, 1));
    wp->typeCharacter('x', true);
    QCOMPARE(part->rowHeight(0), grown);
    const QList<float> scales = part->yScale();
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("grown.pvd"));
    QVERIFY(m_window->saveDocument(path));
    QVERIFY(m_window->openDocument(path));
    CTTableManager *manager = pageBlock()->textContainer()->paragraphs().last()->tableManager();
    QVERIFY(manager);
    QCOMPARE(manager->part(0)->rowHeight(0), grown);
    QCOMPARE(manager->part(0)->yScale(), scales);
    QFile::remove(path);
}

namespace {

// The identifiers of the document's blocks and of the blocks inside them, table parts and
// cells included; the first one met twice is marked with a "!".
QStringList blockIds(const CTDocument *document)
{
    QStringList ids;
    QList<CTBlock *> blocks = document->allBlocks();
    while (!blocks.isEmpty()) {
        CTBlock *b = blocks.takeFirst();
        const QString id = QString::number(b->id());
        ids << (ids.contains(id) ? id + '!' : id);
        if (b->isTextBlock())
            blocks += static_cast<CTTextBlock *>(b)->children();
    }
    return ids;
}

// What undo must give back of a table: its grid of cells, their sizes and their text.
struct TableState
{
    QList<int> widths;
    QList<int> heights;
    QList<float> scales;
    QList<CTCell *> cells;
    QStringList texts;
    QSize size {0, 0};

    bool operator==(const TableState &) const = default;
};

TableState stateOf(const CTTableManager *manager)
{
    TableState state;
    for (int i = 0; i < manager->partCount(); ++i) {
        const CTTable *part = manager->part(i);
        state.size += QSize(i == 0 ? part->columns() : 0, part->rows());
        for (int c = 0; c < part->columns(); ++c) {
            if (i == 0)
                state.widths << part->columnWidth(c);
        }
        if (i == 0)
            state.scales = part->xScale();
        for (int r = 0; r < part->rows(); ++r) {
            state.heights << part->rowHeight(r);
            for (int c = 0; c < part->columns(); ++c) {
                CTCell *cell = part->cell(r, c);
                state.cells << cell;
                state.texts << (cell ? cell->textContainer()->plainText() : QString());
            }
        }
    }
    return state;
}

QString describe(const TableState &s)
{
    QStringList scales;
    for (const float f : s.scales)
        scales << QString::number(f, 'f', 6);
    QStringList widths;
    for (const int w : s.widths)
        widths << QString::number(w);
    return QStringLiteral("%1x%2 widths %3 scales %4")
            .arg(s.size.width())
            .arg(s.size.height())
            .arg(widths.join(u'/'), scales.join(u'/'));
}

} // namespace

// A table pasted with its text takes identifiers free in the document, so none of its parts or
// cells is taken for another block when the document is read again.
void tst_TableCommands::pastedTableTakesFreeIds()
{
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    for (char c : QByteArray("Before"))
        wp->typeCharacter(c, true);
    CTTable *part = insertTable(3, 2);
    QVERIFY(part);
    for (int i = 0; i < 6; ++i) {
        m_window->documentView()->setActiveBlock(part->cell(i / 3, i % 3));
        wp->typeCharacter(char('a' + i), true);
    }
    m_window->documentView()->setActiveBlock(pageBlock());
    wp->moveTextEnd();
    for (char c : QByteArray("After"))
        wp->typeCharacter(c, true);
    wp->selectAll();
    m_window->slotEditCopy();
    wp->moveTextEnd();
    m_window->slotEditPaste();
    const QStringList ids = blockIds(m_window->document());
    QCOMPARE(ids.filter(QStringLiteral("!")), QStringList());
    QCOMPARE(ids.size(), 2 * (1 + 6) + 1);

    const QString text = pageBlock()->textContainer()->plainText();
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("pasted.pvd"));
    QVERIFY(m_window->saveDocument(path));
    QVERIFY(m_window->openDocument(path));
    QCOMPARE(pageBlock()->textContainer()->plainText(), text);
    QStringList cells;
    for (const Paragraph *p : pageBlock()->textContainer()->paragraphs()) {
        if (const CTTableManager *manager = p->tableManager()) {
            for (int i = 0; i < 6; ++i)
                cells << manager->part(0)->cell(i / 3, i % 3)->textContainer()->plainText();
        }
    }
    QCOMPARE(cells.join(QString()), QStringLiteral("a\rb\rc\rd\re\rf\r").repeated(2));
    QFile::remove(path);
}

void tst_TableCommands::pastedTableOfTwoPartsIntoANewDocument_data()
{
    // Lines typed before the table in the copied document and in the new one before the paste
    // (the copy brings its own along): the new first page takes as many rows as the copied one,
    // or fewer.
    QTest::addColumn<int>("linesCopied");
    QTest::addColumn<int>("linesThere");
    QTest::addColumn<int>("firstPartRows");
    // A tall drop cap in the first cell: laying it out again changes its row's height, and the
    // chain is laid out, which splits the table anew and places the later parts before their
    // own turn to be entered.
    QTest::addColumn<int>("dropCapLines"); // of the first cell, where not 0
    QTest::addColumn<int>("parts");
    QTest::newRow("same split") << 0 << 0 << 17 << 0 << 2;
    QTest::newRow("same split after lines") << 10 << 0 << 13 << 0 << 2;
    QTest::newRow("first page gives rows to the second") << 0 << 10 << 13 << 0 << 2;
    QTest::newRow("first cell grown by a drop cap") << 0 << 0 << 6 << 15 << 3;
}

// A table of two parts copied with its text (Ctrl+B, Ctrl+C) and pasted into a new document of
// six pages: every cell of both parts is laid out with its text, each part on its own page.
void tst_TableCommands::pastedTableOfTwoPartsIntoANewDocument()
{
    QFETCH(int, linesCopied);
    QFETCH(int, linesThere);
    QFETCH(int, firstPartRows);
    QFETCH(int, dropCapLines);
    QFETCH(int, parts);
    const auto typeLines = [this](int count) {
        for (int i = 0; i < count; ++i)
            typeKeys(QStringLiteral("line\r"));
    };
    QVERIFY(m_fixture.newDocument(1, 2));
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    typeLines(linesCopied);
    CTTable *part = insertTable(2, 30);
    QVERIFY(part);
    CTTableManager *table = part->manager();
    QCOMPARE(table->partCount(), 2);
    QStringList texts;
    for (int r = 0; r < 30; ++r) {
        int row = 0;
        CTTable *p = table->partOfRow(r, &row);
        m_window->documentView()->setActiveBlock(p->cell(row, 0));
        if (r == 0 && dropCapLines > 0) {
            dropCap(1, dropCapLines, 2);
            typeKeys(QStringLiteral("b\rsecond\nline\r"));
        }
        const QString text = QStringLiteral("R%1").arg(r + 1);
        for (QChar c : text)
            wp->typeCharacter(c.toLatin1(), true);
        // A drop cap's letters stand apart from the text the cell's lines count.
        texts << (r == 0 && dropCapLines > 0 ? p->cell(row, 0)->textContainer()->plainText()
                                             : text + QLatin1Char('\r'));
    }
    m_window->documentView()->setActiveBlock(pageBlock());
    wp->moveTextEnd();
    typeKeys(QStringLiteral("after"));
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QString(QChar(2)));
    QCoreApplication::sendEvent(m_window->documentView(), &selectAll);
    m_window->slotEditCopy();

    MessageBox::setMessageHook(
            [](const MessageBox::Request &) { return 1; }); // the save prompt: No
    QVERIFY(m_fixture.newDocument(1, 6));
    typeLines(linesThere);
    m_window->slotEditPaste();

    CTTableManager *pasted = nullptr;
    for (const Paragraph *p : pageBlock()->textContainer()->paragraphs()) {
        if (p->tableManager())
            pasted = p->tableManager();
    }
    QVERIFY(pasted);
    QCOMPARE(pasted->partCount(), parts);
    QCOMPARE(pasted->part(0)->rows(), firstPartRows);
    QStringList laidOut;
    for (int i = 0; i < pasted->partCount(); ++i) {
        CTTable *p = pasted->part(i);
        QCOMPARE(p->hostBlock()->page(), m_window->document()->page(i + 1));
        for (int r = 0; r < p->rows(); ++r) {
            CTCell *cell = p->cell(r, 0);
            laidOut << (cell->lines().isEmpty() ? QString()
                                                : cell->textContainer()->plainText().left(
                                                        cell->flowState().charCount));
        }
    }
    // Capitals sized from their capital height take the room of their line count: the pasted
    // first row keeps the height it was copied with and lays its last line nowhere.
    if (QByteArrayView(QTest::currentDataTag()) == "first cell grown by a drop cap")
        QEXPECT_FAIL("", "the pasted row does not grow to its drop capital yet", Continue);
    QCOMPARE(laidOut, texts);
}

void tst_TableCommands::everyPastedTableLaysOutItsCells_data()
{
    // What is typed into the first cell, after a drop cap of that many lines where not 0.
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<int>("dropCapLines");
    QTest::newRow("one line") << QStringLiteral("ab") << 0;
    QTest::newRow("cell grown by a drop cap") << QStringLiteral("b\rsecond\nline") << 15;
}

// Text holding a table pasted after itself, then all of it again: one paste brings two tables,
// and the cells of both are laid out, also when laying out the first one's cells changed its
// height (a drop cap) and so laid out the chain, placing the second, before the second's turn.
void tst_TableCommands::everyPastedTableLaysOutItsCells()
{
    QFETCH(QString, cellText);
    QFETCH(int, dropCapLines);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    typeKeys(QStringLiteral("he"));
    CTTable *part = insertTable(2, 3, true);
    QVERIFY(part);
    m_window->documentView()->setActiveBlock(part->cell(0, 0));
    if (dropCapLines > 0) {
        dropCap(1, dropCapLines, 2);
    }
    typeKeys(cellText);
    for (int paste = 0; paste < 2; ++paste) {
        m_window->documentView()->setActiveBlock(pageBlock());
        wp->selectAll();
        m_window->slotEditCopy();
        wp->moveTextEnd();
        m_window->slotEditPaste();
    }
    // A drop cap's letters stand apart from the text the cell's lines count.
    const QString typed = part->cell(0, 0)->textContainer()->plainText();
    QVERIFY(typed.endsWith(cellText.right(4) + QLatin1Char('\r')));
    QStringList laidOut;
    for (const Paragraph *p : pageBlock()->textContainer()->paragraphs()) {
        const CTTableManager *table = p->tableManager();
        if (!table)
            continue;
        QCOMPARE(table->partCount(), 1);
        const CTCell *cell = table->part(0)->cell(0, 0);
        laidOut << cell->textContainer()->plainText().left(cell->flowState().charCount);
    }
    QCOMPARE(laidOut, QStringList({typed, typed, typed, typed}));
}

void tst_TableCommands::pastedTableLaysOutTheCellsOfAPartMadeAnew_data()
{
    QTest::addColumn<int>("dropCapLines"); // of the first cell, where not 0
    QTest::newRow("two parts") << 0;
    // Laying out the first cell makes its row too tall for the first part's frame: every row
    // of that part goes on to a new part, and the emptied part is dropped under the walk.
    QTest::newRow("two parts, first cell grown by a drop cap") << 15;
}

// All the text, a table of two parts in it, copied and pasted at its end: every cell of every
// part of both tables is laid out, also a cell moved into a part that the layout of an earlier
// cell made.
void tst_TableCommands::pastedTableLaysOutTheCellsOfAPartMadeAnew()
{
    QFETCH(int, dropCapLines);
    QVERIFY(m_fixture.newDocument(1, 5));
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    typeKeys(QStringLiteral("he"));
    CTTable *part = insertTable(2, 27, true);
    QVERIFY(part);
    m_window->documentView()->setActiveBlock(part->cell(0, 0));
    if (dropCapLines > 0)
        dropCap(1, dropCapLines, 2);
    typeKeys(QStringLiteral("bb"));
    m_window->documentView()->setActiveBlock(pageBlock());
    wp->selectAll();
    m_window->slotEditCopy();
    wp->moveTextEnd();
    m_window->slotEditPaste();
    QStringList waiting;
    int tables = 0;
    for (const Paragraph *p : pageBlock()->textContainer()->paragraphs()) {
        const CTTableManager *table = p->tableManager();
        if (!table)
            continue;
        ++tables;
        for (int i = 0; i < table->partCount(); ++i) {
            const CTTable *t = table->part(i);
            for (int r = 0; r < t->rows(); ++r) {
                for (int c = 0; c < t->columns(); ++c) {
                    const CTCell *cell = t->cell(r, c);
                    if (cell->flowState().charCount < cell->textContainer()->plainText().size())
                        waiting << QStringLiteral("table %1 part %2 cell %3,%4")
                                           .arg(tables)
                                           .arg(i)
                                           .arg(r)
                                           .arg(c);
                }
            }
        }
    }
    QCOMPARE(tables, 2);
    QCOMPARE(waiting, QStringList());
}

void tst_TableCommands::undoRestoresTheTableExactly_data()
{
    // Steps: "addRow N" and "addColumn N" answer the count dialog with N; "insertRow I",
    // "deleteColumn I" and the like select row or column I first, without I they act on the
    // selection the previous step left (after adding columns, all rows: Delete Row then
    // deletes the table).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("undos");
    QTest::newRow("column added") << QStringList {"addColumn 1"} << 1;
    QTest::newRow("table deleted after rows and a column added")
            << QStringList {"addRow 2",     "addColumn 1", "deleteRow",
                            "deleteColumn", "insertRow 1", "insertColumn 1"}
            << 3;
    QTest::newRow("columns added, one deleted")
            << QStringList {"addColumn 2", "deleteColumn 1"} << 2;
    QTest::newRow("column inserted, another deleted")
            << QStringList {"insertColumn 1", "deleteColumn 0"} << 2;
    QTest::newRow("rows added, inserted and deleted")
            << QStringList {"addRow 2", "insertRow 1", "deleteRow 2"} << 3;
}

void tst_TableCommands::undoRestoresTheTableExactly()
{
    QFETCH(QStringList, steps);
    QFETCH(int, undos);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    for (char c : QByteArray("before"))
        wp->typeCharacter(c, true);
    wp->typeCharacter(TextChar::paragraphEnd, true);
    CTTable *part = insertTable(3, 4);
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    for (char c : QByteArray("cell"))
        wp->typeCharacter(c, true);

    QList<TableState> states {stateOf(manager)};
    int framesBefore = stack()->frameCount();
    for (const QString &step : steps) {
        const QStringList words = step.split(u' ');
        const QString &op = words.first();
        const int n = words.size() > 1 ? words.at(1).toInt() : -1;
        part = manager->part(0);
        if (op.startsWith(QLatin1String("add"))) {
            run(
                    [this, op] {
                        if (op == QLatin1String("addRow"))
                            m_window->slotAddRow();
                        else
                            m_window->slotAddColumn();
                    },
                    countOf(n));
        } else {
            const bool rows = op.endsWith(QLatin1String("Row"));
            if (n >= 0)
                select(part,
                       rows ? CTCellRange(n, 0, n + 1, part->columns())
                            : CTCellRange(0, n, part->rows(), n + 1));
            if (op == QLatin1String("insertRow"))
                m_window->slotInsertRow();
            else if (op == QLatin1String("insertColumn"))
                m_window->slotInsertColumn();
            else if (op == QLatin1String("deleteRow"))
                m_window->slotDeleteRow();
            else
                m_window->slotDeleteColumn();
        }
        // A step that did nothing (no table left) leaves no frame to undo.
        const int frames = stack()->frameCount();
        if (frames > framesBefore)
            states << stateOf(manager);
        QVERIFY(frames - framesBefore <= 1);
        framesBefore = frames;
    }
    QVERIFY(states.size() > undos);
    for (int i = 0; i < undos; ++i)
        stack()->undo(0);
    const TableState &expected = states.at(states.size() - 1 - undos);
    const TableState now = stateOf(manager);
    QVERIFY2(now == expected, qPrintable(describe(now) + " instead of " + describe(expected)));
    QVERIFY(m_messages.isEmpty());
}

namespace {

// What the user gets back from a file saved now, and the texts of the page and of every cell.
struct SavedState
{
    QStringList texts;
    QStringList lines;
    // Where each part of each table is drawn, which the file does not keep.
    QList<QRect> places;
};

SavedState savedState(CTDocument *document, CTTextBlock *frame)
{
    SavedState state;
    state.texts << frame->textContainer()->plainText();
    for (const Paragraph *p : frame->textContainer()->paragraphs()) {
        const CTTableManager *manager = p->tableManager();
        for (int i = 0; manager && i < manager->partCount(); ++i) {
            const CTTable *part = manager->part(i);
            state.places << part->documentRect();
            for (int r = 0; r < part->rows(); ++r) {
                for (int c = 0; c < part->columns(); ++c)
                    state.texts << part->cell(r, c)->textContainer()->plainText();
            }
        }
    }
    CTXmlWriter writer;
    if (const QStringList *lines = document->writeXml(&writer))
        state.lines = *lines;
    // Whether the table holds the caret or a selection is not kept by undo.
    static const QRegularExpression status(QStringLiteral(" Status=\"[^\"]*\""));
    // Nor the size last measured for a drop cap the paragraph no longer has.
    static const QRegularExpression noDropCap(QStringLiteral(" DropCapData=\"-?\\d+,-?\\d+,0,\""));
    for (QString &line : state.lines) {
        line.replace(status, QString());
        line.replace(noDropCap, QStringLiteral(" DropCapData=\"0,0,0,\""));
    }
    return state;
}

} // namespace

void tst_TableCommands::undoAndRedoGiveBackWhatWasSaved_data()
{
    // Steps: "type" keys, "insertTable C R [fit]" through its dialog, "selectColumn I" and
    // "selectCells T L B R" of the active part, "split R C" through its dialog, "spacing N"
    // and "height N" through Table Properties, "addRow N" and "addColumn N" through the count dialog, "fontSize N"
    // on the text bar, "lineSpacing K [V]" (the kind's index and its value), "dropCap N" (inside,
    // N lines) and "margins T L R B" through their Format dialogs, "backspace N", "lineBreak" for
    // Shift+Return, "key K" for a key sequence ("Shift+End"), "cut" from the Edit menu,
    // "exactHeight N" for Table > Cells... giving the selected rows N units, Exact, "merge" and
    // the other table commands on the selection the previous step left; "undo N" and "redo N" as
    // from the list beside the button; "reopen" for File > Save As and File > Open of that file;
    // "cell R C" puts the caret into that cell of the active table, "text" at the end of the
    // page's text; "replaceAll F R" through Edit > Replace; "unchanged" for the saved state the
    // same as before the last step.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("typed on after Table Properties, undone and redone")
            << QStringList {"type before", "return", "insertTable 3 4", "type cell",
                            "spacing 8",   "type a", "undo 3",          "redo 2"};
    // Delete Row on the added column's selection, all rows, deletes the table.
    QTest::newRow("fitted table grown, deleted, undone")
            << QStringList {"type before", "return",    "insertTable 4 16 fit",
                            "selectAll",   "type cell", "addRow 2",
                            "addColumn 1", "deleteRow", "undo 3"};
    // The fit shares the new height by the rows' scales and makes them exact; undone, the rows
    // get back their own heights, rounded as they were, and follow their text again.
    QTest::newRow("rows of unlike heights fitted through Table Properties, undone and redone")
            << QStringList {"insertTable 2 3",     "fontSize 24", "type f", "return", "type g",
                            "selectCells 0 0 3 2", "height 301",  "undo 1", "redo 1"};
    // Fitting the table to a height below a row's text leaves the row at least its share: the
    // text grows it back at once, as a reopen lays it out.
    QTest::newRow("table fitted through Table Properties below a cell's text, reopened")
            << QStringList {"insertTable 2 3", "fontSize 72", "type f", "height 90",
                            "undo 1",          "redo 1",      "reopen"};
    QTest::newRow("column added to a fitted table, undone and redone")
            << QStringList {"insertTable 4 3 fit", "addColumn 1", "undo 1", "redo 1"};
    QTest::newRow("column inserted into a fitted table, undone and redone") << QStringList {
            "insertTable 4 3 fit", "selectColumn 1", "insertColumn", "undo 1", "redo 1"};
    QTest::newRow("column of a fitted table deleted, undone and redone")
            << QStringList {"insertTable 4 3 fit",
                            "addColumn 1",
                            "selectColumn 1",
                            "deleteColumn",
                            "undo 1",
                            "redo 1",
                            "undo 2",
                            "redo 2"};
    QTest::newRow("cells of a fitted table split, undone and redone")
            << QStringList {"insertTable 2 9 fit", "selectCells 0 0 2 1", "split 1 4", "undo 1",
                            "redo 1"};
    QTest::newRow("cells split into rows and columns, undone and redone")
            << QStringList {"insertTable 3 4", "selectCells 1 1 2 2", "split 2 3", "undo 1",
                            "redo 1"};
    // The new rows and columns go after the cells split; those beside span them.
    QTest::newRow("cell beside a merged column split into rows, undone, redone, reopened")
            << QStringList {"insertTable 3 4", "selectCells 0 0 2 1", "merge",
                            "selectCells 0 1 1 2", "split 2 1",           "undo 1",
                            "redo 1",          "reopen"};
    QTest::newRow("cell below a merged row split into columns, undone, redone, reopened")
            << QStringList {"insertTable 3 3", "selectCells 0 0 1 2", "merge",
                            "selectCells 1 0 2 1", "split 1 3",           "undo 1",
                            "redo 1",          "reopen"};
    QTest::newRow("cells of the last row and column split, undone, redone, reopened")
            << QStringList {"insertTable 3 3", "selectCells 2 1 3 3", "split 2 4",
                            "undo 1",          "redo 1",              "reopen"};
    // The split rows are at least their new heights; undone, the row is exact again and stays
    // shorter than its text.
    QTest::newRow("cell of an exact row shorter than its text split into rows, undone and redone")
            << QStringList {"insertTable 2 3", "fontSize 72",
                            "type f",          "return",
                            "type g",          "selectCells 0 0 1 2",
                            "exactHeight 60",  "selectCells 0 0 1 1",
                            "split 2 1",       "undo 1",
                            "redo 1"};
    // The line moved down by the margin, or a line typed below it, grows its row; spacing after
    // the line keeps the row from shrinking by itself.
    QTest::newRow("top margin of a double-spaced line in a cell undone and redone")
            << QStringList {"insertTable 2 3", "fontSize 72",        "type f", "selectAll",
                            "lineSpacing 2",   "margins 10 20 30 5", "undo 1", "redo 1"};
    QTest::newRow("line typed below a double-spaced line in a cell undone and redone")
            << QStringList {"insertTable 2 3", "fontSize 72", "lineSpacing 2", "type f",
                            "return",          "type g",      "undo 1",        "redo 1"};
    // The cell keeps the height of the line gone below while its spacing or margin reaches
    // there; the row's other cells, laid out anew, must not shrink it.
    QTest::newRow("double-spaced line left alone in a cell, reopened")
            << QStringList {"insertTable 2 3", "fontSize 72", "lineSpacing 2", "type f",
                            "return",          "type g",      "backspace 2",   "reopen"};
    QTest::newRow("line with a bottom margin left alone in a cell, reopened")
            << QStringList {"insertTable 2 3", "fontSize 24", "margins 0 0 0 40", "type f",
                            "return",          "type g",      "backspace 2",      "reopen"};
    // Opened, the row's cells are laid out one by one: one not laid out yet has not measured
    // its text, and must not let an earlier one shrink the row.
    QTest::newRow("double-spaced line left alone in a cell, column inserted before, reopened")
            << QStringList {"insertTable 2 3", "fontSize 72", "lineSpacing 2", "type f",
                            "return",          "type g",      "backspace 2",   "selectColumn 0",
                            "insertColumn",    "reopen"};
    // The drop cap takes the paragraph's only letter, and the row shrinks to what is left;
    // undone, the letter's widely spaced line grows the row again.
    QTest::newRow("inside drop cap of a widely spaced letter in a cell undone and redone")
            << QStringList {"insertTable 2 2", "lineSpacing 3 17", "return", "selectAll",
                            "type b",          "dropCap 4",        "undo 1", "redo 1"};
    // An empty line cut from a cell whose row the spacing below its last line keeps tall, then
    // the rest typed over: undone, the row grows back.
    QTest::newRow("empty line cut from a widely spaced cell, typed over, undone")
            << QStringList {"insertTable 2 2",
                            "return",
                            "lineSpacing 3 44",
                            "return",
                            "type t",
                            "dropCap 4",
                            "key Ctrl+Home",
                            "key Shift+End",
                            "cut",
                            "key Shift+Ctrl+End",
                            "type a",
                            "undo 3",
                            "redo 3"};
    // Backspace leaves the cell as tall as the bottom margin reaches, and a line typed on within
    // that room does not grow it; redo lays the run out anew, the margin below the new line too.
    QTest::newRow("line typed on after a paragraph joined in a cell, undone and redone")
            << QStringList {"insertTable 2 2", "margins 28 12 1 26", "type world",
                            "return",          "backspace 1",        "type econd",
                            "lineBreak",       "type line",          "undo 2",
                            "redo 2"};
    // Joining the paragraph under the table takes the table with it, as BackSpace there does.
    QTest::newRow("paragraph ends replaced around a table, undone and redone") << QStringList {
            "type lineone",    "return",   "type linetwo", "return", "insertTable 3 3",
            "type a",          "cell 1 1", "type b",       "text",   "type linethree",
            "replaceAll ^r x", "undo 1",   "redo 1",       "undo 1", "reopen"};
    // Each paragraph end comes back where it was: the table stays with its paragraph.
    QTest::newRow("paragraph ends replaced by paragraph ends around a table") << QStringList {
            "type lineone",     "return",    "insertTable 3 2", "type a", "text",  "type linetwo",
            "replaceAll ^r ^r", "unchanged", "undo 1",          "redo 1", "reopen"};
}

// Undo and redo bring back the document as it was saved after the step they return to; a saved
// file opened again is the document saved.
void tst_TableCommands::undoAndRedoGiveBackWhatWasSaved()
{
    QFETCH(QStringList, steps);
    stack()->setUndoLevel(99, nullptr);
    // The state after each done count the steps reached.
    QList<std::optional<SavedState>> states(stack()->doneCount() + 1);
    states.last() = savedState(m_window->document(), pageBlock());
    for (const QString &step : steps) {
        const int previous = stack()->doneCount();
        const QStringList words = step.split(u' ');
        const QString &op = words.first();
        const int n = words.value(1).toInt();
        const bool replay = op == QLatin1String("undo") || op == QLatin1String("redo");
        if (op == QLatin1String("type"))
            typeKeys(words.value(1));
        else if (op == QLatin1String("backspace"))
            typeKeys(QString(n, u'\b'));
        else if (op == QLatin1String("reopen")) {
            const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("steps.pvd"));
            QVERIFY(m_window->saveDocument(path));
            const SavedState saved = savedState(m_window->document(), pageBlock());
            QVERIFY(m_window->openDocument(path));
            const SavedState opened = savedState(m_window->document(), pageBlock());
            QCOMPARE(opened.texts, saved.texts);
            QCOMPARE(opened.lines, saved.lines);
            stack()->setUndoLevel(99, nullptr);
            states = QList<std::optional<SavedState>>(stack()->doneCount() + 1);
            states.last() = opened;
            continue;
        } else if (op == QLatin1String("return"))
            typeKeys(QStringLiteral("\r"));
        else if (op == QLatin1String("lineBreak"))
            typeKeys(QStringLiteral("\n"));
        else if (op == QLatin1String("insertTable"))
            QVERIFY(insertTable(n, words.value(2).toInt(), words.value(3) == QLatin1String("fit")));
        else if (op == QLatin1String("selectAll"))
            m_window->slotEditSelectAll();
        else if (op == QLatin1String("cell"))
            m_window->documentView()->setActiveBlock(
                    CTTable::activeTable()->cell(n, words.value(2).toInt()));
        else if (op == QLatin1String("text")) {
            m_window->documentView()->setActiveBlock(pageBlock());
            CTWordProcessor::of(m_window->document())->moveTextEnd();
        } else if (op == QLatin1String("replaceAll"))
            run([this] { m_window->slotEditReplace(); },
                answer<CTFindReplaceDlg>([&words](CTFindReplaceDlg *d) {
                    d->findChildren<QComboBox *>(QStringLiteral("ComboFind"))
                            .at(1)
                            ->setEditText(words.value(1));
                    d->findChild<QComboBox *>(QStringLiteral("ComboReplace"))
                            ->setEditText(words.value(2));
                    for (QPushButton *button : d->findChildren<QPushButton *>()) {
                        if (button->text() == QStringLiteral("Replace All"))
                            button->click();
                    }
                }));
        else if (op == QLatin1String("key")) {
            const QKeyCombination key = QKeySequence::fromString(words.value(1))[0];
            QTest::keyClick(m_window->documentView(), key.key(), key.keyboardModifiers());
        } else if (op == QLatin1String("cut"))
            m_window->slotEditCut();
        else if (op == QLatin1String("selectColumn"))
            select(CTTable::activeTable(),
                   CTCellRange(0, n, CTTable::activeTable()->rows(), n + 1));
        else if (op == QLatin1String("selectCells"))
            select(CTTable::activeTable(),
                   CTCellRange(n, words.value(2).toInt(), words.value(3).toInt(),
                               words.value(4).toInt()));
        else if (op == QLatin1String("merge"))
            m_window->slotMerge();
        else if (op == QLatin1String("split"))
            run([this] { m_window->slotSplit(); }, splitInto(n, words.value(2).toInt()));
        else if (op == QLatin1String("exactHeight"))
            run([this] { m_window->slotCells(); }, answer<CTCellsDlg>([n](CTCellsDlg *d) {
                    d->setRowsChecked(true);
                    d->setRowHeight(n);
                    d->setRowBehaviour(0);
                }));
        else if (op == QLatin1String("spacing"))
            run([this] { m_window->slotProperties(); },
                answer<CTPropertiesDlg>([n](CTPropertiesDlg *d) {
                    d->allowSpacingBox()->setChecked(true);
                    typeInto(d->spacingBox(), n);
                }));
        else if (op == QLatin1String("height"))
            run([this] { m_window->slotProperties(); },
                answer<CTPropertiesDlg>([n](CTPropertiesDlg *d) { typeInto(d->heightBox(), n); }));
        else if (op == QLatin1String("fontSize"))
            m_window->setFontSize(words.value(1));
        else if (op == QLatin1String("lineSpacing"))
            run([this] { m_window->slotFormatParagraph(); },
                answer<CTParagraphDlg>([n, &words](CTParagraphDlg *d) {
                    d->lineSpaceBox()->setCurrentIndex(n);
                    emit d->lineSpaceBox()->activated(n);
                    if (words.size() > 2)
                        typeInto(d->lineSpaceValueBox(), words.value(2).toInt());
                    d->slotOKButton();
                }));
        else if (op == QLatin1String("dropCap"))
            dropCap(2, n, 1);
        else if (op == QLatin1String("margins"))
            run([this] { m_window->slotFormatMargins(); },
                answer<CTMarginsDlg>([&words](CTMarginsDlg *d) {
                    typeInto(d->topBox(), words.value(1).toInt());
                    typeInto(d->leftBox(), words.value(2).toInt());
                    typeInto(d->rightBox(), words.value(3).toInt());
                    typeInto(d->bottomBox(), words.value(4).toInt());
                    d->slotOKButton();
                }));
        else if (op == QLatin1String("addRow"))
            run([this] { m_window->slotAddRow(); }, countOf(n));
        else if (op == QLatin1String("addColumn"))
            run([this] { m_window->slotAddColumn(); }, countOf(n));
        else if (op == QLatin1String("insertRow"))
            m_window->slotInsertRow();
        else if (op == QLatin1String("insertColumn"))
            m_window->slotInsertColumn();
        else if (op == QLatin1String("deleteRow"))
            m_window->slotDeleteRow();
        else if (op == QLatin1String("deleteColumn"))
            m_window->slotDeleteColumn();
        else if (op == QLatin1String("unchanged")) {
            const SavedState now = savedState(m_window->document(), pageBlock());
            QVERIFY(states.size() > 1 && states.at(states.size() - 2));
            QCOMPARE(now.texts, states.at(states.size() - 2)->texts);
            QCOMPARE(now.lines, states.at(states.size() - 2)->lines);
            QCOMPARE(now.places, states.at(states.size() - 2)->places);
            continue;
        } else if (op == QLatin1String("undo"))
            stack()->undo(n - 1);
        else if (op == QLatin1String("redo"))
            stack()->redo(n - 1);
        else
            QFAIL(qPrintable(step));
        const int done = stack()->doneCount();
        const SavedState now = savedState(m_window->document(), pageBlock());
        if (!replay) {
            // A step of several frames leaves the states between them unknown.
            states.resize(done + 1);
            for (int d = previous + 1; d < done; ++d)
                states[d].reset();
            states.last() = now;
            continue;
        }
        QVERIFY2(done < states.size() && states.at(done), qPrintable(step));
        QCOMPARE(now.texts, states.at(done)->texts);
        QCOMPARE(now.lines, states.at(done)->lines);
        QCOMPARE(now.places, states.at(done)->places);
    }
}

// Rows added to the part on page 2, then the page removed: the part goes with it, and undo of
// the removal makes a new one. Every step undone and redone in turn gives back the table it
// had, the saved file included.
void tst_TableCommands::rowsAddedToAFlowedPartUndoneOverRemovedPages()
{
    CTTable *part = tableGrownOnToPage2();
    QVERIFY(part);
    CTTableManager *manager = part->manager();
    CTDocument *document = m_window->document();
    run([this] { m_window->slotAddColumn(); }, countOf(1));
    run([this] { m_window->slotAddRow(); }, countOf(4));
    QCOMPARE(tableFlow(manager), QStringList({"1:17", "2:8"}));
    QCOMPARE(document->removePages(2, 1), 1u);
    const SavedState saved = savedState(document, pageBlock());

    const QList<QStringList> flows {{"1:17", "2:8"}, {"1:17", "2:4"}, {"1:17", "2:4"}};
    for (const QStringList &flow : flows) {
        stack()->undo(0);
        QCOMPARE(tableFlow(manager), flow);
    }
    QCOMPARE(manager->columnCount(), 2);
    stack()->undo(stack()->doneCount() - 1);
    QCOMPARE(tableFlow(manager), QStringList({"1:9"}));
    stack()->redo(stack()->frameCount() - stack()->doneCount() - 1);
    QCOMPARE(tableFlow(manager), QStringList({"1:25!"}));
    QCOMPARE(manager->columnCount(), 3);
    const SavedState redone = savedState(document, pageBlock());
    QCOMPARE(redone.texts, saved.texts);
    QCOMPARE(redone.lines, saved.lines);
}

void tst_TableCommands::fileThroughLineEndToolsOpensAsSaved_data()
{
    QTest::addColumn<bool>("olderForm"); // paragraph ends written as raw carriage returns
    QTest::addColumn<QString>("tools");
    QTest::newRow("line ends settled") << false << "settle";
    QTest::newRow("trailing blanks trimmed") << false << "trim";
    QTest::newRow("whole file CRLF") << false << "crlf";
    QTest::newRow("older file as it was") << true << "";
    QTest::newRow("older file, line ends settled") << true << "settle";
    QTest::newRow("older file, trailing blanks trimmed") << true << "trim";
    QTest::newRow("older file, whole file CRLF") << true << "crlf";
    QTest::newRow("older file, CRLF settled again") << true << "crlf settle";
}

// A saved file that went through a tool that settles line ends or trims the ends of lines
// opens as it was saved, saves the same bytes again and takes typing at the ends of lines.
void tst_TableCommands::fileThroughLineEndToolsOpensAsSaved()
{
    QFETCH(bool, olderForm);
    QFETCH(QString, tools);
    typeKeys(QStringLiteral("hello\rworld\r"));
    CTTable *part = insertTable(2, 2);
    QVERIFY(part);
    m_window->documentView()->setActiveBlock(part->cell(0, 0));
    typeKeys(QStringLiteral("ab\rcd"));
    const QString text = pageBlock()->textContainer()->plainText();
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("settled.pvd"));
    QVERIFY(m_window->saveDocument(path));
    const QByteArray saved = fileBytes(path);

    QByteArray bytes = saved;
    if (olderForm)
        bytes.replace("&#13;", "\r");
    for (const QString &tool : tools.split(u' ', Qt::SkipEmptyParts)) {
        if (tool == QLatin1String("settle"))
            bytes.replace("\r\n", "\n");
        else if (tool == QLatin1String("crlf"))
            bytes.replace("\n", "\r\n");
        else
            bytes = QString::fromLatin1(bytes)
                            .replace(QRegularExpression(QStringLiteral("[ \t\r]+\n")),
                                     QStringLiteral("\n"))
                            .toLatin1();
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QVERIFY(m_window->openDocument(path));
    QCOMPARE(pageBlock()->textContainer()->plainText(), text);
    QVERIFY(m_window->saveDocument(path));
    QCOMPARE(fileBytes(path), saved);
    QFile::remove(path);

    m_window->documentView()->setActiveBlock(pageBlock());
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    pressKey(Qt::Key_End);
    typeKeys(QStringLiteral("x"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_End);
    typeKeys(QStringLiteral("y"));
    QCOMPARE(pageBlock()->textContainer()->plainText(),
             QString(text)
                     .replace(QStringLiteral("hello"), QStringLiteral("hellox"))
                     .replace(QStringLiteral("world"), QStringLiteral("worldy")));
    CTTableManager *manager = nullptr;
    for (const Paragraph *p : pageBlock()->textContainer()->paragraphs()) {
        if (p->tableManager())
            manager = p->tableManager();
    }
    QVERIFY(manager);
    CTCell *cell = manager->part(0)->cell(0, 0);
    m_window->documentView()->setActiveBlock(cell);
    QCOMPARE(wp->caret().block, cell);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_End);
    typeKeys(QStringLiteral("z"));
    QCOMPARE(cell->textContainer()->plainText(), QStringLiteral("ab\rcdz\r"));
}

// A file written when a drop cap over no lines was given no height: its letter shows, one
// line tall, as a new drop cap over no lines does.
void tst_TableCommands::dropCapReadWithoutHeightShowsItsLetter()
{
    typeKeys(QStringLiteral("hello world"));
    dropCap(1, 0, 1);
    const Paragraph *made = pageBlock()->textContainer()->paragraphs().first();
    QCOMPARE(made->dropCapText(), QByteArray("h"));
    const QRect madeCap = made->placedDropCap();
    QVERIFY(madeCap.height() > 1);
    CTDocumentView *view = m_window->documentView();
    // The block as drawn, the caret at the end of its text.
    const auto drawn = [this, view] {
        m_window->documentView()->setActiveBlock(pageBlock());
        pressKey(Qt::Key_End);
        view->slotRepaintViewport();
        view->viewport()->repaint();
        return view->backBuffer().copy(
                pageBlock()->documentRect().translated(view->contentsToViewport(QPoint(0, 0))));
    };
    const QImage before = drawn();
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("dropcap.pvd"));
    QVERIFY(m_window->saveDocument(path));
    QByteArray bytes = fileBytes(path);
    const QByteArray written = QByteArray::number(madeCap.height()) + ','
            + QByteArray::number(madeCap.width()) + ",1,h";
    QVERIFY(bytes.contains(written));
    bytes.replace(written, "0," + QByteArray::number(madeCap.width()) + ",1,h");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QVERIFY(m_window->openDocument(path));
    QFile::remove(path);
    QVERIFY(drawn() == before);
    QCOMPARE(pageBlock()->textContainer()->paragraphs().first()->placedDropCap(), madeCap);
}


QTEST_MAIN(tst_TableCommands)
#include "tst_tablecommands.moc"
