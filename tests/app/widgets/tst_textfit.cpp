/*
 * Opens the program's dialogs one at a time and fails when a visible control is too small for its
 * text. A table of named factory functions drives the check: the data method only stores the
 * functions, and the test method calls the one for its row, shows the dialog, measures its
 * descendant widgets and destroys it again. Values that dialogs point to are members of the test
 * object, so they outlive each dialog.
 */
#include "app/widgets/textfit.h"

#include "app/dialogs/aboutdlg.h"
#include "app/dialogs/newfiledlg.h"
#include "app/dialogs/preferences.h"
#include "app/startup.h"
#include "arttext/artdlg.h"
#include "calendar/calwizard.h"
#include "charts/dialogs/chartfill.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/dialogs/chartstyle.h"
#include "charts/dialogs/chartwizard.h"
#include "colour/fills/gradientdelete.h"
#include "colour/fills/gradientnewdlg.h"
#include "colour/palettes/newpalfile.h"
#include "colour/pickers/colordialog.h"
#include "tables/dialogs/cellsdlg.h"
#include "tables/dialogs/countdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/dialogs/propertiesdlg.h"
#include "tables/dialogs/splitdlg.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/findreplacedlg.h"
#include "text/dialogs/fontstyledlg.h"
#include "text/dialogs/marginsdlg.h"
#include "text/dialogs/paragraphdlg.h"
#include "text/dialogs/tabdlg.h"
#include "text/findhistory.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/fontattr.h"
#include "text/model/paragraphstyle.h"
#include "text/model/tabstyle.h"
#include "tools/aligndlg.h"
#include "tools/guides/copyguideline.h"
#include "tools/guides/gridoptdlg.h"
#include "tools/guides/guidelinesopt.h"
#include "views/navigation/insertpagesdlg.h"
#include "views/navigation/pagerenamedlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Makes a dialog with the values it would open with.
using MakeDialog = std::function<QWidget *()>;

} // namespace

// The macro specializes a Qt template at global scope, so it stands outside the unnamed namespace.
// Registering the type lets a function be stored in a test data column and read back by QFETCH.
Q_DECLARE_METATYPE(MakeDialog)

// The dialogs' fixed layouts with the program's style and font: every label, check box, radio
// button and push button that can be seen shows its whole text. (The palette, gradient and
// pattern choosers are left out: they read the shared folders.)
class tst_TextFit : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first data method, so the dialogs are built and measured
    // under one style and font.
    void initTestCase() { setProgramLook(); }
    void textsShowWhole_data();
    void textsShowWhole();

private:
    // The dialogs receive the addresses of these values. Each member serves a single row, so no
    // dialog sees values that another one changed.
    DropCapsStyle m_dropCaps[2];
    Margins m_margins[2];
    ParagraphStyle m_paragraph;
    TabStyle m_tabs[2];
    FontAttr m_fonts[2];
    CTFindHistory m_history;
    CTCalendarSettings m_calendar;
};

void tst_TextFit::textsShowWhole_data()
{
    QTest::addColumn<MakeDialog>("make");
    // The calendar wizard gets a pointer to these settings, so they are filled in before its row
    // can run.
    m_calendar.LURD = {0, 0, 600, 400};
    m_calendar.CurrentDate = m_calendar.ToDate = QDate(2024, 1, 1);
    // Taking the argument as MakeDialog turns each lambda into the column's type; a bare lambda
    // would not match it. No dialog is created here, so a run limited to one row builds only that
    // dialog.
    auto row = [](const char *name, MakeDialog make) { QTest::newRow(name) << make; };
    row("ArtText Properties", [] { return new CTArtDlg(nullptr, "art"); });
    row("Insert Pages", [] { return new CTInsertPagesDlg(5, 1, 1, true, nullptr, nullptr); });
    row("page names", [] { return new CTPageRenameDlg("-", "-", nullptr, nullptr); });
    row("Split Cells", [] { return new CTSplitDlg(nullptr); });
    row("cells", [] { return new CTCellsDlg(nullptr); });
    row("table properties", [] { return new CTPropertiesDlg(nullptr); });
    row("table count", [] { return new CTCountDlg(nullptr); });
    row("Insert Table", [] { return new CTInsertDlg(nullptr); });
    row("Drop Cap",
        [this] { return new CTDropCapsDlg(nullptr, "dropcaps", &m_dropCaps[0], &m_dropCaps[1]); });
    row("Margins",
        [this] { return new CTMarginsDlg(nullptr, "margins", &m_margins[0], &m_margins[1]); });
    row("Paragraph", [this] { return new CTParagraphDlg(nullptr, "paragraph", &m_paragraph); });
    row("Tabs", [this] { return new CTTabDlg(nullptr, "tabs", &m_tabs[0], &m_tabs[1]); });
    row("Font",
        [this] { return new CTFontStyleDlg(nullptr, "font", &m_fonts[0], &m_fonts[1], 0); });
    row("Find and Replace", [this] {
        return new CTFindReplaceDlg(nullptr, "find", QStringLiteral("Find"), &m_history);
    });
    row("Preferences", [] { return new CTPreferences(nullptr, "preferences"); });
    row("New", [] { return new CTNewFileDlg(nullptr); });
    row("About", [] { return new CTAboutDlg(nullptr, "about", true, nullptr); });
    row("new palette", [] { return new CTNewPalFile(nullptr); });
    row("colour", [] { return new CTColorDialog(0, Qt::red, nullptr, true, false); });
    row("new gradient", [] { return new CTGradientNewDlg(nullptr); });
    row("delete gradient", [] { return new CTGradientDelete(nullptr); });
    row("Align", [] { return new CTAlignDlg(nullptr); });
    row("copy guide line", [] { return new CTCopyGuideLine(nullptr, "copy"); });
    row("grid options", [] { return new CTGridOptDlg(nullptr, "grid"); });
    row("guide line options", [] { return new CTGuideLinesOpt(nullptr, "guides"); });
    row("chart fill", [] { return new CTChartFill(nullptr, "fill"); });
    row("chart font", [] { return new CTChartFont(nullptr, "font", true); });
    row("chart grid", [] { return new CTChartGrid(nullptr, "grid", true, 3, 3); });
    row("chart style", [] { return new CTChartStyle(nullptr, "style", true); });
    row("chart wizard", [] { return new CTChartWizard(nullptr, "wizard"); });
    row("calendar wizard", [this] { return new CTCal_Wizard(&m_calendar, nullptr); });
}

void tst_TextFit::textsShowWhole()
{
    QFETCH(MakeDialog, make);
    // No row passes a parent, so the unique_ptr owns the dialog and also deletes it when a check
    // below leaves the method early.
    std::unique_ptr<QWidget> dialog(make());
    dialog->show();
    // Showing the window activates its layouts; measuring earlier could read sizes from before the
    // layout.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    for (QWidget *control : dialog->findChildren<QWidget *>()) {
        const int lacking = textShortfall(control);
        // isVisibleTo asks whether the control would show along with the dialog, so one that is
        // hidden, or sits in a hidden container, is passed over even when its text would not fit.
        if (lacking == 0 || !control->isVisibleTo(dialog.get()))
            continue;
        // Needed for the message alone. For a control that is neither button nor label it stays
        // empty.
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(control))
            text = label->text();
        // QFAIL returns from the method, so a row reports the first control that falls short and
        // leaves the rest unmeasured.
        QFAIL(qPrintable(QStringLiteral("\"%1\" lacks %2 pixels").arg(text).arg(lacking)));
    }
}

QTEST_MAIN(tst_TextFit)
#include "tst_textfit.moc"
