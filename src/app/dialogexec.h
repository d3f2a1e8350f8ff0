#ifndef PARVANE_DIALOGEXEC_H
#define PARVANE_DIALOGEXEC_H

#include <functional>

class QDialog;

// How the program runs a modal dialog (the editors a block opens, among others). The application
// points it at its one dialog layer; tests answer without blocking. By default the dialog's
// own exec() runs.
using DialogExec = std::function<int(QDialog *)>;

int execDialog(QDialog *dialog);
// An empty function restores the default.
void setDialogExec(DialogExec exec);

#endif
