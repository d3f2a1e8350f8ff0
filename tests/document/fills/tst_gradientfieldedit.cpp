/*
 * Checks how gradients are painted, how the grid of gradient cells keeps itself consistent, and
 * how a field is written to and read from XML. A CTGradientFieldEdit holds up to 4 by 4 Gradient
 * cells, each with a rectangle measured against a square of 180 units whose corner is (200, 50).
 * Some tests render through pixmap or draw and inspect pixels, some compare with stored pictures,
 * and some pass a field through CTXmlWriter and CTOpen. Many expectations rest on the defaults:
 * white to black, Angle 0, Offset 50, Width 70.
 */
#include "document/fills/gradientfieldedit.h"

#include "xmlfixture.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QTest>

namespace {

// qRgb gives full alpha, as do the pixels of an RGB32 image, so these constants can be compared
// with pixel() directly.
const QRgb red = qRgb(255, 0, 0);
const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);

// A field of one cell holding the given value.
CTGradientFieldEdit single(const Gradient &value)
{
    // A new field is a 1 by 1 grid whose cell already exists, so the pointer from cell(0, 0) can
    // be dereferenced without a check.
    CTGradientFieldEdit field;
    *field.cell(0, 0) = value;
    return field;
}

// One channel is enough because the gradients measured with it run from white to black, where red,
// green and blue are equal.
int grey(const QImage &image, int x, int y) { return qGreen(image.pixel(x, y)); }

QSet<QRgb> colours(const QImage &image)
{
    // Gathers the distinct colours, so a test can state that nothing else was painted, not just
    // sample a few points.
    QSet<QRgb> result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            result.insert(image.pixel(x, y));
    return result;
}

