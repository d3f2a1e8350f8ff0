/*
 * Tests the colour dialog, both built directly and run through its static getColor() and
 * getPaletteColor(). For the static calls, answer() installs a hook that shows the dialog, lets
 * the test act on it and returns OK or Cancel, so no user is needed. It has to be installed before
 * the call that runs the dialog. The other tests set spin boxes, models and pages themselves and
 * check that the spin values, the chosen colour and the preview agree.
 */
#include "app/messagebox.h"
#include "colour/pickers/colordialog.h"
#include "colour/pickers/colorviewer.h"
#include "colour/pickers/hsbviewdlg.h"
#include "colour/pickers/palettereceiver.h"
#include "document/colorvalue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(Cell)

namespace {

// A palette editor as far as the dialog sees one.
class Receiver : public QWidget, public CTPaletteReceiver
{
public:
    void addColor(int model, const QColor &color) override { added.append({model, color}); }
    // The model and colour of each addColor() call, in the order of the calls.
    QList<QPair<int, QColor>> added;
};

using Action = std::function<void(CTColorDialog *)>;

// Answers the next dialog run: acts on the shown dialog, then OK or Cancel.
void answer(bool accept, const Action &act = {})
{
    // The hook runs after answer() has returned, so it captures accept and act by value. What act
    // itself refers to, such as locals of the test, must still exist when the dialog runs.
    MessageBox::setDialogHook([=](QDialog *dialog) {
        auto *colorDialog = qobject_cast<CTColorDialog *>(dialog);
        // Any other dialog is rejected at once, so an unexpected one cannot block the test.
        if (!colorDialog)
            return int(QDialog::Rejected);
        colorDialog->show();
        if (act)
            act(colorDialog);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
}

QList<int> spinValues(const CTColorDialog &dialog)
{
    return {dialog.spinValue(0), dialog.spinValue(1), dialog.spinValue(2), dialog.spinValue(3)};
}

} // namespace

class tst_ColorDialog : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this after each test function and each data row. Without it, a hook whose action
    // refers to locals of a finished test would stay installed.
    void cleanup() { MessageBox::setDialogHook({}); }
    void form();
    void getColor_data();
    void getColor();
    void getPaletteColor_data();
    void getPaletteColor();
    void modelSwitch_data();
    void modelSwitch();
    void addPalette();
    void tabChange();
    void referenceFollowsEveryEdit();
};

void tst_ColorDialog::form()
{
    CTColorDialog dialog(0, QColor(10, 20, 30), nullptr, false, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Color Dialog"));
    QCOMPARE(dialog.size(), QSize(500, 400));
    QCOMPARE(dialog.tabs()->count(), 3);
    QCOMPARE(dialog.tabs()->tabText(0), QStringLiteral("ColorViewer"));
    QCOMPARE(dialog.tabs()->tabText(1), QStringLiteral("3D Color Viewer"));
    QCOMPARE(dialog.tabs()->tabText(2), QStringLiteral("Color Selection"));
    QCOMPARE(dialog.modelsBox()->count(), 4);
    QCOMPARE(dialog.modelsBox()->itemText(3), QStringLiteral("CMYK"));
    QCOMPARE(dialog.preview()->objectName(), QStringLiteral("Widget"));
    QCOMPARE(spinValues(dialog), QList<int>({10, 20, 30, 0}));
    QCOMPARE(dialog.label(0)->text(), QStringLiteral("R"));
    // With no editor passed there is nothing to add a colour to; addPalette() covers the enabled
    // button.
    QVERIFY(!dialog.addButton()->isEnabled());
    // The dialog is never shown here, so isVisible() would be false for each child. isVisibleTo()
    // tells whether the box would appear together with the dialog.
    QVERIFY(!dialog.transparentBox()->isVisibleTo(&dialog));
    QVERIFY(!dialog.spinBox(3)->isVisibleTo(&dialog));
    QCOMPARE(dialog.previewPicture().pixelColor(40, 40), QColor(10, 20, 30));
}

void tst_ColorDialog::getColor_data()
{
    QTest::addColumn<QColor>("initial");
    QTest::addColumn<bool>("allowTransparent");
    QTest::addColumn<QList<int>>("typed"); // RGB spin values; empty: left as they are
    QTest::addColumn<bool>("checkTransparent");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("result");

    const QColor red(255, 0, 0);
    const QList<int> none;
    QTest::newRow("typed") << red << false << QList<int> {0, 128, 0} << false << true
                           << QColor(0, 128, 0);
    QTest::newRow("unchanged") << red << false << none << false << true << red;
    // Cancel overwrites the caller's colour with the invalid colour too.
    QTest::newRow("cancel") << red << true << QList<int> {0, 128, 0} << false << false << QColor();
    QTest::newRow("transparent wins")
            << red << true << QList<int> {0, 128, 0} << true << true << noColor();
    // The hidden box starts checked for a no-colour start, so no colour comes back.
    QTest::newRow("no colour kept") << noColor() << false << none << false << true << noColor();
}

void tst_ColorDialog::getColor()
{
    QFETCH(QColor, initial);
    QFETCH(bool, allowTransparent);
    QFETCH(QList<int>, typed);
    QFETCH(bool, checkTransparent);
    QFETCH(bool, accept);
    QFETCH(QColor, result);

    // Proves that the hook ran; otherwise the checks inside the action could be skipped unnoticed.
    bool shown = false;
    answer(accept, [&](CTColorDialog *dialog) {
        shown = true;
        // A failing QCOMPARE leaves just this lambda, but QTest still records the failure for the
        // test.
        QCOMPARE(dialog->transparentBox()->isVisibleTo(dialog), allowTransparent);
        for (int i = 0; i < typed.size(); ++i)
            dialog->spinBox(i)->setValue(typed.at(i));
        // Checked after the values are typed, so the row "transparent wins" shows that the box
        // overrides a colour already entered.
        if (checkTransparent)
            dialog->transparentBox()->setChecked(true);
    });
    QColor color = initial;
    const QColor returned = CTColorDialog::getColor(0, color, nullptr, allowTransparent);
    QVERIFY(shown);
    QCOMPARE(returned, result);
    // The colour is passed by reference and receives the result too, also on Cancel.
    QCOMPARE(color, result);
    QCOMPARE(isNoColor(returned), isNoColor(result));
}

void tst_ColorDialog::getPaletteColor_data()
{
    QTest::addColumn<Cell>("cell");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("openedModel");
    // A CMYK cell has no model 3: its model field is 100 plus the black per cent, so 150 opens the
    // dialog in model 3 and 149 comes back for 49 per cent. Model 5 marks a cell that was not set,
    // as after Cancel.
    QTest::addColumn<Cell>("expected");

    // Black 50 per cent is grey 128, which opens as black 49 per cent and stays grey 128.
    QTest::newRow("cmyk cell") << Cell {150, 0, 0, 0} << true << 3 << Cell {149, 0, 0, 0};
    QTest::newRow("hsb cell") << Cell {2, 0, 255, 255} << true << 2 << Cell {2, 0, 255, 255};
    QTest::newRow("cancel") << Cell {0, 1, 2, 3} << false << 0 << Cell {5, 0, 0, 0};
}

void tst_ColorDialog::getPaletteColor()
{
    QFETCH(Cell, cell);
    QFETCH(bool, accept);
    QFETCH(int, openedModel);
    QFETCH(Cell, expected);

    int opened = -1;
    answer(accept, [&](CTColorDialog *dialog) {
        opened = dialog->model;
        QCOMPARE(dialog->modelsBox()->currentIndex(), dialog->model);
        QCOMPARE(dialog->spinBox(3)->isVisibleTo(dialog), dialog->model == 3);
    });
    // The caller owns the returned cell. Cancel also returns one, so a null pointer is not the
    // sign of a cancelled dialog.
    const std::unique_ptr<Cell> result(
            CTColorDialog::getPaletteColor(cell.model, cellColor(cell), nullptr, false));
    QCOMPARE(opened, openedModel);
    QVERIFY(result);
    QCOMPARE(*result, expected);
}

void tst_ColorDialog::modelSwitch_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QList<int>>("models"); // picked one after the other
    QTest::addColumn<QList<int>>("changed"); // spin box and value set afterwards; empty: none
    QTest::addColumn<QList<int>>("spins");
    QTest::addColumn<QColor>("result");

    const QColor magenta(255, 0, 255);
    const QList<int> none;
    QTest::newRow("to hsb") << magenta << QList<int> {2} << none << QList<int> {300, 255, 255}
                            << magenta;
    // Leaving HSB narrows the hue box; the colour must not follow the clamped hue.
    QTest::newRow("hsb and back") << magenta << QList<int> {2, 0} << none
                                  << QList<int> {255, 0, 255} << magenta;
    // CMYK's black part 49 per cent is 124 of 255, not 127: the values converted back would
    // give (131, 131, 131), but the colour stays until a value changes.
    QTest::newRow("to cmyk") << QColor(128, 128, 128) << QList<int> {3} << none
                             << QList<int> {0, 0, 0, 49} << QColor(128, 128, 128);
    // The values come from the colour the dialog kept, not from the rounded CMYK numbers, so
    // switching there and back loses nothing.
    QTest::newRow("cmyk and back") << QColor(200, 100, 50) << QList<int> {3, 0} << none
                                   << QList<int> {200, 100, 50} << QColor(200, 100, 50);
    // CMY values are the distance from 255: 255 - 200 = 55, 255 - 100 = 155, 255 - 0 = 255.
    QTest::newRow("cmyk to cmy") << QColor(200, 100, 0) << QList<int> {3, 1} << none
                                 << QList<int> {55, 155, 255} << QColor(200, 100, 0);
    // Now the colour does follow the values. Black 49 per cent is 124, so red is 255 - 124 - 10 =
    // 121, while green and blue become 255 - 124 = 131, although only cyan was changed.
    QTest::newRow("changed value") << QColor(128, 128, 128) << QList<int> {3} << QList<int> {0, 10}
                                   << QList<int> {10, 0, 0, 49} << QColor(121, 131, 131);
}

void tst_ColorDialog::modelSwitch()
{
    QFETCH(QColor, color);
    QFETCH(QList<int>, models);
    QFETCH(QList<int>, changed);
    QFETCH(QList<int>, spins);
    QFETCH(QColor, result);

    // Each page has its own viewer, so the row is run with each page in front, every time on a new
    // dialog. The outcome must not depend on the page.
    for (int page = 0; page < 3; ++page) {
        CTColorDialog dialog(0, color, nullptr, false, false);
        dialog.tabs()->setCurrentIndex(page);
        dialog.show();
        for (int m : models)
            dialog.slotSetModel(m);
        if (!changed.isEmpty())
            dialog.spinBox(changed.at(0))->setValue(changed.at(1));
        // A row may list three values or four; the fourth box is compared just where the row names
        // it.
        QCOMPARE(spinValues(dialog).mid(0, spins.size()), spins);
        QCOMPARE(dialog.spinBox(3)->isVisibleTo(&dialog), models.last() == 3);
        QCOMPARE(dialog.label(0)->text(), componentLetter(models.last(), 0));
        QCOMPARE(dialog.color, result);
        QCOMPARE(dialog.previewPicture().pixelColor(40, 40), result);
        // Another page redraws from the same values.
        dialog.tabs()->setCurrentIndex((page + 1) % 3);
        QCOMPARE(dialog.color, result);
    }
}

void tst_ColorDialog::addPalette()
{
    Receiver editor;
    {
        CTColorDialog dialog(1, QColor(10, 20, 30), &editor, false, true);
        dialog.show();
        QVERIFY(dialog.addButton()->isEnabled());
        QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
        QCOMPARE(editor.added.size(), 1);
        QCOMPARE(editor.added.at(0).first, 1);
        QCOMPARE(editor.added.at(0).second, QColor(10, 20, 30));
    }

    // With marked swatches OK hands them to the editor, in marking order, and the cell stays
    // unset.
    editor.added.clear();
    answer(true, [](CTColorDialog *dialog) {
        CTColorViewer *viewer = dialog->colorViewer();
        QTest::keyPress(viewer, Qt::Key_Control);
        // Swatches are 16 pixels apart: this click takes the one three columns along in the first
        // row, the next click the first one in the second row. Ctrl is held so that the second
        // does not replace the first.
        QTest::mouseClick(viewer, Qt::LeftButton, Qt::ControlModifier, QPoint(11 + 16 * 3, 201));
        QTest::mouseClick(viewer, Qt::LeftButton, Qt::ControlModifier, QPoint(11, 201 + 16));
        QTest::keyRelease(viewer, Qt::Key_Control);
    });
    const std::unique_ptr<Cell> cell(
            CTColorDialog::getPaletteColor(0, QColor(0, 0, 0), &editor, true));
    // Model 5 tells the caller to take nothing from this cell, as the colours have already gone to
    // the editor.
    QCOMPARE(cell->model, 5);
    QCOMPARE(editor.added.size(), 2);
    QCOMPARE(editor.added.at(0).second, QColor(24, 0, 0));
    QCOMPARE(editor.added.at(1).second, QColor(0, 0, 0));
}

void tst_ColorDialog::tabChange()
{
    CTColorDialog dialog(2, QColor(255, 0, 0), nullptr, false, false);
    dialog.show();
    // The field page starts on component 1, coupled to spin box 1.
    QCOMPARE(dialog.fieldViewer()->component(), 1);
    dialog.tabs()->setCurrentIndex(2);
    // On the field page the coupled spin box moves in steps of 10. The model is switched while
    // that page is still in front, and leaving it must bring the step back to 1.
    QCOMPARE(dialog.spinBox(1)->singleStep(), 10);
    dialog.slotSetModel(0);
    dialog.tabs()->setCurrentIndex(0);
    QCOMPARE(dialog.spinBox(1)->singleStep(), 1);
}

// The Reference swatch shows the colour being chosen, not the one the dialog started with, and
// the help page on choosing a colour says so.
void tst_ColorDialog::referenceFollowsEveryEdit()
{
    CTColorDialog dialog(0, QColor(10, 20, 30), nullptr, false, false);
    dialog.spinBox(1)->setValue(200);
    QCOMPARE(dialog.previewPicture().pixelColor(40, 40), QColor(10, 200, 30));
    dialog.slotSetModel(2);
    dialog.spinBox(2)->setValue(100);
    // The expected colour is read from the dialog, since this step tests the swatch and not the
    // HSB conversion. The next check makes sure the colour did change, or an outdated swatch could
    // pass.
    QCOMPARE(dialog.previewPicture().pixelColor(40, 40), dialog.color);
    QVERIFY(dialog.color != QColor(10, 200, 30));

    QFile help(QStringLiteral(PARVANE_SOURCE_DIR
                              "/data/Parvane/docs/en/Using_Palette/selecting_color.html"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    // simplified() turns line breaks and runs of spaces into single spaces, so the sentence is
    // found however the HTML source wraps it.
    const QString page = QString::fromLatin1(help.readAll()).simplified();
    QVERIFY(page.contains(QStringLiteral("Reference swatch shows the colour being chosen: it "
                                         "follows every change")));
}

QTEST_MAIN(tst_ColorDialog)
#include "tst_colordialog.moc"
