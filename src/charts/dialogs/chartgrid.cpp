/*
 * Edits chart values as text in a grid, either as a dialog or as a wizard page filled with sample
 * data. The caller moves data in with showTexts() and out with readTexts(); the buttons add or
 * remove the last row or column in between. On OK, accept() commits the open cell and, if
 * refusesNegatives is set, lets matotrit() check the values before the dialog closes.
 */
#include "charts/dialogs/chartgrid.h"

#include "charts/chartdatatexts.h"
#include "charts/dialogs/chartdialogs.h"
#include "charts/grid/gridcontrol.h"
#include "document/xml/numbertext.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int chartGridColumnWidth = 100;
constexpr int chartGridRowHeight = 20;
constexpr int chartGridTextCell = 0;

// The wizard's sample data: two rows of "%f" numbers and a row of plain ones.
void fillChartGridSample(CTGridControl *grid)
{
    // Addresses rows 0 to 2 and columns 0 to 5, whatever size the constructor was given.
    for (int c = 0; c < 6; ++c) {
        grid->setCellText(0, c, QString::asprintf("%f", double(c + 1)));
        // Filled from the right: c = 0 puts 2 into column 5 and c = 5 puts 12 into column 0, so
        // the row reads 12, 10, 8, 6, 4, 2.
        grid->setCellText(1, 5 - c, QString::asprintf("%f", double(2 * (c + 1))));
    }
    const char *const third[] = {"5", "10", "15", "20", "15", "10"};
    for (int c = 0; c < 6; ++c)
        grid->setCellText(2, c, QLatin1String(third[c]));
}

} // namespace

CTChartGrid::CTChartGrid(QWidget *parent, const char *name, bool asDialog, int rows, int cols)
    : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setModal(asDialog);
    setWindowTitle(QStringLiteral("Chart Data "));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    grid = new CTGridControl(rows, cols, this, "grid");
    layout->addWidget(grid);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->setContentsMargins(5, 5, 5, 5);
    layout->addLayout(buttons);

    const auto addButton = [this, buttons](const char *text, auto slot) {
        auto *button = new QPushButton(QLatin1String(text), this);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    addButton("Add Column", &CTChartGrid::addonecol);
    addButton("Delete Column", &CTChartGrid::delonecol);
    addButton("Add Row", &CTChartGrid::addonerow);
    addButton("Delete Row", &CTChartGrid::delonerow);
    if (asDialog) {
        for (QPushButton *button : ChartDialogs::makeDialogButtons(this, this))
            buttons->addWidget(button);
        grid->setFixedSize(300, 330);
        setFixedSize(430, 330);
    } else {
        fillChartGridSample(grid);
    }
}

void CTChartGrid::readTexts(ChartDataTexts &texts)
{
    grid->editorOk();
    // Replaces the caller's object, so its old size and texts are gone and it matches the grid
    // exactly.
    texts = ChartDataTexts(grid->numRows(), grid->numCols());
    for (int r = 0; r < grid->numRows(); ++r) {
        for (int c = 0; c < grid->numCols(); ++c)
            texts.setCellText(r, c, grid->cellText(r, c));
    }
    texts.editorOk();
}

// Does not resize the grid: the caller creates it with at least as many rows and columns as texts
// has. Grid cells beyond those of texts keep their content.
void CTChartGrid::showTexts(const ChartDataTexts &texts)
{
    for (int r = 0; r < texts.numRows(); ++r) {
        for (int c = 0; c < texts.numCols(); ++c)
            grid->setCellText(r, c, texts.cellText(r, c));
    }
}

void CTChartGrid::accept()
{
    // The open edit is committed before the check; otherwise a negative number just typed would
    // not be seen by matotrit().
    grid->editorOk();
    if (refusesNegatives && !matotrit()) {
        ChartDialogs::warnNegativeValues(this);
        // Returning without QDialog::accept() keeps the dialog open with the data in place.
        return;
    }
    QDialog::accept();
}

void CTChartGrid::addonecol()
{
    // The text is the new column's number counted from 1: a grid of 6 columns gets "7".
    grid->addColumn(QString::asprintf("%d", grid->numCols() + 1), chartGridColumnWidth,
                    chartGridTextCell);
}

void CTChartGrid::addonerow()
{
    grid->addRow(QString::asprintf("%d", grid->numRows() + 1), chartGridRowHeight,
                 chartGridTextCell);
}

void CTChartGrid::delonecol()
{
    // The last column goes, and one always remains; with a single column the button does nothing.
    // Rows work the same way.
    if (grid->numCols() > 1)
        grid->removeColumn(grid->numCols() - 1);
}

void CTChartGrid::delonerow()
{
    if (grid->numRows() > 1)
        grid->removeRow(grid->numRows() - 1);
}

bool CTChartGrid::matotrit()
{
    for (int r = 0; r < grid->numRows(); ++r) {
        for (int c = 0; c < grid->numCols(); ++c) {
            // Zero passes, and the first value below it ends the search.
            if (NumberText::toDouble(grid->cellText(r, c)) < 0)
                return false;
        }
    }
    return true;
}

void CTChartGrid::help() { ChartDialogs::showHelp(); }