// The image a gradient was drawn as before its drawing was made faster, pixel for pixel.
QImage stored(const QString &name)
{
    // QImage comparison also looks at the format, and a PNG may load in another one, so the
    // picture is brought to RGB32 like the images it is compared with. A picture that cannot be
    // loaded gives a null image, and the comparison fails.
    return QImage(QStringLiteral(PARVANE_SOURCE_DIR "/tests/document/fills/gradients/") + name
                  + QStringLiteral(".png"))
            .convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without it, which
// then runs once for each row. Each test builds its own fields and painters, so the tests do not
// depend on their order.
class tst_GradientFieldEdit : public QObject
{
    Q_OBJECT
private slots:
    void defaultField();
    void defaultLinearRunsLightToDark();
    void linearTurnedByNinety();
    void linearWithoutBandHasHardEdge();
    void radialWithoutBandIsEndColour();
    void unknownStyleDrawsNothing();
    void cellTarget_data();
    void cellTarget();
    void cellsOutsideGrid();
    void setGridKeepsInvariant();
    void copyIsDeep();
    void equality_data();
    void equality();
    void drawKeepsPainterState();
    void polygonClipsToInside();
    void writesDefault();
    void roundTrip();
    void readsGrid_data();
    void readsGrid();
    void unsoundCellGetsEvenPlace_data();
    void unsoundCellGetsEvenPlace();
    void drawnPixelsStay_data();
    void drawnPixelsStay();
    void shownPixelsStay();
};

void tst_GradientFieldEdit::defaultField()
{
    const CTGradientFieldEdit field;
    QCOMPARE(field.name(), QStringLiteral("default"));
    QCOMPARE(field.columns(), 1);
    QCOMPARE(field.rows(), 1);
    // The default cell fills the whole square: x from 200 to 379 and y from 50 to 229.
    QCOMPARE(field.cellRect(0, 0), QRect(200, 50, 180, 180));
    // A position outside the grid answers with a null rectangle, and cell() below with a null
    // pointer.
    QCOMPARE(field.cellRect(1, 0), QRect());
    QVERIFY(field.cell(0, 0));
    QCOMPARE(*field.cell(0, 0), Gradient());
    QVERIFY(!field.cell(1, 1));
}

void tst_GradientFieldEdit::defaultLinearRunsLightToDark()
{
    // The band spans about x = -6 to 106, so the pure margins fall outside the image.
    const QImage image = CTGradientFieldEdit().pixmap(100, 50);
    // The strict bounds at both ends show that the edge pixels are already inside the blend: near
    // white but not white here, near black but not black at x = 99.
    QVERIFY2(grey(image, 0, 25) > 220 && grey(image, 0, 25) < 255,
             QByteArray::number(grey(image, 0, 25)));
    QVERIFY2(grey(image, 99, 25) < 35 && grey(image, 99, 25) > 0,
             QByteArray::number(grey(image, 99, 25)));
    // Mid grey lies about the middle; each 4 units wide line covers its neighbours.
    int mid = 0;
    // The limit of 100 ends the search even if the image never gets dark; mid is then 100 and the
    // check below fails.
    while (mid < 100 && grey(image, mid, 25) > 127)
        ++mid;
    QVERIFY2(mid >= 46 && mid <= 54, QByteArray::number(mid));
    for (int x = 1; x < 100; ++x) {
        // Neighbours may be equal, since several pixels can share one line's colour, but the
        // picture must never get lighter to the right.
        QVERIFY(grey(image, x, 25) <= grey(image, x - 1, 25));
        // At angle 0 the lines run straight down, so the top and bottom rows match.
        QCOMPARE(image.pixel(x, 0), image.pixel(x, 49));
    }
}

void tst_GradientFieldEdit::linearTurnedByNinety()
{
    Gradient value;
    value.Angle = 90;
    // The image is turned along with the gradient, 50 by 100, so the blend again runs over 100
    // pixels, now from light at the top to dark at the bottom.
    const QImage image = single(value).pixmap(50, 100);
    QVERIFY(grey(image, 25, 0) > 220);
    QVERIFY(grey(image, 25, 99) < 35);
    for (int y = 1; y < 100; ++y)
        QVERIFY(grey(image, 25, y) <= grey(image, 25, y - 1));
}

void tst_GradientFieldEdit::linearWithoutBandHasHardEdge()
{
    Gradient value;
    value.Width = 0;
    const QImage image = single(value).pixmap(100, 50);
    // With no band there is nothing to blend, so only the two end colours may appear. Offset 50
    // puts the edge near x = 50, and the samples at 40 and 60 keep clear of its exact pixel.
    QCOMPARE(colours(image), QSet<QRgb>({white, black}));
    QCOMPARE(image.pixel(40, 25), white);
    QCOMPARE(image.pixel(60, 25), black);
}

void tst_GradientFieldEdit::radialWithoutBandIsEndColour()
{
    Gradient value;
    value.Style = 1;
    value.Width = 0;
    // The start colour is made red so that a trace of it would stand out; the end colour stays the
    // default black.
    value.Color_1 = QColor(red);
    const QImage image = single(value).pixmap(60, 40);
    // Searching the whole image catches even a single pixel of the start colour, for example at
    // the centre, which the samples below do not touch.
    QVERIFY(!colours(image).contains(red));
    QCOMPARE(image.pixel(30, 10), black);
    QCOMPARE(image.pixel(10, 20), black);
    QCOMPARE(image.pixel(0, 0), black);
    QCOMPARE(image.pixel(59, 39), black);
}

void tst_GradientFieldEdit::unknownStyleDrawsNothing()
{
    Gradient value;
    // Styles 0, 1 and 2 are drawn elsewhere in these tests; 3 is the first value past them. The
    // white that is left is the ground pixmap starts from.
    value.Style = 3;
    QCOMPARE(colours(single(value).pixmap(30, 20)), QSet<QRgb>({white}));
}

void tst_GradientFieldEdit::cellTarget_data()
{
    QTest::addColumn<QRect>("cellRect");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // The size comes out 2 larger than the scaled one: the full square on an area of 100 by 50
    // gives 102 by 52.
    QTest::newRow("whole square") << QRect(200, 50, 180, 180) << QRect(0, 0, 100, 50)
                                  << QRect(0, 0, 102, 52);
    // The cell starts 90 of 180 units into the square, so its left edge is 10 + 100 / 2 = 60 and
    // its top 20 + 50 / 2 = 45. Half the area is 50 by 25, and with the extra 2 that makes 52 by
    // 27.
    QTest::newRow("lower right quarter")
            << QRect(290, 140, 90, 90) << QRect(10, 20, 100, 50) << QRect(60, 45, 52, 27);
    // A null QRect has left and top 0, right and bottom -1. At a scale of 1 the corner lands at 0
    // - 200 and 0 - 50, and the zero size still gets its extra 2.
    QTest::newRow("null rectangle") << QRect() << QRect(0, 0, 180, 180) << QRect(-200, -50, 2, 2);
}

void tst_GradientFieldEdit::cellTarget()
{
    QFETCH(QRect, cellRect);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    CTGradientFieldEdit field;
    // Both calls take edges, not sizes, and QRect::right() is left + width - 1. Passing left +
    // width instead would make each rectangle one unit too large.
    field.setCellRect(cellRect.left(), cellRect.top(), cellRect.right(), cellRect.bottom(), 0, 0);
    QCOMPARE(field.cellTarget(area.left(), area.top(), area.right(), area.bottom(), 0, 0),
             expected);
}

void tst_GradientFieldEdit::cellsOutsideGrid()
{
    CTGradientFieldEdit field;
    // Indices run from 0 to 3 at most, so 4 and -1 are refused in either direction, both for
    // looking up and for creating.
    QVERIFY(!field.cell(4, 0));
    QVERIFY(!field.cell(0, -1));
    QVERIFY(!field.createCell(0, 4));
    QVERIFY(!field.createCell(-1, 0));
    // Setting a rectangle outside the grid is accepted without effect.
    field.setCellRect(1, 2, 3, 4, 4, 4);
    QCOMPARE(field.cellRect(4, 4), QRect());

    // The angle is changed first to show that createCell on an occupied position yields a cell
    // with default values and not the earlier one.
    field.cell(0, 0)->Angle = 45;
    Gradient *created = field.createCell(0, 0);
    QCOMPARE(created, field.cell(0, 0));
    QCOMPARE(*created, Gradient());
}

void tst_GradientFieldEdit::setGridKeepsInvariant()
{
    CTGradientFieldEdit field;
    // Counts are clamped to 1..4, so 9 columns become 4 and 0 rows become 1. Every position inside
    // the new grid has a cell and the row beyond it has none; code that walks columns() and rows()
    // relies on this.
    field.setGrid(9, 0);
    QCOMPARE(field.columns(), 4);
    QCOMPARE(field.rows(), 1);
    for (int i = 0; i < 4; ++i)
        QVERIFY(field.cell(i, 0));
    QVERIFY(!field.cell(0, 1));
}

void tst_GradientFieldEdit::copyIsDeep()
{
    CTGradientFieldEdit field;
    field.setGrid(2, 1);
    field.cell(1, 0)->Style = 2;
    // The arguments are edges, so 290 to 379 and 50 to 229 make the right half of the square, 90
    // by 180.
    field.setCellRect(290, 50, 379, 229, 1, 0);
    CTGradientFieldEdit copy(field);
    QCOMPARE(copy, field);
    // Equal values are not enough: cells are reached by pointer, and a shared one would let a
    // change in the copy show up in the source, which the next two lines rule out.
    QVERIFY(copy.cell(1, 0) != field.cell(1, 0));
    copy.cell(1, 0)->Style = 1;
    QCOMPARE(field.cell(1, 0)->Style, 2);
    CTGradientFieldEdit assigned;
    assigned = field;
    QCOMPARE(assigned, field);
}

void tst_GradientFieldEdit::equality_data()
{
    QTest::addColumn<CTGradientFieldEdit>("other");
    QTest::addColumn<bool>("equal");
    // Builds a default field, applies one change and returns it by value, so each row differs from
    // the reference in a single respect.
    const auto changed = [](auto change) {
        CTGradientFieldEdit field;
        change(field);
        return field;
    };
    QTest::newRow("same") << CTGradientFieldEdit() << true;
    QTest::newRow("name") << changed([](CTGradientFieldEdit &f) { f.setName("sky"); }) << false;
    QTest::newRow("rows") << changed([](CTGradientFieldEdit &f) { f.setGrid(1, 2); }) << false;
    // The default right edge is 379; 378 makes the rectangle one unit narrower, the smallest
    // difference that can be set.
    QTest::newRow("cell rectangle")
            << changed([](CTGradientFieldEdit &f) { f.setCellRect(200, 50, 378, 229, 0, 0); })
            << false;
    QTest::newRow("cell offset") << changed([](CTGradientFieldEdit &f) {
        f.cell(0, 0)->Offset = 3;
    }) << false;
    QTest::newRow("cell point") << changed([](CTGradientFieldEdit &f) {
        f.cell(0, 0)->Point = QPoint(50, 51);
    }) << false;
    // Cells and rectangles outside the grid take no part.
    QTest::newRow("outside grid") << changed([](CTGradientFieldEdit &f) {
        f.setCellRect(0, 0, 9, 9, 3, 3);
    }) << true;
}

void tst_GradientFieldEdit::equality()
{
    QFETCH(CTGradientFieldEdit, other);
    QFETCH(bool, equal);
    // Both operators are tested, since each must agree with the other on every row.
    QCOMPARE(CTGradientFieldEdit() == other, equal);
    QCOMPARE(CTGradientFieldEdit() != other, !equal);
}

void tst_GradientFieldEdit::drawKeepsPainterState()
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    const QTransform matrix = QTransform::fromTranslate(3, 4);
    const QPen pen(Qt::darkCyan, 3);
    const QBrush brush(Qt::NoBrush);
    // A transform, pen and brush unlike the painter's defaults are set, so that a draw that reset
    // them instead of restoring them would be noticed.
    painter.setWorldTransform(matrix);
    painter.setPen(pen);
    painter.setBrush(brush);
    Gradient value;
    value.Angle = 30;
    value.draw(&painter, QRect(10, 10, 20, 30), true);
    QCOMPARE(painter.worldTransform(), matrix);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    // The clip is the one thing that draw leaves behind when its last argument is true; callers
    // that go on painting must expect it.
    QVERIFY(painter.hasClipping());
    // clipBoundingRect answers in logical coordinates, so the translation has to go before the
    // clip can be compared with the target.
    painter.resetTransform();
    QCOMPARE(painter.clipBoundingRect().toRect(), QRect(10, 10, 20, 30));
    painter.end();
    // The target was drawn in device coordinates, whatever the transform was.
    QCOMPARE(image.pixel(9, 20), qRgb(0, 255, 0));
    // Had the translation by 3 been applied, the target would start at x = 13 and this pixel would
    // still be green.
    QVERIFY(image.pixel(10, 20) != qRgb(0, 255, 0));
}

