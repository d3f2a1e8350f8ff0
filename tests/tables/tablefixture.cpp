/*
 * Builds one table part in a host block for the tests and reads its geometry, its cells and its
 * merged areas back as lists that are easy to compare. The constructor works out the outer
 * rectangle from the cell sizes, so that part and cells agree from the start. The readers go
 * through the methods of the part and expect a valid pointer.
 */
#include "tablefixture.h"

#include <QStringList>

TableFixture::TableFixture(int rows, int columns, int rowHeight, int columnWidth, int space,
                           unsigned flags)
    : host(std::make_unique<CTTextBlock>(0))
{
    // Without space, neighbours overlap by one pixel: 2 columns of 50 give 0 - 2 + 1 + 100 = 99.
    // With a space of 4, which also runs along both outer edges, it is 12 - 2 + 1 + 100 = 111.
    const int width = (columns + 1) * space - columns + 1 + columns * columnWidth;
    const int height = (rows + 1) * space - rows + 1 + rows * rowHeight;
    // Made without a record, as the table manager makes its parts.
    table = new CTTable(host.get(), QRect(5, 0, width, height), rows, columns, rowHeight,
                        columnWidth, false, false, space, flags & ~unsigned(CTTable::RecordUndo));
    // The flags go in again as the caller gave them, so RecordUndo, if among them, applies to
    // later changes but not to the making of the part.
    table->setAutoUpdateFlag(flags, true);
}

QList<int> rowHeights(const CTTable *table)
{
    QList<int> values;
    for (int r = 0; r < table->rows(); ++r)
        values << table->rowHeight(r);
    return values;
}

QList<int> columnWidths(const CTTable *table)
{
    QList<int> values;
    for (int c = 0; c < table->columns(); ++c)
        values << table->columnWidth(c);
    return values;
}

QList<int> rowTops(const CTTable *table)
{
    QList<int> values;
    for (int r = 0; r < table->rows(); ++r)
        values << table->cell(r, 0)->top();
    return values;
}

QList<int> columnLefts(const CTTable *table)
{
    QList<int> values;
    for (int c = 0; c < table->columns(); ++c)
        values << table->cell(0, c)->left();
    return values;
}

QList<CTCell *> gridCells(const CTTable *table)
{
    // The cell at r, c ends up at index r * columns + c: in a part of 3 columns, cell 1,2 is
    // number 5.
    QList<CTCell *> cells;
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c)
            cells << table->cell(r, c);
    }
    return cells;
}

QStringList mergedAreas(const CTTable *table)
{
    QStringList areas;
    QList<CTCellRange> found;
    table->collectMergedAreas(CTCellRange(0, 0, table->rows(), table->columns()), &found);
    for (const CTCellRange &a : found)
        areas << QStringLiteral("%1,%2,%3,%4")
                         .arg(a.topRow())
                         .arg(a.leftColumn())
                         .arg(a.bottomRow())
                         .arg(a.rightColumn());
    return areas;
}

QStringList visibleCells(const CTTable *table)
{
    QStringList cells;
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            if (table->cell(r, c)->isVisible())
                cells << QStringLiteral("%1,%2").arg(r).arg(c);
        }
    }
    return cells;
}
