/*
 * Runs a modal dialog of four pages that edits a calendar through a scaled working copy. The
 * constructor fills the preview record from the target, builds the pages from it and then creates
 * the sheet and the renderer that draws on it. The slots of the controls change the preview and
 * refresh the picture, while the target stays as it was until Finish or Default writes it. Fonts
 * are kept twice, full size in the wizard and scaled in the preview. Pictures picked here are
 * released by the wizard when it closes, after an accepted target has counted its own uses.
 */
#include "calendar/calwizard.h"

#include "app/helplauncher.h"
#include "app/widgets/numberentry.h"
#include "calendar/calendar.h"
#include "calendar/calfontchoice.h"
#include "calendar/calwindow.h"
#include "colour/pickers/colordialog.h"
#include "document/rounding.h"
#include "pictures/pixmap.h"
#include "text/model/fontattr.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int wizardPreviewWidth = 497;
constexpr int wizardPreviewHeight = 412;

const char *const wizardMonthNames[]
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString wizardNumber(int value) { return QString::asprintf("%i", value); }

QFont wizardFont(int pixelSize, int oldWeight)
{
    CalendarFont f;
    f.pointSize = pixelSize;
    f.weight = oldWeight;
    return f.font();
}

QComboBox *wizardCombo(QWidget *parent, const QRect &geometry, int visible)
{
    auto *box = new QComboBox(parent);
    box->setGeometry(geometry);
    box->setMaxVisibleItems(visible);
    QPalette white = box->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    box->setPalette(white);
    return box;
}

void wizardLabel(QWidget *parent, const char *text, const QRect &geometry, QFont *font = nullptr)
{
    auto *label = new QLabel(QLatin1String(text), parent);
    label->setGeometry(geometry);
    if (font)
        label->setFont(*font);
}

QLineEdit *wizardField(QWidget *parent, const QRect &geometry, int value)
{
    auto *field = new QLineEdit(parent);
    field->setGeometry(geometry);
    // Two characters are enough for the range 0 to 99 attached below.
    field->setMaxLength(2);
    field->setText(wizardNumber(value));
    NumberEntry::attach(field, 0, 99);
    return field;
}

// The whole number the field's text stands for as it is typed; false while the entry is no
// number yet (empty, a sign alone). A minus, or text that is no number, is refused at once: the
// field shows the value standing and says its range.
bool wizardTyped(QLineEdit *field, const QString &text, int standing, int *value)
{
    NumberEntry *entry = NumberEntry::of(field);
    const NumberEntry::Reading reading = entry->read(text);
    const QString t = text.trimmed();
    const bool signAlone = t == QLatin1String("-") || t == QLatin1String("+");
    if (reading.verdict == NumberEntry::Verdict::RefusedSign
        || (reading.verdict == NumberEntry::Verdict::NoNumber && !signAlone)) {
        // Setting the text emits textChanged again, so the slots that call this block the field's
        // signals first.
        field->setText(wizardNumber(standing));
        entry->tell(field);
    }
    // A lone sign also ends here, with the field left as typed so that the user can go on. The
    // caller's value is untouched.
    if (reading.verdict != NumberEntry::Verdict::Taken)
        return false;
    *value = int(reading.value);
    return true;
}

// The text read as a number of 0 or more; false when it is none, or negative: a refused sign
// refuses the whole entry, so that the digits typed after it are not taken for another number.
bool wizardParse(const QString &text, int *value)
{
    // Year entries are padded, as in "2024 ", hence the trimming. Text that is no number leaves ok
    // false and the value 0.
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= 0;
}

} // namespace