void tst_GradientFieldEdit::polygonClipsToInside()
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    Gradient value;
    // With both ends red, each pixel the gradient paints is red, wherever it lies in the blend.
    value.Color_2 = value.Color_1 = QColor(red);
    single(value).fillPolygon(&painter, QPolygon({QPoint(10, 10), QPoint(50, 10), QPoint(10, 50)}));
    // Unlike draw with clipping, fillPolygon leaves the painter without a clip.
    QVERIFY(!painter.hasClipping());
    painter.end();
    QCOMPARE(image.pixel(15, 15), red);
    // The point lies inside the triangle's bounding box but beyond its slanted side, where x + y
    // is more than 60, so only a clip to the polygon itself keeps it green.
    QCOMPARE(image.pixel(45, 45), qRgb(0, 255, 0));
}

void tst_GradientFieldEdit::writesDefault()
{
    // Rect is written as left, top, width and height, although setCellRect takes edges. The
    // comparison covers the text as a whole, so attribute order and spacing count too.
    QCOMPARE(writtenLines(CTGradientFieldEdit()),
             QStringList({"<GradientField ColumnField=\"1\" RowField=\"1\" NameField=\"default\">",
                          "\t<Gradient Rect=\"200,50,180,180\" Color_1=\"255,255,255\" "
                          "Color_2=\"0,0,0\" Angle=\"0\" Offset=\"50\" Style=\"0\" Width=\"70\" "
                          "Point=\"50,50\" />",
                          "</GradientField>"}));
}

