/*
 * Checks the chart format editor in its two uses: as a page, which starts with the default
 * ChartFormat, and as a modal dialog, which shows a format once the caller has copied it in and
 * called updateControls(). From then on the controls write straight into the public format member,
 * which the tests read back after each click, value or signal. The colour and font dialogs are
 * replaced by hooks that note what they were offered and then accept or refuse; cleanup() removes
 * both.
 */
#include "app/messagebox.h"
#include "calendar/calfontchoice.h"
#include "charts/dialogs/chartfont.h"
#include "colour/pickers/colordialog.h"
#include "text/model/fontattr.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class tst_ChartFont : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void pageStartsWithTheDefaultFormat();
    void dialogShowsTheFormatCopiedIn();
    void controlsSetTheFormat_data();
    void controlsSetTheFormat();
    void majorCountLimitsMinorCount_data();
    void majorCountLimitsMinorCount();
    void penColor_data();
    void penColor();
    void fontDialogEditsFontAndTextColour();
};

void tst_ChartFont::cleanup()
{
    MessageBox::setDialogHook({});
    setCalendarFontChooser({});
}

// The id of the checked button in one group. The groups are, in order: major ticks, minor ticks,
// tick labels, axis location and side of the values.
static int checkedId(CTChartFont &dialog, int group)
{
    return dialog.buttonGroup(group)->checkedId();
}

void tst_ChartFont::pageStartsWithTheDefaultFormat()
{
    CTChartFont page(nullptr, "Formatting", false);
    QCOMPARE(page.format, ChartFormat());
    QCOMPARE(page.format.pen.color(), QColor(182, 182, 182));
    QCOMPARE(page.format.font.family(), QStringLiteral("times"));
    QCOMPARE(page.format.font.pointSize(), 14);
    QVERIFY(page.format.font.bold());
    // Cross, Cross, Values, axis 1, Left.
    QCOMPARE((QList<int> {checkedId(page, 0), checkedId(page, 1), checkedId(page, 2),
                          checkedId(page, 3), checkedId(page, 4)}),
             (QList<int> {1, 1, 1, 0, 1}));
    QCOMPARE(page.majorSpinBox()->value(), 4);
    QCOMPARE(page.minorSpinBox()->value(), 2);
    QCOMPARE(page.penBox()->currentText(), QStringLiteral("SolidLine"));
    // A page has no OK, Cancel or Help of its own; the dialog form in the next test has them.
    QVERIFY(page.findChildren<QPushButton *>().size() == 2); // Pen Color and Font only
}

void tst_ChartFont::dialogShowsTheFormatCopiedIn()
{
    CTChartFont dialog(nullptr, "Chart Properties", true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Chart Properties"));
    QCOMPARE(dialog.size(), QSize(270, 320));
    QVERIFY(dialog.isModal());
    // Nothing of the default format before the caller's copy.
    QVERIFY(!dialog.format.textColor.isValid());
    QCOMPARE(checkedId(dialog, 0), 0);

    ChartFormat format;
    // The values differ from the defaults in each field set here, so a control that was not
    // updated shows up.
    format.majorCount = 10;
    format.minorCount = 5;
    format.majorTickType = 3;
    format.minorTickType = 2;
    format.showTickLabels = false;
    format.axisLocation = 2;
    format.valuesOnLeft = false;
    format.pen.setStyle(Qt::DashDotLine);
    dialog.format = format;
    // Assigning format does not touch the controls; this call carries the values over.
    dialog.updateControls();
    QCOMPARE((QList<int> {checkedId(dialog, 0), checkedId(dialog, 1), checkedId(dialog, 2),
                          checkedId(dialog, 3), checkedId(dialog, 4)}),
             (QList<int> {3, 2, 0, 2, 0}));
    QCOMPARE(dialog.majorSpinBox()->value(), 10);
    QCOMPARE(dialog.minorSpinBox()->value(), 5);
    QCOMPARE(dialog.penBox()->currentText(), QStringLiteral("DashDotLine"));
    // Loading the controls must not write anything different back, for instance by limiting the
    // minor count before the major count is set.
    QCOMPARE(dialog.format, format);

    // A style the box does not list leaves it as it was.
    dialog.format.pen.setStyle(Qt::CustomDashLine);
    dialog.updateControls();
    QCOMPARE(dialog.penBox()->currentText(), QStringLiteral("DashDotLine"));

    QStringList buttons;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        buttons << button->text();
    QVERIFY(buttons.contains(QStringLiteral("OK")) && buttons.contains(QStringLiteral("Cancel"))
            && buttons.contains(QStringLiteral("Help")));
}

// field names the member that a click on button id of the group should set. In these rows the
// stored number equals the button's id, with 0 and 1 for the two bool members.
void tst_ChartFont::controlsSetTheFormat_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");
    QTest::newRow("major none") << 0 << 0 << "majorTickType" << 0;
    QTest::newRow("minor inside") << 1 << 3 << "minorTickType" << 3;
    QTest::newRow("labels none") << 2 << 0 << "showTickLabels" << 0;
    QTest::newRow("axis 4") << 3 << 3 << "axisLocation" << 3;
    QTest::newRow("values right") << 4 << 0 << "valuesOnLeft" << 0;
}

