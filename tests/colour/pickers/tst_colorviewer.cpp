/*
 * Drives the strip and swatch page of the colour dialog with synthetic mouse and key events, then
 * checks slider and spin values, the dialog's colour and single pixels. The tests that need a page
 * build their own CTColorDialog, show it and reach the page through colorViewer(), so nothing
 * carries over from one data row to the next. Positions are written out as numbers: strips begin
 * at x 10 and lie 40 rows apart, and the swatch grid starts at (10, 200) with a pitch of 16. A
 * change of the page's layout has to be followed here.
 */
#include "colour/pickers/colordialog.h"
#include "colour/pickers/colorviewer.h"

#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Gives the middle of a swatch in page coordinates. Sixteen swatches make a row, and the inner
// square begins one pixel inside the frame line, hence 11 and 201. Index 35 is column 3 of row 2
// and gives (66, 240).
QPoint swatchPoint(int index)
{
    return QPoint(11 + 16 * (index % 16) + 7, 201 + 16 * (index / 16) + 7);
}

} // namespace

class tst_ColorViewer : public QObject
{
    Q_OBJECT
private slots:
    void rowBase_data();
    void rowBase();
    void swatchRows_data();
    void swatchRows();
    void stripPress_data();
    void stripPress();
    void pickAndRestore();
    void marking_data();
    void marking();
    void hoverFrame();
    void blackPart();
};

// The base is the value less 64, held between 0 and max - 128. 100 gives 36, 30 would give -34 and
// is held at 0, and 300 of 359 would give 236 but stops at 231. The edge rows sit where limit and
// difference agree: 64 - 64 = 0 and 191 - 64 = 127.
void tst_ColorViewer::rowBase_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("base");
    QTest::newRow("middle") << 100 << 255 << 36;
    QTest::newRow("low") << 30 << 255 << 0;
    QTest::newRow("high") << 200 << 255 << 127;
    QTest::newRow("hue 300") << 300 << 359 << 231;
    QTest::newRow("edge 64") << 64 << 255 << 0;
    QTest::newRow("edge 191") << 191 << 255 << 127;
}

void tst_ColorViewer::rowBase()
{
    QFETCH(int, value);
    QFETCH(int, max);
    QFETCH(int, base);
    QCOMPARE(CTColorViewer::rowBase(value, max), base);
}

void tst_ColorViewer::swatchRows_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("first"); // values of column 0 in the model
    QTest::addColumn<QList<int>>("step"); // added per column

    QTest::newRow("rgb red 100") << 0 << QColor(100, 50, 20) << 0 << QList<int> {36, 50, 20}
                                 << QList<int> {8, 0, 0};
    QTest::newRow("rgb all") << 0 << QColor(100, 50, 20) << 6 << QList<int> {36, 0, 0}
                             << QList<int> {8, 8, 8};
    // In CMY the colour is 200, 50, 20, and row 4 moves the first and third values together. 200
    // starts at the upper limit 127, so column 15 reaches 127 + 15 * 8 = 247 and stays within 255.
    QTest::newRow("cmy row 4") << 1 << QColor(55, 205, 235) << 4 << QList<int> {127, 50, 0}
                               << QList<int> {8, 0, 8};
}

void tst_ColorViewer::swatchRows()
{
    QFETCH(int, model);
    QFETCH(QColor, color);
    QFETCH(int, row);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, step);

    CTColorDialog dialog(model, color, nullptr, false, false);
    dialog.show();
    for (int k = 0; k < 16; ++k) {
        const QColor expected = valuesToColor(model, first[0] + step[0] * k, first[1] + step[1] * k,
                                              first[2] + step[2] * k, 0);
        QCOMPARE(dialog.colorViewer()->swatchColor(16 * row + k), expected);
        // The swatch's inner square in the page's picture shows it.
        QCOMPARE(dialog.colorViewer()->picture().pixelColor(swatchPoint(16 * row + k)), expected);
    }
}

// The offset from the strip's left edge at x 10 runs from 0 to 255 and is scaled to the
// component's maximum. With a maximum of 255 it is the value itself: 137 gives 127.
void tst_ColorViewer::stripPress_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("value");
    // 359 * 127 / 255 = 178.8
    QTest::newRow("hsb hue") << 2 << 0 << 137 << 178;
    QTest::newRow("rgb red") << 0 << 0 << 137 << 127;
    QTest::newRow("rgb blue") << 0 << 2 << 265 << 255;
    QTest::newRow("cmy magenta") << 1 << 1 << 10 << 0;
}

void tst_ColorViewer::stripPress()
{
    QFETCH(int, model);
    QFETCH(int, strip);
    QFETCH(int, x);
    QFETCH(int, value);

    CTColorDialog dialog(model, QColor(90, 90, 90), nullptr, false, false);
    dialog.show();
    // Above the marker slider, which covers the strip's last rows.
    QTest::mousePress(dialog.colorViewer(), Qt::LeftButton, {}, QPoint(x, 35 + 40 * strip));
    QCOMPARE(dialog.colorViewer()->slider(strip)->value(), value);
    QCOMPARE(dialog.spinValue(strip), value);
    QCOMPARE(dialog.color,
             dialog.valuesToColor(dialog.spinValue(0), dialog.spinValue(1), dialog.spinValue(2),
                                  dialog.spinValue(3)));
}

