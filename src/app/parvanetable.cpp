// The Table menu's commands and the table tools of the Object Bar.

#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "geometry/shape.h"
#include "tables/dialogs/cellsdlg.h"
#include "tables/dialogs/countdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/dialogs/propertiesdlg.h"
#include "tables/dialogs/splitdlg.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/model/textcontainer.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

// Ties the Table menu and the table tools of the Object Bar to the table part being edited. One
// set of command ids keys the menu items, the tools and the table of status bits, so a new status
// word sets menu and tools by the same rule. The tools are made when the status asks for them and
// deleted when it falls to zero, not kept hidden. The command slots find the active part, and a
// cell selection where one is needed, take values from a dialog and hand the change to the part's
// manager. Insert Table starts from a text block instead and makes a new manager.
enum TableCommand {
    tableInsertRow = 13020,
    tableInsertColumn = 13030,
    tableAddRow = 13040,
    tableAddColumn = 13050,
    tableDeleteTable = 13060,
    tableDeleteRow = 13070,
    tableDeleteColumn = 13080,
    tableCells = 13090,
    tableAutoFit = 13100,
    tableMerge = 13110,
    tableSplit = 13120,
    tableProperties = 13150,
};

// The status bit that brings the table tools into the Object Bar.
constexpr int tableToolsBit = 0x200000;
constexpr int tableButtonSize = 20;
// The coordinates in tableToolPicture are fixed numbers laid out for this size, so the two have to
// change together.
constexpr int tablePictureSize = 16;

// A Table menu item (and its tool) is enabled when the status word has all of its bits.
struct TableItemBits
{
    int id;
    int bits;
};

// Tested as (status & bits) == bits, not as nonzero. Cells needs 0x300: a status of 0x100 leaves
// 0x100, which differs, and the item stays disabled; 0x300 enables it.
constexpr TableItemBits tableItemBits[] = {
        {tableInsertRow, 0x2},     {tableInsertColumn, 0x4},
        {tableAddRow, 0x8},        {tableAddColumn, 0x10},
        {tableDeleteTable, 0x20},  {tableDeleteRow, 0x40},
        {tableDeleteColumn, 0x80}, {tableCells, 0x100 | 0x200},
        {tableAutoFit, 0x100000},  {tableMerge, 0x8000},
        {tableSplit, 0x20000},     {tableProperties, 0x1000 | 0x2000 | 0x4000},
};

struct TableTool
{
    int id;
    // Null marks an unused place in a run; both loops of initTableToolBar skip such an entry, so
    // its id of 0 never reaches the bar.
    const char *label;
    const char *slot;
};

// The four runs of tools, each after a separator of its own.
const TableTool tableToolRuns[4][3] = {
        {{tableInsertRow, "Insert Row", SLOT(slotInsertRow())},
         {tableInsertColumn, "Insert Column", SLOT(slotInsertColumn())},
         {0, nullptr, nullptr}},
        {{tableAddRow, "Add Row", SLOT(slotAddRow())},
         {tableAddColumn, "Add Column", SLOT(slotAddColumn())},
         {0, nullptr, nullptr}},
        {{tableDeleteTable, "Delete Table", SLOT(slotDeleteTable())},
         {tableDeleteRow, "Delete Row", SLOT(slotDeleteRow())},
         {tableDeleteColumn, "Delete Column", SLOT(slotDeleteColumn())}},
        {{tableMerge, "Merge Cells", SLOT(slotMerge())},
         {tableSplit, "Split Cells", SLOT(slotSplit())},
         {0, nullptr, nullptr}},
};

