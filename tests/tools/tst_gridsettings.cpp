#include "tools/guides/griddrawing.h"

#include "document/gridsettings.h"

#include "../document/documentfixture.h"
#include "document/blocks/block.h"
#include "document/document.h"
#include "document/page.h"

#include <QPainter>
#include <QTest>

namespace {

const QRgb white = qRgb(255, 255, 255);
const QRgb grey = qRgb(190, 190, 190);

// The rows (or columns) of a 60 x 60 image that hold grey at column (or row) 33, off every line,
// after the grid was drawn over the area (10, 10)-(49, 49).
QList<int> greyLines(CTGridSettings &grid, bool rows)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(white);
    QPainter painter(&image);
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
    void setValuesKeepsLimits_data();
    void setValuesKeepsLimits();
    void snapPoint_data();
    void snapPoint();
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
    CTGridSettings origins = g;
    origins.useMargins = false;
    QTest::newRow("origins shift back, lines before the area are left out")
            << origins << QList<int> {17, 27, 37, 47} << QList<int> {18, 28, 38, 48};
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
    CTGridSettings forRows = grid;
    QCOMPARE(greyLines(forRows, true), rows);
    QCOMPARE(greyLines(grid, false), columns);
}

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

void tst_GridSettings::setValuesKeepsLimits_data()
{
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("every");
    QTest::addColumn<int>("storedSpacing");
    QTest::addColumn<int>("storedOrigin");
    QTest::addColumn<int>("storedEvery");
    QTest::newRow("inside") << 7 << 5 << 3 << 7 << 5 << 3;
    QTest::newRow("spacing 0") << 0 << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("negative spacing") << -4 << 0 << 1 << 1 << 0 << 1;
    QTest::newRow("too large") << 150 << 120 << 100 << 99 << 99 << 99;
}

void tst_GridSettings::setValuesKeepsLimits()
{
    QFETCH(int, spacing);
    QFETCH(int, origin);
    QFETCH(int, every);
    QFETCH(int, storedSpacing);
    QFETCH(int, storedOrigin);
    QFETCH(int, storedEvery);
    CTGridSettings form;
    form.snap = true;
    form.display = true;
    form.useMargins = false;
    form.verticalLines = false;
    form.horizontalSpacing = form.verticalSpacing = spacing;
    form.horizontalOrigin = form.verticalOrigin = origin;
    form.verticalEvery = form.horizontalEvery = every;
    CTGridSettings g;
    g.setValues(form);
    QVERIFY(g.snap && g.display && !g.useMargins && !g.verticalLines);
    QCOMPARE(g.horizontalSpacing, storedSpacing);
    QCOMPARE(g.verticalSpacing, storedSpacing);
    QCOMPARE(g.horizontalOrigin, storedOrigin);
    QCOMPARE(g.verticalOrigin, storedOrigin);
    QCOMPARE(g.verticalEvery, storedEvery);
    QCOMPARE(g.horizontalEvery, storedEvery);
}

void tst_GridSettings::snapPoint_data()
{
    QTest::addColumn<CTGridSettings>("grid");
    QTest::addColumn<QPoint>("offset"); // from the text area's top-left corner
    QTest::addColumn<QPoint>("snapped");
    CTGridSettings g;
    g.snap = true;
    QTest::newRow("up, and a half away from zero") << g << QPoint(9, 5) << QPoint(10, 10);
    QTest::newRow("down") << g << QPoint(4, -1) << QPoint(0, 0);
    QTest::newRow("before the area, away from zero") << g << QPoint(-5, -16) << QPoint(-10, -20);
    CTGridSettings origin = g;
    origin.useMargins = false;
    QTest::newRow("origins: lines at -2 + 10n and -3 + 10n")
            << origin << QPoint(7, 7) << QPoint(8, 7);
    CTGridSettings noRows = g;
    noRows.horizontalEvery = 0;
    QTest::newRow("no horizontal positions: y stays") << noRows << QPoint(9, 4) << QPoint(10, 4);
    CTGridSettings off;
    QTest::newRow("snap off") << off << QPoint(9, 4) << QPoint(9, 4);
}

void tst_GridSettings::snapPoint()
{
    QFETCH(CTGridSettings, grid);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, snapped);
    DocumentEnvironment environment;
    auto doc = newTextDocument(1);
    CTPage *page = doc->page(1);
    const QPoint area = page->blocks().first()->documentRect().topLeft();
    QCOMPARE(grid.snapPoint(area + offset, page), area + snapped);
}

QTEST_MAIN(tst_GridSettings)
#include "tst_gridsettings.moc"