void tst_GradientFieldEdit::roundTrip()
{
    CTGradientFieldEdit field;
    field.setName("Evening sky");
    // Unequal counts, and values that depend on i and j in different ways, make a swap of columns
    // and rows show up as a difference.
    field.setGrid(2, 3);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            field.setCellRect(200 + 90 * i, 50 + 60 * j, 289 + 90 * i, 109 + 60 * j, i, j);
            Gradient *c = field.cell(i, j);
            c->Angle = 10 * i + j;
            c->Style = j;
            c->Offset = 20 + i;
            c->Width = 40 + j;
            c->Point = QPoint(i, j);
            // The values stay inside the ranges the reader accepts, such as Point between 0 and
            // 100; otherwise reading would adjust them and the fields would differ.
            c->Color_1 = QColor(i, j, 7);
        }
    }
    CTXmlWriter writer;
    field.writeXml(&writer);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    CTGradientFieldEdit read;
    read.readXml(&reader);
    QCOMPARE(read, field);
    // For i = 1 and j = 2 the edges are 290, 170, 379 and 229, which is 90 by 60.
    QCOMPARE(read.cellRect(1, 2), QRect(290, 170, 90, 60));
}

namespace {

// A "Gradient" child telling its place in the file by its angle.
TestElement cellElement(int angle)
{
    return {"Gradient",
            {{"Rect", "200,50,90,90"},
             {"Color_1", "1,2,3"},
             {"Color_2", "4,5,6"},
             {"Angle", QString::number(angle)},
             {"Offset", "50"},
             {"Style", "1"},
             {"Width", "70"},
             {"Point", "10,20"}},
            {}};
}

} // namespace