// A 3 x 3 grid with the rows, columns or cells a tool acts on marked in its colour: blue
// inserts, green adds, red deletes.
QPixmap tableToolPicture(int id)
{
    QPixmap picture(tablePictureSize, tablePictureSize);
    // A new pixmap holds undefined pixels until it is filled, and the margin around the grid is
    // not painted later.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QRect grid(1, 2, 14, 12); // lines at x 1, 5, 10, 14 and y 2, 6, 10, 13 (inclusive)
    const int xs[] = {1, 5, 10, 14};
    const int ys[] = {2, 6, 10, 13};
    const QColor insert(0, 90, 200);
    const QColor add(0, 140, 40);
    const QColor remove(200, 20, 20);
    // A QRect made from two corner points includes both, so a band reaches onto the grid lines at
    // its edges. The order white, band, lines lets the black lines cover those edges.
    const auto band = [&p](int x1, int y1, int x2, int y2, const QColor &colour) {
        p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
    };
    p.fillRect(grid, Qt::white);
    switch (id) {
    case tableInsertRow:
        band(xs[0], ys[1], xs[3], ys[2], insert);
        break;
    case tableInsertColumn:
        band(xs[1], ys[0], xs[2], ys[3], insert);
        break;
    case tableAddRow:
        band(xs[0], ys[2], xs[3], ys[3], add);
        break;
    case tableAddColumn:
        band(xs[2], ys[0], xs[3], ys[3], add);
        break;
    case tableDeleteRow:
        band(xs[0], ys[1], xs[3], ys[2], remove);
        break;
    case tableDeleteColumn:
        band(xs[1], ys[0], xs[2], ys[3], remove);
        break;
    case tableMerge:
    case tableSplit:
        band(xs[0], ys[1], xs[3], ys[2], QColor(255, 230, 120));
        break;
    default:
        break;
    }
    // Width 0 gives a cosmetic pen, one pixel wide whatever the scale.
    p.setPen(QPen(Qt::black, 0));
    for (int y : ys) {
        // A merged row shows no inner borders; a split one shows a dashed divider.
        p.drawLine(xs[0], y, xs[3], y);
    }
    for (int x : xs) {
        // The middle row is left open for these two: the lines at x 5 and 10 run from y 2 to 6 and
        // from 10 to 13, while the outer ones at x 1 and 14 are closed between 6 and 10 as well.
        if (id == tableMerge || id == tableSplit) {
            p.drawLine(x, ys[0], x, ys[1]);
            p.drawLine(x, ys[2], x, ys[3]);
            if (x == xs[0] || x == xs[3])
                p.drawLine(x, ys[1], x, ys[2]);
        } else {
            p.drawLine(x, ys[0], x, ys[3]);
        }
    }
    if (id == tableSplit) {
        // Drawn after the solid lines, at x 8, in the middle of the open row.
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.drawLine(8, ys[1], 8, ys[2]);
    }
    if (id == tableDeleteTable) {
        p.setPen(QPen(remove, 2));
        p.drawLine(3, 4, 12, 12);
        p.drawLine(12, 4, 3, 12);
    }
    return picture;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Status and tools

void CTParvane::slotTableStatusChanged(int status)
{
    // 1.
    for (const TableItemBits &item : tableItemBits) {
        if (QAction *action = findMenuAction(m_tableMenu, item.id))
            action->setEnabled((status & item.bits) == item.bits);
    }
    // 2.
    const CTTable *part = CTTable::activeTable();
    // The check mark follows the active part and not the status word; with no active part it is
    // cleared.
    if (QAction *autoFit = findMenuAction(m_tableMenu, tableAutoFit))
        autoFit->setChecked(part && part->autoFit() != 0);
    // 3.
    if (status == 0 && m_document) {
        // The tools are gone after this, so there is nothing left to enable. Only a zero status
        // removes them: a nonzero one without tableToolsBit leaves them in place. Without a
        // document a zero status goes on to the last step, which disables whatever tools are
        // there.
        initTableToolBar(false);
        return;
    }
    // 4.
    if (status & tableToolsBit)
        initTableToolBar(true);
    // 5.
    if (!m_objectBar)
        return;
    // Has to follow the filling above, since newly made buttons do not yet reflect the status. An
    // id without a tool, such as Cells or Properties, is passed over.
    for (const TableItemBits &item : tableItemBits) {
        if (QWidget *tool = m_objectBar->findWidget(item.id))
            tool->setEnabled((status & item.bits) == item.bits);
    }
}

// With fill false the tools are taken out. With fill true they are put in, and if they are already
// there they are first taken out, so a repeated call rebuilds them rather than doubling them.
void CTParvane::initTableToolBar(bool fill)
{
    // Without an Object Bar the call does nothing, even when asked to fill.
    if (!m_objectBar)
        return;
    CTDockBar *bar = getObjectBar(false, false);
    // A part activated again while its tools are shown gets them once.
    const bool shown = bar->findWidget(tableToolRuns[0][0].id) != nullptr;
    // Insert Row stands for the whole set here, because the four runs go in and come out together.
    if (!fill || shown) {
        for (const auto &run : tableToolRuns) {
            // The separator went in with the run's first tool. It is deleted with the tools:
            // a bar that keeps hidden separators grows with every visit to a table.
            const int first = bar->indexOf(run[0].id);
            // The separator is found through the run's first tool, so it has to go before that
            // tool does. An index of 0 has nothing in front of it, and the separator test keeps a
            // neighbouring widget from being removed by mistake.
            if (first > 0 && bar->items().at(first - 1).separator)
                bar->removeWidgetAt(first - 1, true);
            for (const TableTool &tool : run) {
                if (tool.label)
                    bar->removeWidget(tool.id, true);
            }
        }
    }
    if (fill) {
        for (const auto &run : tableToolRuns) {
            bar->addSeparator();
            for (const TableTool &tool : run) {
                if (!tool.label)
                    continue;
                // The button is a child of the bar's content widget, while its slot is one of this
                // window's.
                auto *button = new CTDockToolButton(tableToolPicture(tool.id),
                                                    QString::fromLatin1(tool.label), this,
                                                    tool.slot, bar->contentWidget());
                button->setFixedSize(tableButtonSize, tableButtonSize);
                // The id given here is what findWidget, indexOf and removeWidget use later to
                // reach the tool.
                bar->addWidget(button, tableButtonSize, tableButtonSize, tool.id);
            }
        }
    }
    updateObjectBar();
}

// ---------------------------------------------------------------------------------------------
// Insert Table

CTTextBlock *CTParvane::tableInsertionBlock() const
{
    CTTextBlock *block = activeTextBlock();
    if (!block)
        return nullptr;
    // Only an unrotated rectangle takes a table, and a block that is itself a table or a table
    // cell is turned down. The angle is compared exactly, so 0.1 is already refused.
    const CTGShape *outline = block->outline();
    const bool fits = outline && outline->isRectShape() && outline->angle() == 0.0
            && block->kind() != CTDocObject::KindTable
            && block->kind() != CTDocObject::KindTableCell && block->wrapState() != -2;
    return fits ? block : nullptr;
}

void CTParvane::slotInsertTable()
{
    // 1.
    CTTextBlock *block = tableInsertionBlock();
    // Checked before the dialog opens, so the user is not asked for sizes that could not be used.
    if (!block)
        return;
    // 2.
    CTInsertDlg dialog(this);
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    // 3. The paragraph at the caret holds the new table; nothing does when it was refused.
    auto manager = std::make_unique<CTTableManager>();
    // On success release() ends this function's ownership and the manager lives on with the table.
    // On refusal the unique_ptr still owns it and deletes it on return.
    if (manager->createTable(block, dialog.rows(), dialog.columns(), dialog.rowHeight(),
                             dialog.columnWidth(), dialog.exactRows(), dialog.fitToWindow(), 0))
        manager.release();
}

// ---------------------------------------------------------------------------------------------
// Commands on the active table part

namespace {

// The active table part when it has a manager to act through.
CTTable *managedActiveTable()
{
    CTTable *part = CTTable::activeTable();
    return part && part->manager() ? part : nullptr;
}

// The same, for the commands that act on selected cells.
CTTable *tableWithSelection()
{
    CTTable *part = managedActiveTable();
    return part && !part->selection().isEmpty() ? part : nullptr;
}

using TableSpanOp = bool (CTTableManager::*)(CTTable *, int, int);

// Insert and Delete over the selected rows or columns of the active part.
void onSelectedRows(TableSpanOp op)
{
    // The operation takes a first row and a number of rows: with three rows selected from row 2 it
    // gets (2, 3). Insert therefore asks for as many rows as are selected.
    if (CTTable *part = tableWithSelection())
        (part->manager()->*op)(part, part->selection().topRow(), part->selection().rowCount());
}

// The column counterpart, with the same order of arguments: first column, then count.
void onSelectedColumns(TableSpanOp op)
{
    if (CTTable *part = tableWithSelection())
        (part->manager()->*op)(part, part->selection().leftColumn(),
                               part->selection().columnCount());
}

// Add Row and Add Column: as many as the Count dialog says; nothing when it is cancelled.
void addToTable(QWidget *parent, bool (CTTableManager::*op)(CTTable *, int))
{
    // Looked up before the dialog, so that Add without a usable part shows nothing.
    CTTable *part = managedActiveTable();
    if (!part)
        return;
    CTCountDlg dialog(parent);
    dialog.setCount(1);
    if (MessageBox::exec(&dialog) == QDialog::Accepted)
        (part->manager()->*op)(part, dialog.count());
}

// Merging keeps the text of the range's first cell only: true when another one holds some.
bool mergeDropsText(const CTTable *part, const CTCellRange &range)
{
    // Bottom row and right column lie one past the range. For rows 0 to 2 and columns 0 to 2 the
    // cells examined are (0,1), (1,0) and (1,1); the first cell is skipped because its text
    // survives.
    for (int r = range.topRow(); r < range.bottomRow(); ++r) {
        for (int c = range.leftColumn(); c < range.rightColumn(); ++c) {
            if (r == range.topRow() && c == range.leftColumn())
                continue;
            const CTCell *cell = part->cell(r, c);
            const CTTextContainer *text = cell ? cell->textContainer() : nullptr;
            // Spaces and line breaks alone do not count as text, and neither does a missing cell
            // or text container.
            if (text && !text->plainText().trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

} // namespace

void CTParvane::slotInsertRow() { onSelectedRows(&CTTableManager::insertRows); }

void CTParvane::slotInsertColumn() { onSelectedColumns(&CTTableManager::insertColumns); }

void CTParvane::slotAddRow() { addToTable(this, &CTTableManager::addRows); }

void CTParvane::slotAddColumn() { addToTable(this, &CTTableManager::addColumns); }

void CTParvane::slotDeleteTable()
{
    // No cell selection is needed here, unlike for the row and column deletions.
    if (CTTable *part = managedActiveTable())
        part->manager()->deleteTable();
}

void CTParvane::slotDeleteRow() { onSelectedRows(&CTTableManager::deleteRows); }

void CTParvane::slotDeleteColumn() { onSelectedColumns(&CTTableManager::deleteColumns); }

void CTParvane::slotMerge()
{
    CTTable *part = tableWithSelection();
    if (!part)
        return;
    // The question is put only when text would be lost; otherwise the merge goes ahead at once.
    if (mergeDropsText(part, part->selection())) {
        MessageBox::Request request;
        request.icon = MessageBox::Icon::Warning;
        request.parent = this;
        request.caption = QStringLiteral("Merge Cells");
        request.text = QStringLiteral("The merged cell keeps only the text of the first cell.\n"
                                      "The text of the other cells will be lost.");
        request.buttons = {QStringLiteral("Merge"), QStringLiteral("Cancel")};
        // Buttons are numbered from 0 in the order of the list above, so default and escape both
        // mean Cancel. Only an answer of 0, Merge, goes on.
        request.defaultButton = 1;
        request.escapeButton = 1;
        if (MessageBox::ask(request) != 0)
            return;
    }
    part->manager()->mergeCells(part, part->selection());
}

void CTParvane::slotAutoFit()
{
    CTTable *part = managedActiveTable();
    if (!part)
        return;
    part->manager()->setAutoFit(part->autoFit() == 0);
    // Read back from the part rather than assumed, so the menu shows what the part holds after the
    // call.
    if (QAction *autoFit = findMenuAction(m_tableMenu, tableAutoFit))
        autoFit->setChecked(part->autoFit() != 0);
}

void CTParvane::slotSplit()
{
    CTTable *part = tableWithSelection();
    if (!part)
        return;
    // A copy taken before the dialog runs, so the counts offered and the cells split belong to the
    // same range.
    const CTCellRange range = part->selection();
    CTSplitDlg dialog(this);
    // The dialog starts with the selection's own shape: two rows by three columns opens as 2 and
    // 3.
    dialog.setRows(range.rowCount());
    dialog.setColumns(range.columnCount());
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    if (!part->manager()->splitCells(part, range, dialog.rows(), dialog.columns()))
        MessageBox::warning(this, QStringLiteral("Warning"),
                            QStringLiteral("It is impossible to split cells.\nIncorrect value of "
                                           "rows and columns"));
}

// Shows the sizes of the selection in the Cells dialog and applies only those whose box is ticked
// when it is confirmed.
void CTParvane::slotCells()
{
    CTTable *part = tableWithSelection();
    if (!part)
        return;
    const CTCellRange range = part->selection();
    const int r0 = range.topRow();
    // One past the last selected row, as c1 is for columns. Rows 1 and 2 give r0 = 1 and r1 = 3,
    // hence r1 - r0 = 2 rows.
    const int r1 = range.bottomRow();
    const int c0 = range.leftColumn();
    const int c1 = range.rightColumn();
    // 1.
    const int width = part->columnsWidth(c0, c0 + 1, true, true);
    // Height, width and behaviour shown are those of the first row and column, even when the
    // others differ; the two flags worked out next tell whether they stand for the whole range.
    const int height = part->rowsHeight(r0, r0 + 1, true, true);
    const int behaviour = part->rowHeightBehaviour(r0);
    // 2.
    bool rowsSame = true;
    // Neighbours are compared until the first difference. With r0 = 1 and r1 = 4 the pairs are 1-2
    // and 2-3; a single row has no pair and counts as uniform.
    for (int r = r0; r + 1 < r1 && rowsSame; ++r) {
        rowsSame = part->rowHeight(r) == part->rowHeight(r + 1)
                && part->rowHeightBehaviour(r) == part->rowHeightBehaviour(r + 1);
    }
    bool columnsSame = true;
    for (int c = c0; c + 1 < c1 && columnsSame; ++c)
        columnsSame = part->columnWidth(c) == part->columnWidth(c + 1);
    // 3.
    CTCellsDlg dialog(this);
    // Mixed sizes open with the box off, so confirming without ticking it does not level them to
    // the first one's size.
    dialog.setColumnsChecked(columnsSame);
    dialog.setRowsChecked(rowsSame);
    dialog.setColumnWidth(width);
    dialog.setRowHeight(height);
    dialog.setRowBehaviour(behaviour);
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    // 4.
    const bool rows = dialog.rowsChecked();
    const bool columns = dialog.columnsChecked();
    // One entry for each selected row: three rows at height 40 give {40, 40, 40}. An unticked box
    // gives an empty list, and a null pointer is passed in its place.
    const QList<int> heights(rows ? r1 - r0 : 0, dialog.rowHeight());
    const QList<int> behaviours(rows ? r1 - r0 : 0, dialog.rowBehaviour());
    const QList<int> widths(columns ? c1 - c0 : 0, dialog.columnWidth());
    // The pointers refer to local lists, which end with this function.
    part->manager()->setCellsProperties(part, columns ? &widths : nullptr,
                                        rows ? &heights : nullptr, rows ? &behaviours : nullptr,
                                        range);
}

void CTParvane::slotProperties()
{
    CTTable *part = managedActiveTable();
    if (!part)
        return;
    // 1.
    CTCellRange range = part->selection();
    // This range replaces an empty selection both in measuring and in the final call, so the sizes
    // shown and the sizes set concern the same cells.
    if (range.isEmpty())
        range = CTCellRange(-1, -1, -1, -1);
    // 2.
    CTPropertiesDlg dialog(this);
    // The second argument is true only while auto fit is off.
    dialog.setWidth(part->columnsWidth(range.leftColumn(), range.rightColumn(), true, true),
                    part->autoFit() == 0);
    dialog.setHeight(part->rowsHeight(range.topRow(), range.bottomRow(), true, true));
    dialog.setSpacing(part->space());
    // 3.
    if (MessageBox::exec(&dialog) == QDialog::Accepted)
        part->manager()->setTableProperties(part, dialog.width(), dialog.height(), dialog.spacing(),
                                            range);
}

// Cell borders and shading are not offered.
void CTParvane::slotBorders() { }
void CTParvane::slotShading() { }
