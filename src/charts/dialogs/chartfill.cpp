/*
 * Edits the fill and pen of each chart series in the dialog's own vectors, which the caller fills
 * and reads back. allocate() has to run first, since rows without an entry in fills are ignored.
 * Moving to a row runs slotselect(), which loads that series into the controls and the starting
 * values of the editors. The edit slots then write to every selected series, found through
 * selectedSeries().
 */
#include "charts/dialogs/chartfill.h"

#include "app/messagebox.h"
#include "charts/dialogs/chartdialogs.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/patterndlg.h"
#include "colour/pickers/colordialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <memory>

CTChartFill::CTChartFill(QWidget *parent, const char *name) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setModal(true);
    setWindowTitle(QStringLiteral("Chart Formatting"));
    setFixedSize(210, 280);

    seriesList = new QListWidget(this);
    seriesList->setGeometry(0, 5, 90, 270);
    seriesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(seriesList, &QListWidget::currentRowChanged, this, &CTChartFill::slotselect);

    const int rows[3] = {160, 200, 240};
    const auto buttons = ChartDialogs::makeDialogButtons(this, this);
    for (int i = 0; i < 3; ++i) {
        buttons[size_t(i)]->move(105, rows[i]);
        buttons[size_t(i)]->resize(buttons[size_t(i)]->sizeHint());
    }

    m_fillGroup = ChartDialogs::makeRadioGroup(
            this, QStringLiteral("Fill"), {QStringLiteral("Pattern"), QStringLiteral("Gradient")},
            1, QPoint(105, 0), QSize(100, 70));
    // idClicked comes from user clicks, not from setChecked(), so the code can update the buttons
    // without opening an editor.
    connect(m_fillGroup, &QButtonGroup::idClicked, this, &CTChartFill::slotBg1);

    m_penBox = ChartDialogs::makePenStyleBox(this, QPoint(105, 80), QSize(100, 30));
    connect(m_penBox, &QComboBox::activated, this, &CTChartFill::slotPen);

    m_penColor = new QPushButton(QStringLiteral("Pen Color"), this);
    m_penColor->move(105, 120);
    m_penColor->resize(m_penColor->sizeHint());
    connect(m_penColor, &QPushButton::clicked, this, &CTChartFill::slotPenColor);
}

void CTChartFill::allocate(int seriesCount)
{
    // A negative count becomes 0, as the cast to size_t would turn it into a huge one.
    const size_t n = size_t(std::max(seriesCount, 0));
    fills.assign(n, ChartFill());
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale. Both vectors get the same length,
    // and assign() drops whatever they held.
    seriesPens.assign(n, QPen(Qt::black, 0));
}

std::vector<int> CTChartFill::selectedSeries() const
{
    std::vector<int> rows;
    // Rows past the end of fills are left out, so each returned index is valid in fills;
    // seriesPens must stay the same length.
    const int n = std::min(seriesList->count(), int(fills.size()));
    for (int i = 0; i < n; ++i) {
        if (seriesList->item(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

// Follows the current row, not the selection: with several series selected, the controls show the
// one last moved to. The list reports -1 when no row is current, and the controls then keep what
// they show.
void CTChartFill::slotselect(int series)
{
    if (series < 0 || series >= int(fills.size()))
        return;
    const QPen &pen = seriesPens[size_t(series)];
    ChartDialogs::showPenStyle(m_penBox, int(pen.style()));
    currentColor = pen.color();
    const ChartFill &fill = fills[size_t(series)];
    // The fill's kind doubles as the id of its radio button.
    m_fillGroup->button(fill.kind())->setChecked(true);
    if (fill.kind() == ChartFill::Pattern) {
        lastPattern = *fill.pattern();
        lastPatternValid = true;
        lastGradientValid = false;
    } else {
        lastGradient = *fill.gradient();
        lastGradientValid = true;
        lastPatternValid = false;
    }
}

void CTChartFill::slotBg1(int id)
{
    if (id == ChartFill::Pattern)
        editPattern();
    else if (id == ChartFill::Gradient)
        editGradient();
    // A cancelled editor leaves the series' fill, and the buttons show that fill again.
    showFillKind();
}

void CTChartFill::showFillKind()
{
    const std::vector<int> selected = selectedSeries();
    int series = seriesList->currentRow();
    // When the current row is not selected, the first selected one stands in: with current row 2
    // and rows 0 and 3 selected, the button shows the fill of row 0. With nothing selected, the
    // current row is used.
    if (std::find(selected.begin(), selected.end(), series) == selected.end())
        series = selected.empty() ? series : selected.front();
    if (series >= 0 && series < int(fills.size()))
        m_fillGroup->button(fills[size_t(series)].kind())->setChecked(true);
}

// Accepted or not, the editor's pattern is what the next editor starts from.
void CTChartFill::editPattern()
{
    CTPatternDlg editor(this, true, nullptr, true);
    if (lastPatternValid)
        editor.pattern = lastPattern;
    if (MessageBox::exec(&editor) == QDialog::Accepted) {
        // Each series gets a copy of its own, so a later change to one does not reach the others.
        for (int series : selectedSeries())
            fills[size_t(series)] = ChartFill(std::make_unique<CTPatternEdit>(editor.pattern));
    }
    lastPattern = editor.pattern;
    lastPatternValid = true;
    lastGradientValid = false;
}

void CTChartFill::editGradient()
{
    // The editor starts from lastGradient, and its field is kept below even after Cancel, as
    // editPattern() does with its pattern.
    CTGradientDlg editor(this, true, &lastGradient, nullptr, true);
    if (MessageBox::exec(&editor) == QDialog::Accepted) {
        for (int series : selectedSeries())
            fills[size_t(series)] = ChartFill(std::make_unique<CTGradientFieldEdit>(editor.field));
    }
    lastGradient = editor.field;
    lastGradientValid = true;
    lastPatternValid = false;
}

void CTChartFill::slotPen(int index)
{
    if (!ChartDialogs::isPenStyleIndex(index))
        return;
    // Changes the style alone; colour and width of each pen stay.
    for (int series : selectedSeries())
        seriesPens[size_t(series)].setStyle(Qt::PenStyle(index));
}

void CTChartFill::slotPenColor()
{
    QColor color = currentColor;
    // A cancelled colour dialog answers an invalid colour: the pens keep theirs.
    const QColor chosen = CTColorDialog::getColor(0, color, nullptr, false);
    if (!chosen.isValid())
        return;
    for (int series : selectedSeries())
        seriesPens[size_t(series)].setColor(chosen);
}

void CTChartFill::help() { ChartDialogs::showHelp(); }
