/*
 * Checks that the block editors open their dialogs on the values they are given, hand back what
 * was set in them and report a cancelled dialog. No user is needed: each test installs a function
 * with setDialogExec, which receives the dialog, reads or changes its widgets and returns the
 * result code the editor then acts on. One test goes through a real document and its undo stack,
 * which needs the editors registered as the current EditorHost. The installed functions capture
 * locals of their test by reference, so they must be cleared before another test opens a dialog.
 */
#include "app/blockeditors.h"

#include "../document/documentfixture.h"
#include "app/dialogexec.h"
#include "arttext/artdlg.h"
#include "arttext/arttext.h"
#include "calendar/mastercalendar.h"
#include "charts/chartfill.h"
#include "charts/chartobject.h"
#include "charts/chartwizardresult.h"
#include "charts/dialogs/chartfill.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/dialogs/chartstyle.h"
#include "charts/dialogs/chartwizard.h"
#include "charts/grid/gridcontrol.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/patterndlg.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/shape.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWizard>

namespace {

// Finishes a dialog with its own OK button, as a user would.
int clickOk(QDialog *dialog)
{
    // A wizard is walked to its last page and finished there.
    if (auto *wizard = qobject_cast<QWizard *>(dialog)) {
        // A wizard that was not shown has no current page, and nextId() is then -1. Without the
        // restart the loop would end at once and Finish would be clicked on no page.
        wizard->restart();
        while (wizard->nextId() != -1)
            wizard->next();
        wizard->button(QWizard::FinishButton)->click();
        return wizard->result();
    }
    // The standard button box is asked first. The searches below only fill in when nothing was
    // found so far, so the first match wins and a box's OK is never replaced by another button.
    QPushButton *ok = nullptr;
    if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
        ok = buttons->button(QDialogButtonBox::Ok);
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (!ok && button->text() == QLatin1String("OK"))
            ok = button;
    }
    // The calendar wizard finishes from the step it shows.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // isVisibleTo() tells whether the button would show if the dialog did, so it works on a
        // dialog that is not on screen and still skips a Finish button hidden at the current step.
        if (!ok && button->text() == QLatin1String("Finish") && button->isVisibleTo(dialog))
            ok = button;
    }
    // A dialog without a usable button counts as rejected, so the calling test fails on the
    // editor's answer instead of crashing on a null pointer.
    if (!ok)
        return int(QDialog::Rejected);
    // The click runs the dialog's own slots, so result() is Accepted only if they really accepted
    // it; a dialog that refuses keeps its initial Rejected.
    ok->click();
    return dialog->result();
}

} // namespace

class tst_BlockEditors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fillEditorsStartOnTheBlocksFill();
    void cancelledEditorsAnswerNothing();
    void dialogsAreFinishedWithOk_data();
    void dialogsAreFinishedWithOk();
    void chartWizardHandsBackItsGrid();
    void chartDialogsEditWhatTheyAreGiven();
    void insertedChartTakesTheWizardAndItsDataUndo();
    void artTextTakesTheDialogsSettings();
    void newArtTextIsWrittenWithTheDialogsDefaults();

private:
    QWidget m_parent;
};

// The pattern editor lists the user's libraries and reads the shared one: folders of the test's
// own.
void tst_BlockEditors::initTestCase()
{
    Paths::setHome(QDir::homePath());
    Paths::setDataRoot(QDir::homePath());
}

void tst_BlockEditors::cleanup()
{
    // Drops the function of the finished test, whose captured locals are gone by now.
    setDialogExec({});
    // The art text tests read this global: one changes it to another font, and the one after it
    // expects Arial again.
    currentFontName = QStringLiteral("Arial");
}

