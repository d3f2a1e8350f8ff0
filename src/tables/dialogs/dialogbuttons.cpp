/*
 * Builds the button row that several table dialogs share, so that accepting, cancelling and help
 * are wired alike in each.
 */
#include "tables/dialogs/dialogbuttons.h"

#include "text/dialogs/formwidgets.h"

#include <QDialog>

void addTableDialogButtons(QDialog *dialog, const QRect &okGeometry, int step, const char *helpSlot)
{
    QPushButton *ok = FormWidgets::button(dialog, QStringLiteral("&OK"), okGeometry);
    ok->setDefault(true);
    // With OK at x 10 and a step of 88, Cancel starts at 98 and Help at 186.
    QPushButton *cancel = FormWidgets::button(dialog, QStringLiteral("&Cancel"),
                                              okGeometry.translated(step, 0));
    QPushButton *help = FormWidgets::button(dialog, QStringLiteral("&Help"),
                                            okGeometry.translated(2 * step, 0));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The slot arrives as text, which needs the string form of connect: it is looked up at run
    // time, so a misspelt name still compiles.
    QObject::connect(help, SIGNAL(clicked()), dialog, helpSlot);
}
