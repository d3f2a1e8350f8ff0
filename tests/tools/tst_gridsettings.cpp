/*
 * Checks the grid's default settings and the lines that drawGrid paints for various settings. The
 * helper greyLines paints into a small image and turns the pixels back into a list of line
 * positions, which the data rows state as plain numbers. The image is larger than the drawn area,
 * so lines outside that area would show up too. Drawing can change the settings passed in, so the
 * tests take care which copy they hand over.
 */
#include "tools/guides/griddrawing.h"

#include "document/gridsettings.h"

#include <QPainter>
#include <QTest>

namespace {

// Pixels are compared exactly, so a line has to be painted in this very grey, without blending.
const QRgb white = qRgb(255, 255, 255);
const QRgb grey = qRgb(190, 190, 190);

// The rows (or columns) of a 60 x 60 image that hold grey at column (or row) 33, off every line,
// after the grid was drawn over the area (10, 10)-(49, 49).
QList<int> greyLines(CTGridSettings &grid, bool rows)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(white);
    QPainter painter(&image);
    // A wide red pen differs from what the grid draws with, so a pen left behind by drawGrid is
    // noticed.
    const QPen before(Qt::red, 3);
    painter.setPen(before);
    drawGrid(&grid, &painter, QRect(QPoint(10, 10), QPoint(49, 49)));
    if (painter.pen() != before)
        qWarning("the pen was not restored");
    painter.end();
    QList<int> found;
    for (int i = 0; i < 60; ++i) {
        const QRgb p = rows ? image.pixel(33, i) : image.pixel(i, 33);
        if (p == grey)
            found << i;
        else if (p != white)
            found << -i; // a colour that has no place here
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(CTGridSettings)

class tst_GridSettings : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void lines_data();
    void lines();
    void verticalEveryZeroSwitchesLinesOff();
};

void tst_GridSettings::defaults()
{
    const CTGridSettings g;
    QVERIFY(!g.snap);
    QCOMPARE(g.horizontalSpacing, 10);
    QCOMPARE(g.verticalSpacing, 10);
    QVERIFY(g.useMargins);
    QCOMPARE(g.horizontalOrigin, 3);
    QCOMPARE(g.verticalOrigin, 2);
    QVERIFY(!g.display);
    QVERIFY(g.verticalLines);
    QCOMPARE(g.verticalEvery, 1);
    QCOMPARE(g.horizontalEvery, 1);
}

void tst_GridSettings::lines_data()
{
    QTest::addColumn<CTGridSettings>("grid");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("columns");

    CTGridSettings g;
    QTest::newRow("display off") << g << QList<int>() << QList<int>();
    g.display = true;
    QTest::newRow("from the area's corner")
            << g << QList<int> {10, 20, 30, 40} << QList<int> {10, 20, 30, 40};
    // The origins 3 and 2 are subtracted from the corner: rows start at 10 - 3 = 7, which lies
    // before the area, so 17 is the first one seen; columns go from 8 to 18.
    CTGridSettings origins = g;
    origins.useMargins = false;
    QTest::newRow("origins shift back, lines before the area are left out")
            << origins << QList<int> {17, 27, 37, 47} << QList<int> {18, 28, 38, 48};
    // The row step is 2 × 10 = 20, giving 10 and 30, with 50 past the end at 49. The column step
    // is 15: 10, 25, 40.
    CTGridSettings every = g;
    every.horizontalEvery = 2;
    every.verticalSpacing = 15;
    QTest::newRow("every second row, wider columns")
            << every << QList<int> {10, 30} << QList<int> {10, 25, 40};
    CTGridSettings noRows = g;
    noRows.horizontalEvery = 0;
    QTest::newRow("no horizontal lines") << noRows << QList<int>() << QList<int> {10, 20, 30, 40};
    CTGridSettings noColumns = g;
    noColumns.verticalLines = false;
    QTest::newRow("vertical lines off") << noColumns << QList<int> {10, 20, 30, 40} << QList<int>();
    // A spacing of 0 never reaches the end of the area: nothing is drawn instead of hanging.
    CTGridSettings damaged = g;
    damaged.horizontalSpacing = 0;
    damaged.verticalEvery = -1;
    QTest::newRow("damaged steps") << damaged << QList<int>() << QList<int>();
}

void tst_GridSettings::lines()
{
    QFETCH(CTGridSettings, grid);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, columns);
    // The first pass gets its own copy, so a change made while drawing can't affect the pass that
    // looks for columns.
    CTGridSettings forRows = grid;
    QCOMPARE(greyLines(forRows, true), rows);
    QCOMPARE(greyLines(grid, false), columns);
}

// Drawing with verticalEvery at 0 writes verticalLines = false back into the settings, but not
// while display is off. The flag is not restored afterwards: setting verticalEvery to 1 again
// still gives no columns.
void tst_GridSettings::verticalEveryZeroSwitchesLinesOff()
{
    CTGridSettings g;
    g.verticalEvery = 0;
    QCOMPARE(greyLines(g, false), QList<int>());
    QVERIFY(g.verticalLines); // not drawn: nothing changes
    g.display = true;
    QCOMPARE(greyLines(g, false), QList<int>());
    QVERIFY(!g.verticalLines);
    g.verticalEvery = 1;
    QCOMPARE(greyLines(g, false), QList<int>());
}

QTEST_MAIN(tst_GridSettings)
#include "tst_gridsettings.moc"