void tst_BlockEditors::fillEditorsStartOnTheBlocksFill()
{
    BlockEditors editors(&m_parent);
    CTPatternEdit start;
    start.setPatternStyle(3);
    QList<QWidget *> parents;
    // Style -1 stays if no pattern dialog ever came, so the comparison with 3 below also proves
    // that the right dialog was opened.
    int startStyle = -1;
    setDialogExec([&](QDialog *dialog) {
        parents << dialog->parentWidget();
        if (auto *patternDialog = qobject_cast<CTPatternDlg *>(dialog)) {
            startStyle = patternDialog->pattern.patternStyle();
            // The change is made to the dialog's own pattern. The result must carry 7 while the
            // caller's start object still has 3, which shows that the editor does not write
            // through the pointer it was given.
            patternDialog->pattern.setPatternStyle(7);
        }
        return int(QDialog::Accepted);
    });
    std::unique_ptr<CTPatternEdit> pattern = editors.editPattern(&start);
    QVERIFY(pattern);
    QCOMPARE(startStyle, 3);
    QCOMPARE(pattern->patternStyle(), 7);
    QCOMPARE(start.patternStyle(), 3);

    CTGradientFieldEdit gradient;
    gradient.createCell(0, 0)->Angle = 45;
    CTGradientFieldEdit seen;
    setDialogExec([&](QDialog *dialog) {
        parents << dialog->parentWidget();
        // Only looks at the field and leaves it alone, so accepting must give back an equal
        // gradient.
        if (auto *gradientDialog = qobject_cast<CTGradientDlg *>(dialog))
            seen = gradientDialog->field;
        return int(QDialog::Accepted);
    });
    std::unique_ptr<CTGradientFieldEdit> edited = editors.editGradient(&gradient);
    QVERIFY(edited);
    QVERIFY(seen == gradient);
    QVERIFY(*edited == gradient);
    // A null start is allowed and opens the dialog on a default field. The comparison after it
    // also shows that seen was overwritten, since it held the 45 degree gradient before.
    QVERIFY(editors.editGradient(nullptr));
    QVERIFY(seen == CTGradientFieldEdit());
    // Three dialogs were opened: one for the pattern and two for the gradients. Each must have the
    // widget given to BlockEditors as its parent.
    QCOMPARE(parents, (QList<QWidget *> {&m_parent, &m_parent, &m_parent}));
}

void tst_BlockEditors::cancelledEditorsAnswerNothing()
{
    BlockEditors editors(&m_parent);
    // Every dialog is turned down. The fill editors must then answer with a null pointer and the
    // others with false.
    setDialogExec([](QDialog *) { return int(QDialog::Rejected); });
    QVERIFY(!editors.editPattern(nullptr));
    QVERIFY(!editors.editGradient(nullptr));
    ChartWizardResult chart;
    QVERIFY(!editors.runChartWizard(&chart));
    ChartFormat format;
    QVERIFY(!editors.editChartFormat(format));
    QVERIFY(!editors.editChartData(chart.grid));
    int type = 1, subtype = 1;
    QVERIFY(!editors.editChartStyle(type, subtype, false));
    std::vector<ChartFill> fills;
    std::vector<QPen> pens;
    QVERIFY(!editors.editChartFills(fills, pens));
    CTMaster_Calendar calendar(nullptr);
    QVERIFY(!editors.runCalendarWizard(&calendar));
    std::unique_ptr<CTArtText> art;
    QVERIFY(!editors.newArtText(nullptr, art));
}

void tst_BlockEditors::dialogsAreFinishedWithOk_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("title");
    // The number picks the editor call in the test below. The titles are compared exactly, so the
    // blank at the end of the first one counts.
    QTest::newRow("chart") << 0 << QStringLiteral("Diagram Wizard ");
    QTest::newRow("calendar") << 1 << QStringLiteral("Calendar Wizard - Step1");
    QTest::newRow("art text") << 2 << QStringLiteral("ArtText Properties");
}