// Only reads the target. The order matters: the record first, then the pages that show it, then
// the sheet and last the renderer, which works on both.
CTCal_Wizard::CTCal_Wizard(CTCalendarSettings *target, QWidget *mainWindow)
    : QDialog(mainWindow), target(target)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Calendar Wizard - Step1"));
    setFixedSize(760, 420);

    // The preview: the sheet at most 497 x 412, in preview units.
    const int W = std::max(1, target->sheetWidth());
    const int H = std::max(1, target->sheetHeight());
    // The smaller ratio makes both sides fit. A sheet of 994 x 412 gives min(0.5, 1.0) = 0.5 and a
    // preview of 497 x 206. A small sheet is enlarged, as the ratio may exceed 1. The lower bounds
    // of 1 prevent a division by zero and an empty image.
    m_scale = std::min(double(wizardPreviewWidth) / W, double(wizardPreviewHeight) / H);
    const int pw = std::max(1, truncateToInt(m_scale * W));
    const int ph = std::max(1, truncateToInt(m_scale * H));
    preview.block = target->block;
    preview.LURD = {0, 0, pw, ph};
    preview.dWizStretch = 1.0;
    preview.nStretch = m_scale;

    // Init marks a calendar that has not been through Finish: it gets starting values for the
    // titles, the grid and the pictures. Otherwise the earlier choices are carried over.
    if (target->Init) {
        preview.monthNameStyle = 1;
        preview.BackColor = target->BackColor;
        preview.CurrentDate = target->CurrentDate;
        preview.ToDate = target->ToDate;
        preview.spacing = target->spacing;
        preview.LastDayPen = target->LastDayPen;
        preview.bHorizWeek = target->bHorizWeek;
        preview.picturePosition = 0;
        preview.bBackPic = false;
        preview.bGridLine = true;
        preview.bTile = false;
        preview.bStretch = false;
        preview.PicInterval = 0;
        preview.PageCount = 1;
        // Only the corner lasts, since setSize below replaces the extent once the fonts are known.
        preview.monthTitleRect = QRect(QPoint(5, 5), QPoint(9, 9));
        const int yw
                = truncateToInt(m_scale * (target->yearFont.width(QStringLiteral("2000")) + 10));
        const int hy = target->yearFont.height();
        preview.yearTitleRect = QRect(QPoint(pw - yw, ph - hy - 15), QPoint(pw - 1, ph - 16));
    } else {
        preview.monthNameStyle = target->monthNameStyle;
        preview.BackColor = target->BackColor;
        preview.CurrentDate = target->CurrentDate;
        preview.ToDate = target->ToDate;
        preview.spacing = target->spacing;
        preview.picturePosition = target->picturePosition;
        // The target's pictures are borrowed without counting a use. The owns flags are set only
        // when the user picks a picture here, so these are not released by the wizard.
        preview.sidePicture = target->sidePicture;
        preview.sidePixmap = target->sidePixmap;
        preview.backPicture = target->backPicture;
        preview.backPixmap = target->backPixmap;
        preview.bBackPic = target->bBackPic;
        preview.LastDayPen = target->LastDayPen;
        preview.PenText = target->PenText;
        preview.PenMounth = target->PenMounth;
        preview.PenGrid = target->PenGrid;
        preview.PenMonth0 = target->PenMonth0;
        preview.PenYear = target->PenYear;
        preview.bGridLine = target->bGridLine;
        preview.bTile = target->bTile;
        preview.bStretch = target->bStretch;
        preview.PicInterval = target->PicInterval;
        preview.bHorizWeek = target->bHorizWeek;
        preview.PageCount = target->PageCount;
        preview.monthTitleRect = target->monthTitleRect;
        preview.yearTitleRect = target->yearTitleRect;
    }

    // The members keep the full-size fonts and the preview gets scaled copies. Finish writes the
    // members back, so the rounding of the scale does not reach the calendar.
    dayFont = target->dayFont;
    monthFont = target->monthFont;
    yearFont = target->yearFont;
    preview.m_unIndexOfPage = 1;
    // This width reaches the target as well, because Finish copies the whole pen.
    preview.PenGrid.setWidth(1);
    preview.Column = target->Column;
    preview.CurrentDate = target->CurrentDate;
    preview.firstWeekday = target->firstWeekday;
    preview.Row = target->Row;
    preview.dayFont = previewFont(dayFont);
    preview.monthFont = previewFont(monthFont);
    preview.yearFont = previewFont(yearFont);
    // Needs the preview fonts and the month-name style set above, as the sizes are measured with
    // them.
    preview.monthTitleRect.setSize(monthSampleSize());
    preview.yearTitleRect.setSize(yearSampleSize());

    previewWindow = new CTCal_Window(this, &preview);
    // The pane is as large as the sheet, so its mouse positions are preview units without
    // conversion.
    previewWindow->setGeometry(4, 4, pw, ph);
    const char *const titles[] = {"Row and Column", "Picture", "Font", "Color"};
    QFont titleFont = wizardFont(12, 50);
    for (int i = 0; i < 4; ++i) {
        steps[i] = new QGroupBox(QLatin1String(titles[i]), this);
        steps[i]->setGeometry(505, 2, 250, 412);
        steps[i]->setFont(titleFont);
    }
    // The slots draw through the renderer, which does not exist yet. The pages therefore give
    // their controls the starting values before connecting them, and no slot runs during
    // construction.
    buildRowAndColumn(steps[0]);
    buildPicture(steps[1]);
    buildFont(steps[2]);
    buildColor(steps[3]);
    showStep(0);

    // The renderer is given a record that already names its sheet, so the image comes first; the
    // destructor takes them down in the reverse order.
    m_previewSheet = std::make_unique<QImage>(pw, ph, QImage::Format_RGB32);
    m_previewSheet->fill(Qt::white);
    preview.sheet = m_previewSheet.get();
    previewRenderer = std::make_unique<CTCalendar>(&preview);
    previewRenderer->prepareLayout();
    previewRenderer->drawSheet();
}

CTCal_Wizard::~CTCal_Wizard()
{
    // The painter on the preview sheet goes before the sheet.
    previewRenderer.reset();
    // Does nothing after accepting or reject, which have already cleared the flags. It matters
    // when the dialog is destroyed without either.
    releaseChosenPictures();
}

// The scaled size is cut, not rounded: 15 points at a scale of 0.5 give 7. The other attributes
// are kept.
CalendarFont CTCal_Wizard::previewFont(const CalendarFont &font) const
{
    CalendarFont f = font;
    f.pointSize = truncateToInt(m_scale * font.pointSize);
    return f;
}

// Measures the area in which the month title can be grabbed. Full names take a wide sample, short
// names and numbers a narrow one. The preview's font and style must be current when this is
// called.
QSize CTCal_Wizard::monthSampleSize() const
{
    const CalendarFont &f = preview.monthFont;
    const QString sample
            = preview.monthNameStyle == 1 ? QStringLiteral("NOvember") : QStringLiteral("FJb ");
    return QSize(f.width(sample), f.height() - f.descent());
}

// Four digits stand for the year, whatever year is shown.
QSize CTCal_Wizard::yearSampleSize() const
{
    const CalendarFont &f = preview.yearFont;
    return QSize(f.width(QStringLiteral("2222")), f.height() - f.descent());
}

