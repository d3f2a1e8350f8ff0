/*
 * Checks the field page of the colour dialog, where one component sits on a vertical strip and the
 * other two span a square field. FieldDialog opens the dialog on that page; the tests then press
 * in the field or on the strip, or set a spin box, and compare spins, slider, dialog colour and
 * pixels. The field covers 20 to 275 both ways in page coordinates, with its values counted up
 * from the bottom, while the strip's slider has its minimum at the top and so holds the maximum
 * less the value.
 */
#include "colour/pickers/colordialog.h"
#include "colour/pickers/hsbviewdlg.h"

#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// The dialog shown on the field page.
struct FieldDialog
{
    FieldDialog(int model, const QColor &color) : dialog(model, color, nullptr, false, false)
    {
        dialog.tabs()->setCurrentIndex(2);
        dialog.show();
    }
    CTHSBviewDlg *field() const { return dialog.fieldViewer(); }
    // The field pixel at field coordinates (x, y), y counted up from the bottom edge.
    QColor fieldPixel(int x, int y) const { return field()->picture().pixelColor(20 + x, 275 - y); }
    CTColorDialog dialog;
};

} // namespace

class tst_HSBviewDlg : public QObject
{
    Q_OBJECT
private slots:
    void startsOnComponent1();
    void fieldPress_data();
    void fieldPress();
    void stripPress_data();
    void stripPress();
    void fieldPixels_data();
    void fieldPixels();
    void refreshKeepsOtherChannels();
    void crossToggles();
    void modelSwitchLeavesHue();
};

void tst_HSBviewDlg::startsOnComponent1()
{
    FieldDialog d(0, QColor(10, 20, 30));
    QCOMPARE(d.field()->component(), 1);
    QVERIFY(d.field()->radioButton(1)->isChecked());
    // The slider's top stands for the largest value.
    QCOMPARE(d.field()->slider()->value(), 255 - 20);
    d.dialog.spinBox(1)->setValue(200);
    QCOMPARE(d.field()->slider()->value(), 55);
}

void tst_HSBviewDlg::fieldPress_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("component");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QList<int>>("spins");

    // The point (70, 195) is 70 - 20 = 50 across and 275 - 195 = 80 up. With green on the strip,
    // blue takes 50 and red takes 80, and green keeps its 20. With red on the strip, green takes
    // 50 and blue takes 80.
    QTest::newRow("rgb green") << 0 << 1 << QPoint(70, 195) << QList<int> {80, 20, 50};
    QTest::newRow("rgb red") << 0 << 0 << QPoint(70, 195) << QList<int> {10, 50, 80};
    QTest::newRow("hsb hue") << 2 << 0 << QPoint(275, 20) << QList<int> {-1, 255, 255};
    // Hue from the x offset on the 0-359 scale: 255 * 359 / 255.
    QTest::newRow("hsb brightness") << 2 << 2 << QPoint(275, 20) << QList<int> {359, 255, -1};
}

void tst_HSBviewDlg::fieldPress()
{
    QFETCH(int, model);
    QFETCH(int, component);
    QFETCH(QPoint, at);
    QFETCH(QList<int>, spins);

    FieldDialog d(model, QColor(10, 20, 30));
    QTest::mouseClick(d.field()->radioButton(component), Qt::LeftButton);
    QCOMPARE(d.field()->component(), component);
    QTest::mouseClick(d.field(), Qt::LeftButton, {}, at);
    for (int i = 0; i < 3; ++i) {
        // An expected value of -1 means that the component is not compared. The hsb rows use it
        // for the one on the strip, which the press does not set.
        if (spins.at(i) >= 0)
            QCOMPARE(d.dialog.spinValue(i), spins.at(i));
    }
    QVERIFY(d.field()->crossShown());
    QCOMPARE(d.dialog.color,
             d.dialog.valuesToColor(d.dialog.spinValue(0), d.dialog.spinValue(1),
                                    d.dialog.spinValue(2), 0));
}

// The offset from the strip's top at y 20 gives the slider value, scaled to the component's
// maximum, and the spin box gets the maximum less that. For green, 147 - 20 = 127 on the slider
// and 255 - 127 = 128 in the spin box.
void tst_HSBviewDlg::stripPress_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("component");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("spin");

    // 359 * 127 / 255 = 178.8; the hue is the maximum less the slider.
    QTest::newRow("hsb hue") << 2 << 0 << 147 << 178 << 181;
    QTest::newRow("rgb green") << 0 << 1 << 147 << 127 << 128;
    QTest::newRow("rgb top") << 0 << 2 << 20 << 0 << 255;
}