// The dialogs of the inserts are finished with their OK or Finish button.
void tst_BlockEditors::dialogsAreFinishedWithOk()
{
    QFETCH(int, editor);
    QFETCH(QString, title);
    BlockEditors editors(&m_parent);
    QStringList shown;
    setDialogExec([&shown](QDialog *dialog) {
        shown << dialog->windowTitle();
        return clickOk(dialog);
    });
    CTMaster_Calendar calendar(nullptr);
    ChartWizardResult chart;
    std::unique_ptr<CTArtText> art;
    bool accepted = false;
    if (editor == 0)
        accepted = editors.runChartWizard(&chart);
    else if (editor == 1)
        accepted = editors.runCalendarWizard(&calendar);
    else
        accepted = editors.newArtText(nullptr, art) && art;
    QVERIFY(accepted);
    // Comparing the whole list also proves that exactly one dialog came up.
    QCOMPARE(shown, QStringList({title}));
}

void tst_BlockEditors::chartWizardHandsBackItsGrid()
{
    BlockEditors editors(&m_parent);
    QSize size;
    setDialogExec([&](QDialog *dialog) {
        auto *wizard = qobject_cast<CTChartWizard *>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        // Taken before the wizard is touched, so it is the size the editor or the wizard itself
        // chose.
        size = wizard->size();
        wizard->restart();
        // List rows count from 0 but types and subtypes from 1: rows 1 and 3 must come back as
        // type 2 and subtype 4.
        wizard->stylePage->typeList->setCurrentRow(1);
        wizard->stylePage->subtypeView->setCurrentRow(3);
        wizard->next();
        wizard->dataPage->delonerow();
        // Set after the row is deleted, so the indexes refer to the smaller grid and cell (1, 2)
        // lies in its last row.
        wizard->dataPage->grid->setCellText(1, 2, QStringLiteral("7.5"));
        wizard->next();
        wizard->formattingPage->format.majorCount = 9;
        wizard->button(QWizard::FinishButton)->click();
        return wizard->result();
    });
    ChartWizardResult chart;
    QVERIFY(editors.runChartWizard(&chart));
    const ChartWizardResult *result = &chart;
    QCOMPARE(size, QSize(430, 410));
    QCOMPARE(result->type, 2);
    QCOMPARE(result->subtype, 4);
    QCOMPARE(result->format.majorCount, 9);
    QCOMPARE(result->grid.numRows(), 2);
    QCOMPARE(result->grid.numCols(), 6);
    QCOMPARE(result->grid.cellText(1, 2), QStringLiteral("7.5"));
    // The open cell editor was committed before the texts were taken.
    QVERIFY(result->grid.isCommitted());
}

