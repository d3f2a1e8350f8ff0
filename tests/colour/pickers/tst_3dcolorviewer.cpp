/*
 * Tests the colour cube page of the colour dialog through real mouse events. CubeDialog opens the
 * dialog on that page, the tests drag an axis handle, click the brightness strip or click a face,
 * and then compare the dialog's spin values and colour with numbers worked out from the cube's
 * geometry. The three axes start at (140, 160); red runs to the lower right, green to the lower
 * left and blue straight up. Other tests compare whole pictures or single pixels to check the
 * drawing itself.
 */
#include "colour/pickers/3dcolorviewer.h"
#include "colour/pickers/colordialog.h"

#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// A drag needs a move event that reports the left button as held, and QTest::mouseMove() has no
// parameter for that. So the event is built by hand: NoButton because a move is caused by no
// button, LeftButton as the state during the move.
void moveWithButton(QWidget *widget, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    moveWithButton(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// The dialog shown on the cube page.
struct CubeDialog
{
    CubeDialog(int model, const QColor &color) : dialog(model, color, nullptr, false, false)
    {
        // The page is chosen before show(), so the cube page is the first one on screen.
        dialog.tabs()->setCurrentIndex(1);
        dialog.show();
    }
    CT3DColorViewer *cube() const { return dialog.cubeViewer(); }
    CTColorDialog dialog;
};

} // namespace

class tst_3DColorViewer : public QObject
{
    Q_OBJECT
private slots:
    void points_data();
    void points();
    void dragHandle_data();
    void dragHandle();
    void brightness_data();
    void brightness();
    void marksToggle();
    void facePick();
    void cmyCube();
};

void tst_3DColorViewer::points_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QPoint>("red");
    QTest::addColumn<QPoint>("green");
    QTest::addColumn<QPoint>("blue");

    const QPoint o(140, 160);
    QTest::newRow("red") << 0 << QColor(255, 0, 0) << QPoint(254, 217) << o << o;
    QTest::newRow("white") << 0 << QColor(255, 255, 255) << QPoint(254, 217) << QPoint(25, 217)
                           << QPoint(140, 33);
    // In CMY the axes carry cyan, magenta and yellow: white is the origin.
    QTest::newRow("cmy white") << 1 << QColor(255, 255, 255) << o << o << o;
    // The red axis spans 114 pixels across and 57 down, so 128 of 255 gives 140 + 57 = 197 and 160
    // + 28 = 188. Blue rises half a pixel per step: 160 - 128 / 2 = 96.
    QTest::newRow("grey") << 0 << QColor(128, 128, 128) << QPoint(197, 188) << QPoint(82, 188)
                          << QPoint(140, 96);
}

void tst_3DColorViewer::points()
{
    QFETCH(int, model);
    QFETCH(QColor, color);
    QFETCH(QPoint, red);
    QFETCH(QPoint, green);
    QFETCH(QPoint, blue);

    CubeDialog d(model, color);
    QCOMPARE(d.cube()->redPoint(), red);
    QCOMPARE(d.cube()->greenPoint(), green);
    QCOMPARE(d.cube()->bluePoint(), blue);
}

void tst_3DColorViewer::dragHandle_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("black");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("spin");
    QTest::addColumn<int>("value");

    const QColor grey(128, 128, 128);
    // 57 * 255 / 114 = 127.5
    QTest::newRow("red to 197") << 0 << grey << 0 << QPoint(197, 188) << QPoint(197, 200) << 0
                                << 127;
    // A pointer past the end of the red axis, x = 254, is ignored and the value stays 128. This
    // differs from the blue row below, where the excess is cut to 255.
    QTest::newRow("red beyond") << 0 << grey << 0 << QPoint(197, 188) << QPoint(300, 200) << 0
                                << 128;
    // (160 - 32) * 2 = 256 is held at 255.
    QTest::newRow("blue to 32") << 0 << grey << 0 << QPoint(140, 96) << QPoint(140, 32) << 2 << 255;
    // Green counts leftwards from the origin: (140 - 26) * 255 / 114 = 255. The changed y plays no
    // part.
    QTest::newRow("green to 26") << 0 << grey << 0 << QPoint(82, 188) << QPoint(26, 190) << 1
                                 << 255;
    // Black 40 per cent is 102 of 255: the value 51 less 102 shows as 0.
    QTest::newRow("cmyk red") << 3 << QColor(0, 255, 255) << 40 << QPoint(254, 217)
                              << QPoint(163, 217) << 0 << 0;
}