// The slots come as SLOT() strings and are looked up by name at run time, so a misspelt one
// compiles and fails only when connecting. A null back or next leaves that button out, as on the
// first and the last page.
void CTCal_Wizard::addStepButtons(QGroupBox *frame, const char *back, const char *next,
                                  const char *finish)
{
    auto button = [frame](const char *text, const QRect &geometry) {
        auto *b = new QPushButton(QLatin1String(text), frame);
        b->setGeometry(geometry);
        return b;
    };
    connect(button("Cancel", QRect(15, 370, 60, 25)), &QPushButton::clicked, this,
            &CTCal_Wizard::slotCancel);
    connect(button("Finish", QRect(95, 370, 60, 25)), SIGNAL(clicked()), this, finish);
    connect(button("Help", QRect(175, 370, 60, 25)), &QPushButton::clicked, this,
            &CTCal_Wizard::slotHelp);
    if (back)
        connect(button("Back", QRect(50, 340, 60, 25)), SIGNAL(clicked()), this, back);
    if (next)
        connect(button("Next", QRect(150, 340, 60, 25)), SIGNAL(clicked()), this, next);
}

// Offers ten years starting with the given one: 2024 gives 2024 to 2033. Since the list begins at
// the start year, no end year before it can be picked. Refilling does not emit activated, so
// slotChangeYear1 does not run.
void CTCal_Wizard::fillToYears(int from)
{
    toYear->clear();
    for (int y = from; y <= from + 9; ++y)
        toYear->addItem(QString::asprintf("%4i ", y));
}

void CTCal_Wizard::buildRowAndColumn(QGroupBox *frame)
{
    wizardLabel(frame, "Year ", QRect(15, 30, 50, 25));
    wizardLabel(frame, "Month ", QRect(135, 30, 50, 25));
    const int startYear = preview.CurrentDate.year();
    // Ten years either side of the start year, so that any calendar can keep its own.
    fromYear = wizardCombo(frame, QRect(55, 20, 65, 25), 8);
    for (int y = startYear - 10; y <= startYear + 9; ++y)
        fromYear->addItem(QString::asprintf("%4i ", y));
    // Entry 10 is the start year itself: for 2024 the list runs from 2014 to 2033.
    fromYear->setCurrentIndex(10);
    fromMonth = wizardCombo(frame, QRect(180, 20, 55, 25), 5);
    toYear = wizardCombo(frame, QRect(55, 50, 65, 25), 8);
    fillToYears(startYear);
    // An end year beyond the ten entries is shown as the nearest one; for a start in 2024, 2040
    // shows as 2033. The date in the preview keeps its own year.
    toYear->setCurrentIndex(std::clamp(preview.ToDate.year() - startYear, 0, 9));
    toMonth = wizardCombo(frame, QRect(180, 50, 55, 25), 5);
    for (const char *name : wizardMonthNames) {
        fromMonth->addItem(QLatin1String(name));
        toMonth->addItem(QLatin1String(name));
    }
    fromMonth->setCurrentIndex(preview.CurrentDate.month() - 1);
    toMonth->setCurrentIndex(preview.ToDate.month() - 1);
    // The signal activated comes only from the user's choice, so the slots can set the indexes of
    // these boxes without calling one another.
    connect(fromYear, &QComboBox::activated, this, &CTCal_Wizard::slotChangeYear);
    connect(fromMonth, &QComboBox::activated, this, &CTCal_Wizard::slotChangeMonth);
    connect(toYear, &QComboBox::activated, this, &CTCal_Wizard::slotChangeYear1);
    connect(toMonth, &QComboBox::activated, this, &CTCal_Wizard::slotChangeMonth1);

    auto *grid = new QGroupBox(frame);
    grid->setGeometry(50, 130, 150, 65);
    wizardLabel(grid, "Row", QRect(10, 5, 60, 25));
    wizardLabel(grid, "Column", QRect(10, 35, 60, 25));
    rows = wizardField(grid, QRect(90, 10, 30, 20), int(target->Row));
    columns = wizardField(grid, QRect(90, 35, 30, 20), int(target->Column));
    // Unlike activated, textChanged also follows setText, which is why the slots of the number
    // fields block signals while they correct the text.
    connect(rows, &QLineEdit::textChanged, this, &CTCal_Wizard::slotM_count_row);
    connect(columns, &QLineEdit::textChanged, this, &CTCal_Wizard::slotCountCol);

    wizardLabel(frame, "Select First Day", QRect(20, 240, 145, 25));
    firstDay = wizardCombo(frame, QRect(135, 235, 55, 25), 10);
    firstDay->addItem(QStringLiteral("Mon"));
    firstDay->addItem(QStringLiteral("Sun"));
    // Only Monday and Sunday are offered; a record with another first weekday shows Mon.
    firstDay->setCurrentIndex(target->firstWeekday == 6 ? 1 : 0);
    connect(firstDay, &QComboBox::activated, this, &CTCal_Wizard::slotChangeWeek);

    wizardLabel(frame, "Interval", QRect(50, 270, 105, 25));
    interval = wizardField(frame, QRect(140, 275, 30, 20), int(preview.spacing));
    connect(interval, &QLineEdit::textChanged, this, &CTCal_Wizard::slotM_ChangeInterval);
    horizWeek = new QCheckBox(QStringLiteral("Week Horiz/Vertical Location "), frame);
    horizWeek->setGeometry(40, 300, 185, 25);
    horizWeek->setChecked(preview.bHorizWeek);
    connect(horizWeek, &QCheckBox::clicked, this, &CTCal_Wizard::slotHorizWeek);

    auto *defaults = new QPushButton(QStringLiteral("Default"), frame);
    // Takes the place that Back has on the later pages, since this page has none.
    defaults->setGeometry(50, 340, 60, 25);
    connect(defaults, &QPushButton::clicked, this, &CTCal_Wizard::slotM_wizDefault);
    addStepButtons(frame, nullptr, SLOT(slotM_cr_next()), SLOT(slotM_RowFinish()));
}