void tst_GradientFieldEdit::readsGrid_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("childCount");
    QTest::addColumn<QSize>("grid");
    // The angle read at each position, column by column; 0 is a default cell.
    QTest::addColumn<QList<int>>("angles");
    QTest::newRow("2 x 2") << "2"
                           << "2" << 4 << QSize(2, 2) << QList<int> {1, 2, 3, 4};
    // Counts outside 1..4 are clamped; cells beyond the grid are passed over.
    QTest::newRow("no rows") << "1"
                             << "0" << 2 << QSize(1, 1) << QList<int> {1};
    QTest::newRow("negative columns") << "-3"
                                      << "2" << 3 << QSize(1, 2) << QList<int> {1, 2};
    QTest::newRow("not numbers") << "x"
                                 << "" << 1 << QSize(1, 1) << QList<int> {1};
    // Of the 20 children the first 16 fill the clamped 4 by 4 grid, so the expected angles end at
    // 16.
    QList<int> sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.append(i);
    QTest::newRow("too many") << "9"
                              << "5" << 20 << QSize(4, 4) << sixteen;
    // Positions no child reaches get default cells.
    QTest::newRow("too few children") << "2"
                                      << "2" << 1 << QSize(2, 2) << QList<int> {1, 0, 0, 0};
}

void tst_GradientFieldEdit::readsGrid()
{
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    QFETCH(int, childCount);
    QFETCH(QSize, grid);
    QFETCH(QList<int>, angles);
    TestElement element {"GradientField",
                         {{"ColumnField", columns}, {"RowField", rows}, {"NameField", "n"}},
                         {}};
    for (int c = 1; c <= childCount; ++c)
        element.children.append(cellElement(c));
    CTOpen reader;
    putElement(reader, element);
    // Remembered to show that readXml returns the reader to the field's own element after going
    // through the children, so a caller can carry on from there.
    const CTParserTreeItem *fieldItem = reader.current();
    CTGradientFieldEdit field;
    field.readXml(&reader);
    QCOMPARE(reader.current(), fieldItem);
    QCOMPARE(QSize(field.columns(), field.rows()), grid);
    // Columns are the outer loop because children fill the grid column by column: in a 2 by 2 grid
    // the second child is cell (0, 1). A missing cell is recorded as -1, which no row expects.
    QList<int> read;
    for (int i = 0; i < field.columns(); ++i)
        for (int j = 0; j < field.rows(); ++j)
            read.append(field.cell(i, j) ? field.cell(i, j)->Angle : -1);
    QCOMPARE(read, angles);
    const Gradient *first = field.cell(0, 0);
    QCOMPARE(first->Color_1, QColor(1, 2, 3));
    QCOMPARE(first->Color_2, QColor(4, 5, 6));
    QCOMPARE(first->Style, 1);
    QCOMPARE(first->Point, QPoint(10, 20));
    QCOMPARE(field.cellRect(0, 0), QRect(200, 50, 90, 90));
}