// A chart made through the wizard holds what the wizard showed; "Chart Data " shows its values
// and changes them in one step that undoes.
void tst_BlockEditors::insertedChartTakesTheWizardAndItsDataUndo()
{
    DocumentEnvironment environment;
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTPage *page = doc->page(1);
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(QPoint(100, 100), QPoint(599, 499), true), page, 0);
    page->insertBlock(block, true);
    BlockEditors editors(&m_parent);
    // The block's and the chart's slots take no editor argument; they reach the dialogs through
    // the current host.
    EditorHost::setCurrent(&editors);

    setDialogExec([](QDialog *dialog) {
        auto *wizard = qobject_cast<CTChartWizard *>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        wizard->restart();
        wizard->stylePage->subtypeView->setCurrentRow(4);
        wizard->next();
        // Cuts the grid down to 2 by 2, so that all its values can be compared below.
        for (int i = 0; i < 4; ++i)
            wizard->dataPage->delonecol();
        wizard->dataPage->delonerow();
        wizard->dataPage->grid->setCellText(0, 0, QStringLiteral("1.5"));
        // Text that is no number, to see what the chart makes of it.
        wizard->dataPage->grid->setCellText(1, 1, QStringLiteral("abc"));
        wizard->next();
        wizard->formattingPage->format.axisLocation = 2;
        wizard->button(QWizard::FinishButton)->click();
        return wizard->result();
    });
    block->slotInsertChart();
    CTChartObject *chart = block->chart();
    QVERIFY(chart);
    QCOMPARE(frameNames(doc->undoStack()).last(), QStringLiteral("Insert Chart"));
    QCOMPARE(chart->type, 1);
    QCOMPARE(chart->subtype, 5);
    QCOMPARE(chart->rowCount, 2);
    QCOMPARE(chart->columnCount, 2);
    // Values are stored row by row: 1.5 was typed, 2 and 12 were already in the grid, and "abc"
    // became 0.
    QCOMPARE(chart->values, (std::vector<double> {1.5, 2, 12, 0}));
    QCOMPARE(chart->format.axisLocation, 2);
    // Not touched in the wizard, so this is the format's own starting value.
    QCOMPARE(chart->format.majorCount, 4);

    QStringList shown;
    setDialogExec([&shown](QDialog *dialog) {
        auto *data = qobject_cast<CTChartGrid *>(dialog);
        if (!data)
            return int(QDialog::Rejected);
        for (int r = 0; r < data->grid->numRows(); ++r)
            for (int c = 0; c < data->grid->numCols(); ++c)
                shown << data->grid->cellText(r, c);
        // The new row has index 2. Only its second cell is filled; the first must arrive as 0,
        // which makes the values end in 0, 3.
        data->addonerow();
        data->grid->setCellText(2, 1, QStringLiteral("3"));
        return clickOk(dialog);
    });
    // Counted before the edit, so that the added row and the changed cell together can be shown to
    // make just one frame.
    const int frames = int(frameNames(doc->undoStack()).size());
    chart->slotDGrid();
    QCOMPARE(shown, QStringList({"1.5", "2", "12", "0"}));
    QCOMPARE(chart->rowCount, 3);
    QCOMPARE(chart->values, (std::vector<double> {1.5, 2, 12, 0, 0, 3}));
    QCOMPARE(frameNames(doc->undoStack()).size(), frames + 1);
    QCOMPARE(frameNames(doc->undoStack()).last(), QStringLiteral("Chart Data"));
    // One undo must take back both the row count and the values, since the two have to agree.
    doc->undoStack()->undo(0);
    QCOMPARE(chart->rowCount, 2);
    QCOMPARE(chart->values, (std::vector<double> {1.5, 2, 12, 0}));
    // The host is a local object, so the global pointer must not outlive this function.
    EditorHost::setCurrent(nullptr);
}

// Each chart dialog starts from the chart's values and hands back what the user set.
void tst_BlockEditors::chartDialogsEditWhatTheyAreGiven()
{
    BlockEditors editors(&m_parent);
    ChartFormat format;
    format.majorCount = 12;
    int shownMajor = 0;
    setDialogExec([&](QDialog *dialog) {
        auto *properties = qobject_cast<CTChartFont *>(dialog);
        if (!properties)
            return int(QDialog::Rejected);
        // Read before it is changed: 12 shows that the dialog was loaded from the format, and 9
        // afterwards that the format was written back.
        shownMajor = properties->majorSpinBox()->value();
        properties->majorSpinBox()->setValue(9);
        return int(QDialog::Accepted);
    });
    QVERIFY(editors.editChartFormat(format));
    QCOMPARE(shownMajor, 12);
    QCOMPARE(format.majorCount, 9);

    setDialogExec([&](QDialog *dialog) {
        auto *style = qobject_cast<CTChartStyle *>(dialog);
        if (!style)
            return int(QDialog::Rejected);
        // Again rows from 0 against numbers from 1: rows 1 and 5 give type 2 and subtype 6,
        // replacing the 1 and 1 passed in by reference.
        style->typeList->setCurrentRow(1);
        style->subtypeView->setCurrentRow(5);
        return int(QDialog::Accepted);
    });
    int type = 1, subtype = 1;
    QVERIFY(editors.editChartStyle(type, subtype, false));
    QCOMPARE(type, 2);
    QCOMPARE(subtype, 6);

    std::vector<ChartFill> fills(2);
    auto pattern = std::make_unique<CTPatternEdit>();
    pattern->setPatternStyle(5);
    // The two series get different fills, so a mix-up between them would show in the comparison
    // with the copy.
    fills[1] = ChartFill(std::move(pattern));
    std::vector<QPen> pens {QPen(Qt::black, 0), QPen(Qt::red, 0)};
    QStringList labels;
    int current = -1;
    setDialogExec([&](QDialog *dialog) {
        auto *formatting = qobject_cast<CTChartFill *>(dialog);
        if (!formatting)
            return int(QDialog::Rejected);
        for (int i = 0; i < formatting->seriesList->count(); ++i)
            labels << formatting->seriesList->item(i)->text();
        // Read before the selection moves, to check that the dialog opens on the first series.
        current = formatting->seriesList->currentRow();
        formatting->seriesList->setCurrentRow(1);
        // Applies to the selected series, here the second. Its pen must turn dotted and stay red,
        // while the first pen and both fills stay as they were.
        formatting->slotPen(Qt::DotLine);
        return int(QDialog::Accepted);
    });
    const std::vector<ChartFill> before = fills;
    QVERIFY(editors.editChartFills(fills, pens));
    QCOMPARE(labels, QStringList({"1", "2"}));
    QCOMPARE(current, 0);
    QVERIFY(fills == before);
    QCOMPARE(pens, (std::vector<QPen> {QPen(Qt::black, 0), QPen(Qt::red, 0, Qt::DotLine)}));
}