void tst_3DColorViewer::dragHandle()
{
    QFETCH(int, model);
    QFETCH(QColor, color);
    QFETCH(int, black);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, spin);
    QFETCH(int, value);

    CubeDialog d(model, color);
    // The opening colour is pure cyan without black, so the black part has to be entered before
    // the drag.
    if (model == 3)
        d.dialog.spinBox(3)->setValue(black);
    drag(d.cube(), from, to);
    QCOMPARE(d.dialog.spinValue(spin), value);
    // Whatever the drag did, the dialog's colour must match its four spin values.
    QCOMPARE(d.dialog.color,
             d.dialog.valuesToColor(d.dialog.spinValue(0), d.dialog.spinValue(1),
                                    d.dialog.spinValue(2), d.dialog.spinValue(3)));
}

void tst_3DColorViewer::brightness_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("marker");
    QTest::addColumn<QColor>("result");

    // The marker counts down from full brightness: 255 - 55 = 200 becomes the largest channel, and
    // in the next row 255 - 155 = 100. The other channels keep their ratio to it.
    QTest::newRow("grey rgb") << 0 << QColor(128, 128, 128) << 55 << QColor(200, 200, 200);
    QTest::newRow("red darker") << 0 << QColor(255, 0, 0) << 155 << QColor(100, 0, 0);
    QTest::newRow("grey hsb") << 2 << QColor(128, 128, 128) << 55 << QColor(200, 200, 200);
    // In CMY the marker sets the cyan, magenta and yellow amount.
    QTest::newRow("grey cmy") << 1 << QColor(128, 128, 128) << 55 << QColor(55, 55, 55);
}

void tst_3DColorViewer::brightness()
{
    QFETCH(int, model);
    QFETCH(QColor, color);
    QFETCH(int, marker);
    QFETCH(QColor, result);

    CubeDialog d(model, color);
    // Left of the marker slider, which covers the strip's last columns.
    QTest::mouseClick(d.cube(), Qt::LeftButton, {}, QPoint(268, 25 + marker));
    QCOMPARE(d.cube()->brightnessSlider()->value(), marker);
    QCOMPARE(d.dialog.color, result);
    // The strip keeps the hue: its top row is the full-brightness colour.
    const QColor top = d.cube()->picture().pixelColor(268, 25);
    // A grey must keep a grey top row and red a coloured one; the exact top colour is not
    // compared.
    QCOMPARE(top.red() == top.green(), result.red() == result.green());
}

void tst_3DColorViewer::marksToggle()
{
    CubeDialog d(0, QColor(200, 100, 50));
    // copy() holds its own pixels, so later drawing in the viewer cannot change the picture kept
    // for comparison.
    const QImage before = d.cube()->picture().copy();
    // Toggling the same marks twice has to restore each pixel, which lets a handle move without
    // redrawing the cube.
    d.cube()->toggleMarks(d.cube()->redPoint());
    QVERIFY(d.cube()->picture() != before);
    d.cube()->toggleMarks(d.cube()->redPoint());
    QCOMPARE(d.cube()->picture(), before);

    // Moving a handle by its spin box leaves one set of marks, as a fresh drawing has.
    d.dialog.spinBox(0)->setValue(120);
    const QImage moved = d.cube()->picture().copy();
    d.cube()->redraw();
    QCOMPARE(d.cube()->picture(), moved);
}

void tst_3DColorViewer::facePick()
{
    CubeDialog d(2, QColor(10, 20, 30));
    // On the face without red, between the green and the blue axis.
    const QPoint at(100, 120);
    // Read before the click, so that marks drawn at the new handle positions cannot get into the
    // sample.
    const QColor pixel = d.cube()->picture().pixelColor(at);
    QCOMPARE(pixel.red(), 0);
    QTest::mouseClick(d.cube(), Qt::LeftButton, {}, at);
    int values[4] = {0, 0, 0, 0};
    // Green from the distance to the blue axis: 40 * sqrt 5 = 89.4.
    colorToValues(2, QColor(0, 89, pixel.blue()), values, -1);
    QCOMPARE(d.dialog.spinValue(0), values[0]);
    QCOMPARE(d.dialog.spinValue(1), values[1]);
    QCOMPARE(d.dialog.spinValue(2), values[2]);
}

void tst_3DColorViewer::cmyCube()
{
    CubeDialog rgb(0, QColor(0, 0, 0));
    CubeDialog cmy(1, QColor(255, 255, 255));
    // The CMY cube is the RGB one inverted; the handles all stand at the origin in both.
    for (const QPoint at : {QPoint(100, 120), QPoint(180, 120), QPoint(140, 230)}) {
        // The three points lie on the three different faces and away from the origin, where the
        // marks are drawn.
        const QColor a = rgb.cube()->picture().pixelColor(at);
        const QColor b = cmy.cube()->picture().pixelColor(at);
        QCOMPARE(b, QColor(255 - a.red(), 255 - a.green(), 255 - a.blue()));
    }
}

QTEST_MAIN(tst_3DColorViewer)
#include "tst_3dcolorviewer.moc"