void tst_GradientFieldEdit::unsoundCellGetsEvenPlace_data()
{
    QTest::addColumn<QString>("rect");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QRect>("expectedRect");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<QPoint>("expectedPoint");
    // In a grid of 2 by 1 the even share of column 1 is the right half of the square. It replaces
    // a rectangle that is refused, while the other attributes are treated on their own.
    const QRect even(290, 50, 90, 180);
    QTest::newRow("sound") << "300,60,50,70"
                           << "70"
                           << "10,20" << QRect(300, 60, 50, 70) << 70 << QPoint(10, 20);
    // Sizes that would overflow or leave the square, and bands that would be drawn for ever.
    QTest::newRow("huge rect") << "0,0,2000000000,5"
                               << "70"
                               << "10,20" << even << 70 << QPoint(10, 20);
    // 300 + 81 is 381, past the square's end at 200 + 180 = 380.
    QTest::newRow("past the square") << "300,60,81,70"
                                     << "70"
                                     << "10,20" << even << 70 << QPoint(10, 20);
    QTest::newRow("empty rect") << "300,60,0,70"
                                << "70"
                                << "10,20" << even << 70 << QPoint(10, 20);
    // Here the rectangle is sound and yet gives way to the even one: the expected value shows that
    // an excessive band also costs the cell its place, besides being cut to 100.
    QTest::newRow("huge band") << "300,60,50,70"
                               << "2000000000"
                               << "10,20" << even << 100 << QPoint(10, 20);
    // Each coordinate is brought into 0..100 by itself: -5 becomes 0 and 500 becomes 100. The
    // rectangle again falls back to the even one.
    QTest::newRow("negative point") << "300,60,50,70"
                                    << "70"
                                    << "-5,500" << even << 70 << QPoint(0, 100);
}

// A field no editor makes, read from a document, is drawn in bounds and in a bounded time.
void tst_GradientFieldEdit::unsoundCellGetsEvenPlace()
{
    QFETCH(QString, rect);
    QFETCH(QString, width);
    QFETCH(QString, point);
    QFETCH(QRect, expectedRect);
    QFETCH(int, expectedWidth);
    QFETCH(QPoint, expectedPoint);
    // A sound first child takes column 0, so the one under test lands in column 1.
    TestElement cell = cellElement(1);
    TestElement last {"Gradient",
                      {{"Rect", rect},
                       {"Color_1", "1,2,3"},
                       {"Color_2", "4,5,6"},
                       {"Angle", "0"},
                       {"Offset", "50"},
                       {"Style", "0"},
                       {"Width", width},
                       {"Point", point}},
                      {}};
    TestElement element {"GradientField",
                         {{"ColumnField", "2"}, {"RowField", "1"}, {"NameField", "n"}},
                         {cell, last}};
    CTOpen reader;
    putElement(reader, element);
    CTGradientFieldEdit field;
    field.readXml(&reader);
    QCOMPARE(field.cellRect(1, 0), expectedRect);
    QCOMPARE(field.cell(1, 0)->Width, expectedWidth);
    QCOMPARE(field.cell(1, 0)->Point, expectedPoint);
    // Drawing the field that was read is part of the check: the call has to return at all, and
    // with an image.
    QVERIFY(!field.pixmap(120, 80).isNull());
}

