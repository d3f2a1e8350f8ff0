// Writes the seed corpus of the chart target: copied object blocks holding charts of every
// kind, and damaged forms of them.
// cmake --build <build> --target write_chart_seeds && <build>/fuzz/write_chart_seeds
#include "charts/chartobject.h"
#include "charts/chartwizardresult.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "geometry/shape.h"

#include "../common/seedtext.h"

#include <QGuiApplication>

static void put(const char *name, const QString &text)
{
    writeSeed(QStringLiteral(PARVANE_CORPUS_DIR), name, text);
}

// The element lines of a 300 x 200 block holding a chart of the rows.
static QString chartBlock(CTPage *page, int type, int subtype, const QList<QStringList> &rows)
{
    CTObjectBlock block(std::make_unique<CTShape>(QPoint(10, 10), QPoint(309, 209), true), page, 0);
    ChartWizardResult wizard;
    wizard.type = type;
    wizard.subtype = subtype;
    // The first row sets the number of columns, so there must be at least one row, and none longer
    // than the first.
    wizard.grid = ChartDataTexts(int(rows.size()), int(rows[0].size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            wizard.grid.setCellText(r, c, rows[r][c]);
    block.insertChart(CTChartObject::fromWizard(&block, wizard).release(), true);
    return seedBlockText(block);
}

int main(int argc, char **argv)
{
    // Blocks hold pixmaps, which Qt allows only while a QGuiApplication exists, so it is made
    // before the document and outlives it.
    QGuiApplication app(argc, argv);
    CTDocument document;
    // The same settings as pasteObjectBlock gives the target's document, so a seed comes from the
    // kind of page it is later pasted onto.
    document.initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 1);
    CTPage *page = document.page(1);
    const QList<QStringList> data {{"1", "2", "3"}, {"-4", "5.5", "0"}, {"7", "-1", "2"}};
    const QString bars = chartBlock(page, 1, 4, data);
    put("bars-3d.txt", bars);
    put("bars-flat.txt", chartBlock(page, 1, 1, data));
    put("stacked-pyramids.txt", chartBlock(page, 2, 5, data));
    put("full-stacks.txt", chartBlock(page, 1, 6, data));
    put("rows-behind.txt", chartBlock(page, 2, 7, data));
    // The count changes alone: the rest of the text still describes the 3 x 3 chart, so the two
    // disagree.
    put("huge-row.txt", seedWith(bars, "row", "2000000000"));
    put("negative-col.txt", seedWith(bars, "col", "-3"));
    // Nine values, as many as the 3 x 3 data has, so the list keeps its length and only its second
    // value is no number.
    put("nan-value.txt", seedWith(bars, "matrix", "1,nan,3,4,5,6,7,8,9"));
    put("unknown-subtype.txt", seedWith(seedWith(bars, "subtype", "12"), "type", "-1"));
    put("zero-factors.txt", seedWith(seedWith(bars, "Width", "0"), "Depth", "-5"));
    put("wild-format.txt", seedWith(bars, "Struct", "-7,900,5,9,1,300,-2,1,0,0,0,1,77,6"));
    // Each whole line that mentions Gradient is dropped; bars itself stays untouched, as split
    // made a new list.
    QStringList noFills = bars.split(u'\n');
    noFills.removeIf([](const QString &line) { return line.contains(QLatin1String("Gradient")); });
    put("no-fills.txt", noFills.join(u'\n'));
    return 0;
}