void tst_ColorViewer::pickAndRestore()
{
    CTColorDialog dialog(0, QColor(100, 50, 20), nullptr, false, false);
    dialog.show();
    CTColorViewer *viewer = dialog.colorViewer();
    const QColor picked = viewer->swatchColor(3);
    QTest::mouseClick(viewer, Qt::LeftButton, {}, swatchPoint(3));
    QCOMPARE(dialog.color, picked);
    // The reference shows the spin colour above and the pick below.
    QCOMPARE(dialog.previewPicture().pixelColor(40, 10), QColor(100, 50, 20));
    QCOMPARE(dialog.previewPicture().pixelColor(40, 60), picked);
    // A swatch pick changes the colour but leaves the spin boxes alone, so they still hold the
    // colour to return to. The next click lands on 60 - 10 = 50, the green value already set, so
    // the colour has to come back although no value changes.
    QCOMPARE(dialog.spinValue(0), 100);

    // A click on the green strip where it stands already.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(60, 75));
    QCOMPARE(dialog.color, QColor(100, 50, 20));
    QCOMPARE(dialog.previewPicture().pixelColor(40, 60), QColor(100, 50, 20));
}

void tst_ColorViewer::marking_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<uint>>("marked");
    QTest::addColumn<bool>("listMode");

    // Shift marks the whole span between the first click and the second, in ascending order even
    // when the second lies before the first.
    QTest::newRow("shift range") << Qt::Key_Shift << QList<int> {40, 35}
                                 << QList<uint> {35, 36, 37, 38, 39, 40} << true;
    QTest::newRow("shift anchor only")
            << Qt::Key_Shift << QList<int> {40} << QList<uint> {} << true;
    QTest::newRow("ctrl twice") << Qt::Key_Control << QList<int> {7, 7} << QList<uint> {7, 7}
                                << true;
    // The last row and column reach the grid's closing frame line.
    QTest::newRow("ctrl corner") << Qt::Key_Control << QList<int> {111} << QList<uint> {111}
                                 << true;
    QTest::newRow("no list mode") << Qt::Key_unknown << QList<int> {7, 8} << QList<uint> {}
                                  << false;
}

void tst_ColorViewer::marking()
{
    QFETCH(Qt::Key, key);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<uint>, marked);
    QFETCH(bool, listMode);

    CTColorDialog dialog(0, QColor(100, 50, 20), nullptr, false, listMode);
    dialog.show();
    CTColorViewer *viewer = dialog.colorViewer();
    QCOMPARE(viewer->focusPolicy(), listMode ? Qt::ClickFocus : Qt::NoFocus);
    if (key != Qt::Key_unknown)
        QTest::keyPress(viewer, key);
    for (int index : clicks) {
        // Index 111 is column 15 of row 6. Its far corner is (10 + 16 * 16, 200 + 16 * 7) = (266,
        // 312), which still has to count as this swatch and not as outside the grid.
        const QPoint at = index == 111 ? QPoint(266, 312) : swatchPoint(index);
        QTest::mouseClick(viewer, Qt::LeftButton, {}, at);
    }
    QCOMPARE(viewer->marked(), marked);
    for (uint index : marked) {
        const QPoint corner(10 + 16 * int(index % 16), 200 + 16 * int(index / 16));
        QCOMPARE(viewer->picture().pixelColor(corner), QColor(Qt::white));
    }
    if (key != Qt::Key_unknown)
        QTest::keyRelease(viewer, key);
    QCOMPARE(viewer->modifierState(), 0);
    // A plain click then picks one colour and drops the marks.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, swatchPoint(20));
    QVERIFY(viewer->marked().isEmpty());
    QCOMPARE(dialog.color, viewer->swatchColor(20));
}

void tst_ColorViewer::hoverFrame()
{
    CTColorDialog dialog(0, QColor(100, 50, 20), nullptr, false, false);
    dialog.show();
    CTColorViewer *viewer = dialog.colorViewer();
    const QImage before = viewer->picture().copy();
    QTest::mouseMove(viewer, swatchPoint(17));
    // Swatch 17 is column 1 of row 1, so its frame runs from (26, 216) to (42, 232), light at the
    // upper left corner and darker at the lower right.
    QCOMPARE(viewer->picture().pixelColor(26, 216), QColor(224, 224, 224));
    QCOMPARE(viewer->picture().pixelColor(42, 232), QColor(128, 128, 128));
    QTest::mouseMove(viewer, swatchPoint(18));
    QCOMPARE(viewer->picture().pixelColor(26, 216), QColor(Qt::black));
    QTest::mouseMove(viewer, QPoint(100, 150));
    QCOMPARE(viewer->picture(), before);
}

void tst_ColorViewer::blackPart()
{
    CTColorDialog dialog(3, QColor(128, 128, 128), nullptr, false, false);
    dialog.show();
    dialog.spinBox(3)->setValue(100);
    QCOMPARE(dialog.color, QColor(0, 0, 0));
    // Every strip and swatch shows the full black part.
    QCOMPARE(dialog.colorViewer()->picture().pixelColor(200, 35), QColor(0, 0, 0));
    QCOMPARE(dialog.colorViewer()->swatchColor(50), QColor(0, 0, 0));
}

QTEST_MAIN(tst_ColorViewer)
#include "tst_colorviewer.moc"