void tst_GradientFieldEdit::drawnPixelsStay_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<bool>("clip");
    QTest::addColumn<QRect>("painterClip"); // empty: none
    // Each row name is also the file name of the stored picture, so a row cannot be renamed or
    // added without its PNG.
    QTest::newRow("linear-plain") << 0 << 0 << 70 << 50 << QPoint(50, 50) << QRect(3, 4, 50, 30)
                                  << true << QRect();
    QTest::newRow("linear-narrow-band")
            << 0 << 0 << 8 << 20 << QPoint(30, 70) << QRect(0, 0, 64, 20) << false << QRect();
    QTest::newRow("linear-turned-45")
            << 0 << 45 << 70 << 50 << QPoint(50, 50) << QRect(5, 5, 40, 50) << true << QRect();
    // The target starts at x = -6 and so reaches over the left edge of the picture.
    QTest::newRow("linear-turned-290-off-centre")
            << 0 << 290 << 90 << 35 << QPoint(10, 90) << QRect(-6, 2, 70, 25) << true << QRect();
    // The painter's own clip covers only part of the target, and draw is told not to set one.
    QTest::newRow("linear-turned-back") << 0 << -200 << 100 << 100 << QPoint(0, 0)
                                        << QRect(10, 0, 30, 60) << false << QRect(15, 5, 30, 30);
    QTest::newRow("linear-one-pixel")
            << 0 << 230 << 70 << 50 << QPoint(50, 50) << QRect(20, 20, 1, 1) << true << QRect();
    QTest::newRow("linear-thin-and-tall")
            << 0 << 80 << 60 << 70 << QPoint(50, 50) << QRect(30, 0, 3, 64) << true << QRect();
    QTest::newRow("radial") << 1 << 0 << 70 << 40 << QPoint(30, 60) << QRect(2, 2, 60, 40) << true
                            << QRect();
    QTest::newRow("square-turned")
            << 2 << 30 << 80 << 50 << QPoint(50, 50) << QRect(4, 4, 50, 50) << false << QRect();
}

// Drawn on a picture of its own, through a painter that may have a clip of its own.
void tst_GradientFieldEdit::drawnPixelsStay()
{
    QFETCH(int, style);
    QFETCH(int, angle);
    QFETCH(int, width);
    QFETCH(int, offset);
    QFETCH(QPoint, point);
    QFETCH(QRect, target);
    QFETCH(bool, clip);
    QFETCH(QRect, painterClip);
    Gradient value;
    value.Style = style;
    value.Angle = angle;
    value.Width = width;
    value.Offset = offset;
    value.Point = point;
    value.Color_1 = QColor(250, 210, 20);
    value.Color_2 = QColor(20, 40, 160);
    QImage image(64, 64, QImage::Format_RGB32);
    // The grey ground differs from both gradient colours, so pixels painted outside the target
    // show up in the comparison as well.
    image.fill(qRgb(90, 90, 90));
    QPainter painter(&image);
    if (!painterClip.isEmpty())
        painter.setClipRect(painterClip);
    value.draw(&painter, target, clip);
    painter.end();
    QCOMPARE(image, stored(QString::fromLatin1(QTest::currentDataTag())));
}

// Only the pixels that will be seen are asked for: those must be what the whole image holds.
void tst_GradientFieldEdit::shownPixelsStay()
{
    Gradient value;
    value.Angle = 290;
    value.Color_1 = QColor(255, 2, 255);
    value.Color_2 = QColor(0, 251, 241);
    const CTGradientFieldEdit field = single(value);
    const QImage whole = stored(QStringLiteral("field-whole"));
    QRegion shown(QRect(3, 40, 20, 9));
    shown += QRegion(QPolygon({QPoint(10, 5), QPoint(28, 12), QPoint(20, 30)}), Qt::OddEvenFill);
    // The size is taken from the stored picture, so that both images share the same coordinates.
    // Pixels outside the region are not compared, because nothing is promised about them.
    const QImage part = field.pixmap(whole.width(), whole.height(), &shown);
    // Iterating a QRegion yields rectangles that do not overlap; for the triangle they are many
    // thin ones, which tests its slanted edges row by row.
    for (const QRect &r : shown) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                QCOMPARE(part.pixel(x, y), whole.pixel(x, y));
        }
    }
}

QTEST_MAIN(tst_GradientFieldEdit)
#include "tst_gradientfieldedit.moc"