void CTCal_Wizard::buildPicture(QGroupBox *frame)
{
    auto *group = new QGroupBox(frame);
    group->setGeometry(15, 30, 220, 160);
    positions = new QButtonGroup(group);
    const char *const names[] = {"Up/Horizontal Picture", "Left/Vertical Picture",
                                 "Rigth/Vertical Picture", "Down/Horizontal Picture"};
    for (int id = 0; id < 4; ++id) {
        auto *radio = new QRadioButton(QLatin1String(names[id]), group);
        radio->setGeometry(40, 20 + 20 * id, 160, 25);
        // Button ids run from 0 to 3 and stored positions from 1 to 4, because position 0 means no
        // picture. With 0 no button is checked.
        radio->setChecked(unsigned(id) + 1 == preview.picturePosition);
        positions->addButton(radio, id);
    }
    connect(positions, &QButtonGroup::idClicked, this, &CTCal_Wizard::slotM_PicPic);
    pictureSize = new QScrollBar(Qt::Horizontal, group);
    pictureSize->setGeometry(30, 120, 160, 20);
    pictureSize->setRange(0, 100);
    pictureSize->setSingleStep(1);
    pictureSize->setPageStep(10);
    pictureSize->setValue(preview.PicInterval);
    // The size bar has an effect only while a side picture is placed, so it follows the position.
    pictureSize->setEnabled(preview.picturePosition != 0);
    connect(pictureSize, &QScrollBar::valueChanged, this, &CTCal_Wizard::slotM_PicInterval);

    backPicture = new QCheckBox(QStringLiteral("Background Picture"), frame);
    backPicture->setGeometry(30, 250, 128, 25);
    backPicture->setChecked(preview.bBackPic);
    connect(backPicture, &QCheckBox::clicked, this, &CTCal_Wizard::slotM_PicBack);
    tile = new QCheckBox(QStringLiteral("Tile"), frame);
    tile->setGeometry(170, 240, 60, 25);
    tile->setChecked(preview.bTile);
    stretch = new QCheckBox(QStringLiteral("Stretch"), frame);
    stretch->setGeometry(170, 265, 60, 25);
    stretch->setChecked(preview.bStretch);
    // Tiling and stretching apply to the background picture, so both boxes follow its flag.
    tile->setEnabled(preview.bBackPic);
    stretch->setEnabled(preview.bBackPic);
    connect(tile, &QCheckBox::clicked, this, &CTCal_Wizard::slotM_PicTile);
    connect(stretch, &QCheckBox::clicked, this, &CTCal_Wizard::slotM_PicStretch);
    addStepButtons(frame, SLOT(slotCalPicBack()), SLOT(slotM_PicNext()), SLOT(slotM_PicFinish()));
}

