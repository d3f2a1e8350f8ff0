#ifndef PARVANE_TABLEDIALOGBUTTONS_H
#define PARVANE_TABLEDIALOGBUTTONS_H

#include <QLatin1StringView>

class QDialog;
class QRect;

// The help page every table dialog opens.
inline constexpr QLatin1StringView tableHelpPage("Getting_Started/draw_table.html");

// "&OK" (the default button, accepting), "&Cancel" and "&Help" in a row starting at the OK
// button's place, each the next step to the right; Help calls the dialog's slot (a SLOT()
// signature) and leaves the dialog open.
void addTableDialogButtons(QDialog *dialog, const QRect &okGeometry, int step,
                           const char *helpSlot);

#endif
