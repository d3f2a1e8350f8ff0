#ifndef PARVANE_CHARTDIALOGS_H
#define PARVANE_CHARTDIALOGS_H

#include <QString>
#include <QStringList>

#include <array>

class QButtonGroup;
class QComboBox;
class QDialog;
class QPushButton;
class QPoint;
class QSize;
class QWidget;

// What the chart dialogs share: their help page, the pen style box and the titled radio button
// groups.
namespace ChartDialogs {

inline constexpr char helpPage[] = "Inserting_Objects/insert_chart.html";

void showHelp();

// The read-only box of the six pen styles, "NoLine" to "DashDotDotLine", at its place.
QComboBox *makePenStyleBox(QWidget *parent, const QPoint &pos, const QSize &size);
// Shows a pen style in the box; styles without an entry leave it as it is.
void showPenStyle(QComboBox *box, int style);
// Whether a box index names a pen style.
bool isPenStyleIndex(int index);

// A titled frame of radio buttons with ids 0, 1, ..., laid out in the given number of columns,
// the first checked.
QButtonGroup *makeRadioGroup(QWidget *parent, const QString &title, const QStringList &texts,
                             int columns, const QPoint &pos, const QSize &size);

// "OK" (accepts, the default button), "Cancel" (rejects) and "Help" (the chart help page), made
// on the parent for the dialog to place.
std::array<QPushButton *, 3> makeDialogButtons(QDialog *dialog, QWidget *parent);

// The warning that a 100 % stacked chart takes no negative values; the user tries again.
void warnNegativeValues(QWidget *parent);

} // namespace ChartDialogs

#endif