void CTCal_Wizard::buildFont(QGroupBox *frame)
{
    QFont big = wizardFont(16, 80);
    wizardLabel(frame, "Select Font", QRect(70, 15, 160, 35), &big);
    auto button = [this, frame](const char *text, int y, void (CTCal_Wizard::*slot)()) {
        auto *b = new QPushButton(QLatin1String(text), frame);
        b->setGeometry(75, y, 140, 30);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button("Font", 85, &CTCal_Wizard::slotM_sel_font);
    button("Font for Month", 130, &CTCal_Wizard::slotM_month_font);
    button("Font for Year", 175, &CTCal_Wizard::slotYearFont);
    button(" Default ", 250, &CTCal_Wizard::slotM_def_font);
    addStepButtons(frame, SLOT(slotM_back_font()), SLOT(slotM_next_font()),
                   SLOT(slotM_FontFinish()));
}

void CTCal_Wizard::buildColor(QGroupBox *frame)
{
    QFont big = wizardFont(16, 80);
    wizardLabel(frame, "Select Color", QRect(70, 15, 125, 35), &big);
    auto button = [this, frame](const char *text, int y, void (CTCal_Wizard::*slot)()) {
        auto *b = new QPushButton(QLatin1String(text), frame);
        b->setGeometry(80, y, 95, 30);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(" Day off Color", 70, &CTCal_Wizard::slotColorLastDay);
    button("Week Color", 130, &CTCal_Wizard::slotM_color_month);
    button("Grid Color", 190, &CTCal_Wizard::slotM_color_grid);
    gridLine = new QCheckBox(QStringLiteral("With Gridline"), frame);
    gridLine->setGeometry(80, 270, 160, 25);
    gridLine->setChecked(preview.bGridLine);
    connect(gridLine, &QCheckBox::clicked, this, &CTCal_Wizard::slotGridLine);
    addStepButtons(frame, SLOT(slotM_color_back()), nullptr, SLOT(slotM_finish()));
}

void CTCal_Wizard::showStep(int step)
{
    // The four pages lie on top of each other, so just one may be visible. The steps count from 0
    // and the window title from 1.
    for (int i = 0; i < 4; ++i)
        steps[i]->setVisible(i == step);
    setWindowTitle(QStringLiteral("Calendar Wizard - Step%1").arg(step + 1));
}

// Draws into the sheet image at once and then asks both widgets to repaint from it. It does not
// lay out again: a change that needs prepareLayout must call it first, as slotM_PicInterval does.
void CTCal_Wizard::redrawPreview()
{
    previewRenderer->drawSheet();
    update();
    previewWindow->update();
}

void CTCal_Wizard::setStylePopup(QMenu *popup)
{
    // Keeps only the newest style menu. The old one is deleted later rather than at once, since it
    // may still be handling an event. Finish passes null to drop the last.
    if (stylePopup && stylePopup != popup)
        stylePopup->deleteLater();
    stylePopup = popup;
}

// ---------------------------------------------------------------------------------------------
// Navigation

void CTCal_Wizard::slotM_cr_next() { showStep(1); }

void CTCal_Wizard::slotCalPicBack() { showStep(0); }

void CTCal_Wizard::slotM_PicNext() { showStep(2); }

void CTCal_Wizard::slotM_back_font() { showStep(1); }

void CTCal_Wizard::slotM_next_font() { showStep(3); }

void CTCal_Wizard::slotM_color_back() { showStep(2); }

void CTCal_Wizard::slotHelp()
{
    showHelpPage(QStringLiteral("Inserting_Objects/insert_calendar.html"));
}

// ---------------------------------------------------------------------------------------------
// Dates and layout

void CTCal_Wizard::slotM_oncheck_clm()
{
    const QDate &from = preview.CurrentDate;
    const QDate &to = preview.ToDate;
    // Counts the months from start to end and divides them by the months on a page. November 2024
    // to February 2025 is 2 + 12 - 11 = 3; with two months a page, 3 / 2 + 1 gives 2 pages for the
    // four months. An end before the start counts as 0 and gives one page.
    const int span = std::max(0, to.month() + 12 * (to.year() - from.year()) - from.month());
    preview.PageCount = unsigned(span) / std::max(1u, preview.Row * preview.Column) + 1;
    redrawPreview();
}

void CTCal_Wizard::slotM_oncheck_row() { redrawPreview(); }

void CTCal_Wizard::slotChangeYearMonth() { slotM_oncheck_clm(); }

void CTCal_Wizard::slotChangeYear(int index)
{
    fromYear->setCurrentIndex(index);
    int year = 0;
    if (!wizardParse(fromYear->itemText(index), &year))
        return;
    // A new start year shortens the range to one month: the end date becomes the start date, and
    // the end boxes are refilled and reset to match.
    preview.CurrentDate = QDate(year, preview.CurrentDate.month(), 1);
    fillToYears(year);
    toYear->setCurrentIndex(0);
    preview.ToDate = preview.CurrentDate;
    toMonth->setCurrentIndex(preview.ToDate.month() - 1);
    slotM_oncheck_clm();
}

void CTCal_Wizard::slotChangeMonth(int index)
{
    preview.CurrentDate = QDate(preview.CurrentDate.year(), index + 1, 1);
    // The end takes the new month too but keeps its year. March 2024 to May 2025 with June chosen
    // becomes June 2024 to June 2025, so the end cannot fall before the start.
    preview.ToDate = QDate(preview.ToDate.year(), index + 1, 1);
    toMonth->setCurrentIndex(index);
    slotM_oncheck_clm();
}

void CTCal_Wizard::slotChangeMonth1(int index)
{
    const QDate &from = preview.CurrentDate;
    // Within one year the end month may not precede the start. With a start in September, choosing
    // March puts the box and the date back to September.
    if (from.year() == preview.ToDate.year() && from.month() > index + 1) {
        toMonth->setCurrentIndex(from.month() - 1);
        preview.ToDate = QDate(from.year(), from.month(), 1);
    } else {
        preview.ToDate = QDate(preview.ToDate.year(), index + 1, 1);
    }
    slotM_oncheck_clm();
}

void CTCal_Wizard::slotChangeYear1(int index)
{
    int year = 0;
    if (!wizardParse(toYear->itemText(index), &year))
        return;
    // The end month falls back to the start month. With a start in September 2024, choosing 2025
    // gives September 2025, and choosing 2024 gives a single month.
    preview.ToDate = QDate(year, preview.CurrentDate.month(), 1);
    toMonth->setCurrentIndex(preview.ToDate.month() - 1);
    slotM_oncheck_clm();
}

// Keeps the titles in proportion when the number of rows or columns changes: twice as many columns
// halve the distance from the left. The vertical flag selects tops and rows, otherwise lefts and
// columns. The new count must not be 0, as it divides; the callers raise it to 1.
void CTCal_Wizard::scaleTitles(bool vertical, unsigned before, unsigned after)
{
    QRect *titles[2] = {&preview.monthTitleRect, &preview.yearTitleRect};
    for (int i = 0; i < 2; ++i) {
        QRect *r = titles[i];
        ScaledEdge &edge = vertical ? m_titleTops[i] : m_titleLefts[i];
        const int at = vertical ? r->top() : r->left();
        // The product of place and count is kept so that repeated changes lose nothing. A left of
        // 100 at 2 columns stores 200; 3 columns show 66, and back at 2 it is 100 again, where
        // scaling 66 would give 99. A place other than the one last shown means that the title was
        // moved since, so the product is taken anew.
        if (at != edge.shown)
            edge.timesCount = qint64(std::max(0, at)) * before;
        const int low = vertical ? preview.LURD[1] : preview.LURD[0];
        const int high = vertical ? preview.LURD[3] - r->height() : preview.LURD[2] - r->width();
        // A title larger than the sheet makes high fall below low, which std::clamp does not
        // allow, hence the maximum. The limit applies to the shown place only and leaves the
        // product as it was.
        edge.shown = int(std::clamp<qint64>(edge.timesCount / after, low, std::max(low, high)));
        if (vertical)
            r->moveTop(edge.shown);
        else
            r->moveLeft(edge.shown);
    }
}

void CTCal_Wizard::slotM_count_row(const QString &text)
{
    // The text may be set again below, by wizardTyped or for a 0. Without the block that would
    // enter this slot a second time.
    const QSignalBlocker quiet(rows);
    int value = 0;
    if (!wizardTyped(rows, text, int(preview.Row), &value))
        return;
    // No rows at all means one.
    const unsigned count = unsigned(std::max(1, value));
    if (value < 1)
        rows->setText(wizardNumber(int(count)));
    // Must come before the new count is stored, as the old one is still needed to scale from.
    scaleTitles(true, preview.Row, count);
    preview.Row = count;
    slotM_oncheck_clm();
}

void CTCal_Wizard::slotCountCol(const QString &text)
{
    const QSignalBlocker quiet(columns);
    int value = 0;
    if (!wizardTyped(columns, text, int(preview.Column), &value))
        return;
    // As with the rows, a typed 0 becomes 1 in both the field and the record.
    const unsigned count = unsigned(std::max(1, value));
    if (value < 1)
        columns->setText(wizardNumber(int(count)));
    scaleTitles(false, preview.Column, count);
    preview.Column = count;
    slotM_oncheck_clm();
}

void CTCal_Wizard::slotChangeWeek(int index)
{
    // The box index is not the weekday: entry 1 is Sunday, stored as 6, and entry 0 is Monday,
    // stored as 0.
    preview.firstWeekday = index == 1 ? 6 : 0;
    slotM_oncheck_clm();
}

void CTCal_Wizard::slotM_ChangeInterval(const QString &text)
{
    const QSignalBlocker quiet(interval);
    int value = 0;
    // A negative margin would turn every month cell inside out: it is refused.
    if (!wizardTyped(interval, text, int(preview.spacing), &value))
        return;
    // Here 0 is taken as typed, unlike for rows and columns.
    preview.spacing = unsigned(value);
    slotM_oncheck_clm();
}

void CTCal_Wizard::slotHorizWeek()
{
    preview.bHorizWeek = horizWeek->isChecked();
    slotM_oncheck_clm();
}

// ---------------------------------------------------------------------------------------------
// Pictures

void CTCal_Wizard::slotM_PicPic(int id)
{
    QAbstractButton *button = positions->button(id);
    if (!button)
        return;
    // The library is opened only when no position is set; otherwise the click moves or removes the
    // picture already there. If nothing is chosen, a side picture from before is used again.
    if (preview.picturePosition == 0) {
        if (CTPixmap *chosen = CTPixmap::insertFromLibrary()) {
            // Only a picture picked in this dialog is given back before its pointer is replaced.
            // One borrowed from the target is left alone.
            if (ownsSidePicture && preview.sidePicture)
                preview.sidePicture->release();
            preview.setSidePicture(chosen);
            ownsSidePicture = true;
        }
    }
    if (preview.sidePicture) {
        // Another position moves the picture, while a click on the current one switches it off.
        // With position 2 set, id 1 leads to 0 and id 2 to 3.
        if (button->isChecked() && preview.picturePosition != unsigned(id) + 1) {
            preview.picturePosition = unsigned(id) + 1;
        } else {
            // An exclusive group does not let its checked button be cleared, so the rule is lifted
            // for that one step.
            positions->setExclusive(false);
            button->setChecked(false);
            positions->setExclusive(true);
            preview.picturePosition = 0;
        }
        pictureSize->setEnabled(preview.picturePosition != 0);
        // The bar is set silently and the slot called directly, so that layout and drawing run
        // exactly once, even if the bar already stood at 0 and would have sent no signal.
        const QSignalBlocker quiet(pictureSize);
        pictureSize->setValue(0);
        slotM_PicInterval(0);
    } else {
        positions->setExclusive(false);
        button->setChecked(false);
        positions->setExclusive(true);
        redrawPreview();
    }
}

void CTCal_Wizard::slotM_PicInterval(int value)
{
    preview.PicInterval = value;
    // The picture's size changes the room left for the months, so the layout is prepared again
    // before drawing.
    previewRenderer->prepareLayout();
    redrawPreview();
}

void CTCal_Wizard::slotM_PicBack()
{
    if (backPicture->isChecked()) {
        if (CTPixmap *chosen = CTPixmap::insertFromLibrary()) {
            if (ownsBackPicture && preview.backPicture)
                preview.backPicture->release();
            preview.setBackPicture(chosen);
            ownsBackPicture = true;
            preview.bBackPic = true;
            tile->setEnabled(true);
            stretch->setEnabled(true);
        }
        // If no picture was chosen, the box goes back to the state in the record. Setting it emits
        // no clicked signal, so this slot is not entered again.
        backPicture->setChecked(preview.bBackPic);
    } else {
        // Only the flag is cleared. The picture stays in the record, and one picked here is still
        // released at the end.
        preview.bBackPic = false;
        tile->setEnabled(false);
        stretch->setEnabled(false);
    }
    redrawPreview();
}

void CTCal_Wizard::slotM_PicTile()
{
    preview.bTile = tile->isChecked();
    // Tile and stretch exclude each other, though both may be off. Clearing the other box emits no
    // clicked signal, so its slot does not run.
    stretch->setChecked(false);
    preview.bStretch = false;
    redrawPreview();
}

void CTCal_Wizard::slotM_PicStretch()
{
    preview.bStretch = stretch->isChecked();
    tile->setChecked(false);
    preview.bTile = false;
    redrawPreview();
}

void CTCal_Wizard::slotM_PicPathBack() { }

// ---------------------------------------------------------------------------------------------
// Fonts

bool CTCal_Wizard::chooseFont(CalendarFont &font, QPen &pen)
{
    // The dialog edits font and text colour together, so both are gathered in one record. They are
    // written back only after it was accepted; on cancel the font and the pen keep their values.
    FontAttr attributes;
    attributes.Inherited &= ~quint16(0x1000 | BaseAttr::ColorBit);
    attributes.family = font.family;
    attributes.pointSize = font.pointSize;
    attributes.weight = font.weight;
    attributes.italic = font.italic;
    attributes.underline = font.underline;
    attributes.color = pen.color();
    if (!chooseCalendarFont(this, &attributes))
        return false;
    font.family = attributes.family;
    font.pointSize = attributes.pointSize;
    font.weight = attributes.weight;
    font.italic = attributes.italic;
    font.underline = attributes.underline;
    pen.setColor(attributes.color);
    return true;
}

void CTCal_Wizard::keepOnSheet(QRect &rect) const
{
    // Moves the rectangle without resizing it, and only back from the right and the lower edge. A
    // rectangle wider than the sheet could get a negative left edge, so the callers compare a text
    // width with the sheet first.
    if (rect.right() > preview.LURD[2])
        rect.moveRight(preview.LURD[2]);
    if (rect.bottom() > preview.LURD[3])
        rect.moveBottom(preview.LURD[3]);
}

void CTCal_Wizard::slotM_sel_font()
{
    // The full-size font is edited and the preview's copy derived from it afterwards. The colour
    // goes straight into the preview's pen and reaches the target at Finish.
    if (!chooseFont(dayFont, preview.PenText))
        return;
    preview.dayFont = previewFont(dayFont);
    redrawPreview();
}

void CTCal_Wizard::slotM_month_font()
{
    if (!chooseFont(monthFont, preview.PenMonth0))
        return;
    preview.monthFont = previewFont(monthFont);
    // If the wide sample does not fit the sheet, the new font still applies but the title's area
    // keeps its size and place.
    if (preview.monthFont.width(QStringLiteral("NOvember")) < preview.sheetWidth()) {
        preview.monthTitleRect.setSize(monthSampleSize());
        keepOnSheet(preview.monthTitleRect);
    }
    redrawPreview();
}

void CTCal_Wizard::slotYearFont()
{
    if (!chooseFont(yearFont, preview.PenYear))
        return;
    preview.yearFont = previewFont(yearFont);
    // The test uses the wide month sample although the area itself is measured with four digits,
    // so it is stricter than the year needs.
    if (preview.yearFont.width(QStringLiteral("NOvember")) < preview.sheetWidth()) {
        preview.yearTitleRect.setSize(yearSampleSize());
        keepOnSheet(preview.yearTitleRect);
    }
    redrawPreview();
}

void CTCal_Wizard::slotM_def_font()
{
    // Finds the largest day font that fits the cells and takes the tighter direction. For 497 x
    // 412 with two columns and two rows: across 248 gives 35, 33 and 16, down 206 gives 29, 27 and
    // 13, so the size is 13. The limits of 1 and 24 keep crowded sheets from reaching 0 and large
    // ones from growing on. The month and year fonts are not changed.
    auto fitting = [](int width, int height, unsigned columns, unsigned rows) {
        const int across = ((width / int(std::max(1u, columns)) - 2) / 7 - 2) / 2;
        const int down = ((height / int(std::max(1u, rows)) - 3) / 7 - 2) / 2;
        CalendarFont f = CalendarFont::applicationFont();
        f.pointSize = std::clamp(std::min(across, down), 1, 24);
        return f;
    };
    preview.dayFont
            = fitting(preview.sheetWidth(), preview.sheetHeight(), preview.Column, preview.Row);
    // The calendar takes it at Finish, as the other fonts.
    dayFont = fitting(target->sheetWidth(), target->sheetHeight(), preview.Column, preview.Row);
    preview.monthTitleRect.setSize(monthSampleSize());
    preview.yearTitleRect.setSize(yearSampleSize());
    redrawPreview();
}

// ---------------------------------------------------------------------------------------------
// Colours

void CTCal_Wizard::choosePenColor(QPen &pen)
{
    QColor color = pen.color();
    const QColor chosen = CTColorDialog::getColor(ColorModel::RGB, color, nullptr, false);
    // A cancelled dialog returns an invalid colour and the pen stays as it is. Otherwise only its
    // colour changes, not its width or style.
    if (chosen.isValid())
        pen.setColor(chosen);
    redrawPreview();
}

void CTCal_Wizard::slotColorLastDay() { choosePenColor(preview.LastDayPen); }

void CTCal_Wizard::slotM_color_month() { choosePenColor(preview.PenMounth); }

void CTCal_Wizard::slotM_color_grid() { choosePenColor(preview.PenGrid); }

void CTCal_Wizard::slotM_color_text() { choosePenColor(preview.PenText); }

void CTCal_Wizard::slotM_color_month0() { choosePenColor(preview.PenMonth0); }

void CTCal_Wizard::slotYearColor() { choosePenColor(preview.PenYear); }

void CTCal_Wizard::slotM_color_bckclr()
{
    QColor color = preview.BackColor;
    const QColor chosen = CTColorDialog::getColor(ColorModel::RGB, color, nullptr, false);
    if (!chosen.isValid())
        return;
    preview.BackColor = chosen;
    m_previewSheet->fill(chosen);
    update();
    previewWindow->update();
}

void CTCal_Wizard::slotGridLine()
{
    preview.bGridLine = gridLine->isChecked();
    redrawPreview();
}

// ---------------------------------------------------------------------------------------------
// Finishing and cancelling

void CTCal_Wizard::releaseChosenPictures()
{
    // Gives back only what was picked in this dialog. Clearing the flags lets the destructor call
    // this again after accepting or reject without releasing twice.
    if (ownsBackPicture && preview.backPicture)
        preview.backPicture->release();
    if (ownsSidePicture && preview.sidePicture)
        preview.sidePicture->release();
    ownsBackPicture = ownsSidePicture = false;
}

void CTCal_Wizard::accepting()
{
    // The title places are preview units: the sheet scales them back.
    target->dWizStretch = 1 / m_scale;
    // The target counts its uses before the wizard gives up its own. In the other order a picture
    // just picked could lose its last use while the target already names it.
    target->acquirePictures();
    releaseChosenPictures();
    QDialog::accept();
}

void CTCal_Wizard::slotM_finish()
{
    // Takes over the choices of all pages, whichever page Finish was pressed on, as the other
    // Finish slots end here too.
    CTCalendarSettings &t = *target;
    t.Init = false;
    t.monthNameStyle = preview.monthNameStyle;
    setStylePopup(nullptr);

    t.PicInterval = preview.PicInterval;
    t.sidePicture = preview.sidePicture;
    t.backPicture = preview.backPicture;
    t.bBackPic = preview.bBackPic;
    t.picturePosition = preview.picturePosition;
    t.firstWeekday = preview.firstWeekday;
    t.LastDayPen = preview.LastDayPen;
    t.bTile = preview.bTile;
    t.bHorizWeek = preview.bHorizWeek;
    t.sidePixmap = preview.sidePixmap;
    t.backPixmap = preview.backPixmap;
    t.bStretch = preview.bStretch;

    // Taken from the wizard's full-size fonts, not from the preview's scaled ones.
    t.dayFont = dayFont;
    t.monthFont = monthFont;
    t.yearFont = yearFont;

    t.PageCount = preview.PageCount;
    // The corner stays in preview units, to be scaled by dWizStretch, while the size is measured
    // with the full-size font on a wider sample. Both title rectangles are built this way.
    t.monthTitleRect
            = QRect(preview.monthTitleRect.topLeft(),
                    QSize(t.monthFont.width(t.monthNameStyle == 1 ? QStringLiteral("WWWsdfsdgd")
                                                                  : QStringLiteral("WWW")),
                          t.monthFont.height()));
    t.yearTitleRect = QRect(preview.yearTitleRect.topLeft(),
                            QSize(t.yearFont.width(QStringLiteral("WWWW")), t.yearFont.height()));

    t.BackColor = preview.BackColor;
    t.PenText = preview.PenText;
    t.PenYear = preview.PenYear;
    t.PenMounth = preview.PenMounth;
    t.PenMonth0 = preview.PenMonth0;
    t.PenGrid = preview.PenGrid;
    t.bGridLine = preview.bGridLine;
    t.Column = preview.Column;
    t.Row = preview.Row;
    t.CurrentDate = preview.CurrentDate;
    t.firstWeekday = preview.firstWeekday;
    t.ToDate = preview.ToDate;
    t.spacing = preview.spacing;
    // Comes last, because it counts a use of the pictures that the target names by now.
    accepting();
}

void CTCal_Wizard::slotM_RowFinish() { slotM_finish(); }

void CTCal_Wizard::slotM_PicFinish() { slotM_finish(); }

void CTCal_Wizard::slotM_FontFinish() { slotM_finish(); }

void CTCal_Wizard::slotM_wizDefault()
{
    // Writes the defaults straight into the target and closes the dialog, so the choices made in
    // the preview are not taken over. Both dates become the first of the current month, which
    // makes a calendar of one month.
    CTCalendarSettings &t = *target;
    const int pw = preview.sheetWidth();
    const int ph = preview.sheetHeight();
    t.Column = 1;
    t.Row = 1;
    t.CurrentDate = firstOfMonth(QDate::currentDate());
    t.monthNameStyle = 1;
    t.ToDate = t.CurrentDate;
    t.firstWeekday = 0;
    t.dayFont = CalendarFont::applicationFont();
    t.dayFont.family = QStringLiteral("palatino");
    t.dayFont.pointSize = 9;
    t.monthFont = t.dayFont;
    t.yearFont = t.dayFont;
    t.bBackPic = false;
    t.bGridLine = true;
    t.picturePosition = 0;
    t.monthTitleRect = QRect(QPoint(5, 5), QPoint(69, 19));
    // Placed in preview units in the lower right corner: a preview of 497 x 412 gives a left of
    // 467, a top of 397 and an area of 30 x 15.
    t.yearTitleRect = QRect(QPoint(pw - 30, ph - 15), QPoint(pw - 1, ph - 1));
    accepting();
}

void CTCal_Wizard::slotCancel() { reject(); }

// The Escape key and closing the window come through here as well as Cancel, so picked pictures
// are given back in these cases too. The target is not written.
void CTCal_Wizard::reject()
{
    releaseChosenPictures();
    QDialog::reject();
}