void tst_HSBviewDlg::stripPress()
{
    QFETCH(int, model);
    QFETCH(int, component);
    QFETCH(int, y);
    QFETCH(int, slider);
    QFETCH(int, spin);

    FieldDialog d(model, QColor(10, 20, 30));
    QTest::mouseClick(d.field()->radioButton(component), Qt::LeftButton);
    // Left of the marker slider, which covers the strip's last columns.
    QTest::mouseClick(d.field(), Qt::LeftButton, {}, QPoint(292, y));
    QCOMPARE(d.field()->slider()->value(), slider);
    QCOMPARE(d.dialog.spinValue(component), spin);
    QCOMPARE(d.dialog.color,
             d.dialog.valuesToColor(d.dialog.spinValue(0), d.dialog.spinValue(1),
                                    d.dialog.spinValue(2), 0));
}

// For the cmy row the start colour is 245, 235, 225 in CMY. The field replaces the first value by
// 80 from y and the third by 50 from x, so the pixel is 255 - 80 = 175, 255 - 235 = 20 and 255 -
// 50 = 205.
void tst_HSBviewDlg::fieldPixels_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("black");
    QTest::addColumn<QPoint>("at"); // field coordinates
    QTest::addColumn<QColor>("pixel");

    // Component 1 (green) from the spin box; blue from x, red from y.
    QTest::newRow("rgb") << 0 << QColor(10, 20, 30) << 0 << QPoint(50, 80) << QColor(80, 20, 50);
    // CMY shows the complement of the values.
    QTest::newRow("cmy") << 1 << QColor(10, 20, 30) << 0 << QPoint(50, 80) << QColor(175, 20, 205);
    QTest::newRow("cmyk black 100")
            << 3 << QColor(10, 20, 30) << 100 << QPoint(50, 80) << QColor(0, 0, 0);
    // Saturation on the strip: hue from y, brightness from x.
    QTest::newRow("hsb") << 2 << QColor(255, 0, 0) << 0 << QPoint(255, 0) << QColor(255, 0, 0);
}

void tst_HSBviewDlg::fieldPixels()
{
    QFETCH(int, model);
    QFETCH(QColor, color);
    QFETCH(int, black);
    QFETCH(QPoint, at);
    QFETCH(QColor, pixel);

    FieldDialog d(model, color);
    if (model == 3)
        d.dialog.spinBox(3)->setValue(black);
    QCOMPARE(d.fieldPixel(at.x(), at.y()), pixel);
}

void tst_HSBviewDlg::refreshKeepsOtherChannels()
{
    FieldDialog d(0, QColor(10, 20, 30));
    QTest::mouseClick(d.field(), Qt::LeftButton, {}, QPoint(100, 100));
    // Taken after the click, so that the strip comparison at the end covers the change of the spin
    // box alone.
    const QImage before = d.field()->picture().copy();
    d.dialog.spinBox(1)->setValue(99);
    QVERIFY(!d.field()->crossShown());
    // Field point (80, 175) is page point (100, 100), the middle of the cross just drawn. Remains
    // of the inverted cross would show there as wrong channel values, while the two corners test
    // the ends of both scales.
    for (const QPoint at : {QPoint(0, 0), QPoint(80, 175), QPoint(255, 255)}) {
        const QColor now = d.fieldPixel(at.x(), at.y());
        QCOMPARE(now.green(), 99);
        QCOMPARE(now.red(), at.y());
        QCOMPARE(now.blue(), at.x());
    }
    QCOMPARE(d.field()->picture().pixelColor(300, 100), before.pixelColor(300, 100));
}

void tst_HSBviewDlg::crossToggles()
{
    FieldDialog d(0, QColor(10, 20, 30));
    const QImage before = d.field()->picture().copy();
    QTest::mouseClick(d.field(), Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(d.field()->picture() != before);
    // A second pick moves the cross: the first one is gone.
    QTest::mouseClick(d.field(), Qt::LeftButton, {}, QPoint(150, 120));
    const QImage after = d.field()->picture();
    // Both points lie on the vertical arm of a cross, one at x 100 and one at x 150. The cross
    // inverts what is under it, so the old arm must be back to its former colour and the new arm
    // must show the complement. The field itself stays the same, as the picks do not touch green.
    QCOMPARE(after.pixelColor(100, 50), before.pixelColor(100, 50));
    const QColor under = before.pixelColor(150, 50);
    QCOMPARE(after.pixelColor(150, 50),
             QColor(255 - under.red(), 255 - under.green(), 255 - under.blue()));
}

void tst_HSBviewDlg::modelSwitchLeavesHue()
{
    FieldDialog d(2, QColor(255, 0, 255));
    QTest::mouseClick(d.field()->radioButton(0), Qt::LeftButton);
    QCOMPARE(d.field()->slider()->maximum(), 359);
    d.dialog.slotSetModel(0);
    // Entering or leaving HSB moves the strip from the hue to component 2.
    QCOMPARE(d.field()->component(), 2);
    QVERIFY(d.field()->radioButton(2)->isChecked());
    QCOMPARE(d.field()->slider()->maximum(), 255);
    // The colour has to survive the change of model. Magenta is hue 300 with full saturation and
    // brightness, which converts back to RGB without loss.
    QCOMPARE(d.dialog.color, QColor(255, 0, 255));
}

QTEST_MAIN(tst_HSBviewDlg)
#include "tst_hsbviewdlg.moc"
