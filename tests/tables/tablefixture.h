#ifndef PARVANE_TESTS_TABLEFIXTURE_H
#define PARVANE_TESTS_TABLEFIXTURE_H

#include "tables/table.h"

#include <QList>

#include <memory>

// A host text block holding one table part of equal rows and columns, created as Insert Table
// creates its parts: the rectangle just as wide as the columns need.
struct TableFixture
{
    TableFixture(int rows, int columns, int rowHeight = 40, int columnWidth = 50, int space = 0,
                 unsigned flags = 0x1FF);
    std::unique_ptr<CTTextBlock> host;
    CTTable *table = nullptr;
};

QList<int> rowHeights(const CTTable *table);
QList<int> columnWidths(const CTTable *table);
// Tops of the cells of column 0 and lefts of the cells of row 0.
QList<int> rowTops(const CTTable *table);
QList<int> columnLefts(const CTTable *table);
// Every cell of the part, row by row.
QList<CTCell *> gridCells(const CTTable *table);
// The part's merged areas as "top,left,bottom,right" texts, row by row.
QStringList mergedAreas(const CTTable *table);
// The visible cells of the part, as "row,column".
QStringList visibleCells(const CTTable *table);

#endif