void tst_BlockEditors::artTextTakesTheDialogsSettings()
{
    BlockEditors editors(&m_parent);
    currentFontName = QStringLiteral("DejaVu Sans");
    setDialogExec([](QDialog *dialog) {
        auto *art = qobject_cast<CTArtDlg *>(dialog);
        if (!art)
            return int(QDialog::Rejected);
        art->text = QStringLiteral("Hello");
        art->letterDistance = 8;
        // The same value as QDialog::Accepted.
        return 1;
    });
    std::unique_ptr<CTArtText> art;
    QVERIFY(editors.newArtText(nullptr, art));
    QVERIFY(art);
    QCOMPARE(art->text, QStringLiteral("Hello"));
    QCOMPARE(art->letterDistance, 8);
    QCOMPARE(art->contourPen, QPen(QColor(255, 0, 0), 0));
    QCOMPARE(art->fontName, QStringLiteral("DejaVu Sans"));
    // All four fills must exist although the dialog was only given a text and a letter distance.
    QVERIFY(art->textPattern && art->shadowPattern && art->textGradient && art->shadowGradient);
}

// Accepted as it opens, a new art text has the dialog's defaults and no shadow.
void tst_BlockEditors::newArtTextIsWrittenWithTheDialogsDefaults()
{
    BlockEditors editors(&m_parent);
    // Nothing is set before OK is clicked, so what is written below comes from the defaults alone.
    setDialogExec(clickOk);
    std::unique_ptr<CTArtText> art;
    QVERIFY(editors.newArtText(nullptr, art));
    QCOMPARE(art->textPattern->bkgColor(), QColor(255, 255, 0));
    QCOMPARE(art->shadowPattern->bkgColor(), QColor(125, 125, 125));
    QCOMPARE(art->fontName, QStringLiteral("Arial"));
    CTXmlWriter writer;
    art->writeXml(&writer, true);
    const QString start = writer.lines().first();
    // The odd blanks before some equals signs are part of the written form and are matched as they
    // stand. The blank put in front makes a match begin at an attribute's name, so "Text" is not
    // found inside "ColText". On a failure the missing attribute is printed.
    for (const char *attribute :
         {"widthArtText=\"1\"", "Distancex=\"5\"", "Flags =\"0\"", "Shadowx =\"3\"",
          "Shadowy =\"3\"", "Flag_Text=\"0\"", "Flag_Shadow=\"0\"", "StrArtText=\"ArtText\"",
          "Text=\"0.52\"", "Shadow=\"0.52\"", "ColText=\"255,0,0\""})
        QVERIFY2(start.contains(QLatin1Char(' ') + QLatin1String(attribute)), attribute);
    QVERIFY(writer.lines().filter(QStringLiteral("ImageResource")).isEmpty());
}

QTEST_MAIN(tst_BlockEditors)
#include "tst_blockeditors.moc"