void tst_ChartFont::controlsSetTheFormat()
{
    QFETCH(int, group);
    QFETCH(int, id);
    QFETCH(QString, field);
    QFETCH(int, expected);
    CTChartFont page(nullptr, "Formatting", false);
    page.buttonGroup(group)->button(id)->click();
    const ChartFormat &f = page.format;
    // Built after the click, because the map copies the values. A name without an entry reads as
    // 0, so the names in the table must match these keys exactly.
    const QMap<QString, int> fields {{"majorTickType", f.majorTickType},
                                     {"minorTickType", f.minorTickType},
                                     {"showTickLabels", f.showTickLabels},
                                     {"axisLocation", f.axisLocation},
                                     {"valuesOnLeft", f.valuesOnLeft}};
    QCOMPARE(fields.value(field), expected);

    // The pen style follows the chosen entry of the style box.
    emit page.penBox()->activated(3);
    QCOMPARE(page.format.pen.style(), Qt::DotLine);
    emit page.penBox()->highlighted(0);
    QCOMPARE(page.format.pen.style(), Qt::NoPen);
}

// The minor count may be at most half the major count in whole numbers: 7 allows 3, so 5 drops to
// 3 and 2 stays; 2 allows 1, so 4 drops to 1.
void tst_ChartFont::majorCountLimitsMinorCount_data()
{
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("expectedMinor");
    QTest::newRow("minor 5 drops to 3") << 5 << 7 << 3;
    QTest::newRow("minor 2 stays") << 2 << 7 << 2;
    QTest::newRow("major 2 allows 1") << 4 << 2 << 1;
}

void tst_ChartFont::majorCountLimitsMinorCount()
{
    QFETCH(int, minor);
    QFETCH(int, major);
    QFETCH(int, expectedMinor);
    CTChartFont page(nullptr, "Formatting", false);
    // A major count of 20 allows minor counts up to 10, so that each starting value in the table
    // is accepted before the limit is lowered.
    page.majorSpinBox()->setValue(20);
    page.minorSpinBox()->setValue(minor);
    QCOMPARE(page.format.minorCount, minor);
    page.majorSpinBox()->setValue(major);
    QCOMPARE(page.format.majorCount, major);
    QCOMPARE(page.minorSpinBox()->maximum(), major / 2);
    QCOMPARE(page.minorSpinBox()->value(), expectedMinor);
    // The lowered value must reach the format as well, not just the spin box.
    QCOMPARE(page.format.minorCount, expectedMinor);
}

void tst_ChartFont::penColor_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("chosen") << true << QColor(10, 20, 30);
    // A cancelled colour dialog keeps the pen's colour.
    QTest::newRow("cancelled") << false << QColor(182, 182, 182);
}

void tst_ChartFont::penColor()
{
    QFETCH(bool, accept);
    QFETCH(QColor, expected);
    CTChartFont page(nullptr, "Formatting", false);
    QColor shown;
    // Sets a new colour in the dialog whether it is accepted or not, so the cancelled row proves
    // that the page reads it only after an accept.
    MessageBox::setDialogHook([&](QDialog *dialog) {
        auto *colours = qobject_cast<CTColorDialog *>(dialog);
        if (!colours)
            return int(QDialog::Rejected);
        shown = colours->color;
        colours->color = QColor(10, 20, 30);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    page.penColorButton()->click();
    QCOMPARE(shown, QColor(182, 182, 182));
    QCOMPARE(page.format.pen.color(), expected);
    // Choosing a colour leaves the line style as it was.
    QCOMPARE(page.format.pen.style(), Qt::SolidLine);
}

void tst_ChartFont::fontDialogEditsFontAndTextColour()
{
    CTChartFont page(nullptr, "Formatting", false);
    FontAttr seen;
    bool accept = true;
    setCalendarFontChooser([&](QWidget *, FontAttr *font) {
        // Copied before the changes below, so seen holds what the page offered.
        seen = *font;
        font->family = QStringLiteral("helvetica");
        font->pointSize = 9;
        font->weight = FontAttr::normalWeight;
        font->italic = true;
        font->color = QColor(0, 0, 255);
        return accept;
    });
    page.fontButton()->click();
    QCOMPARE(seen.family, QStringLiteral("times"));
    QCOMPARE(seen.pointSize, 14);
    QVERIFY(seen.isBold());
    QCOMPARE(seen.color, QColor(0, 0, 0));
    // The font and the text colour are the caller's to set.
    QCOMPARE(seen.Inherited & 0x1800, 0);
    // The accepted FontAttr is split again: family, size, weight and slant go to the QFont, the
    // colour to textColor.
    QCOMPARE(page.format.font.family(), QStringLiteral("helvetica"));
    QCOMPARE(page.format.font.pointSize(), 9);
    QVERIFY(!page.format.font.bold());
    QVERIFY(page.format.font.italic());
    QCOMPARE(page.format.textColor, QColor(0, 0, 255));

    // Taken after the accepted change, so the refusal is measured against the helvetica format and
    // not the defaults.
    const ChartFormat before = page.format;
    // Changes the size and still refuses. The format stays equal only if the page hands out a copy
    // and takes it back on true alone.
    setCalendarFontChooser([](QWidget *, FontAttr *font) {
        font->pointSize = 30;
        return false;
    });
    page.fontButton()->click();
    QCOMPARE(page.format, before);
}

QTEST_MAIN(tst_ChartFont)
#include "tst_chartfont.moc"
