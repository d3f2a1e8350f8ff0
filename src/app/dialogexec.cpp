/*
 * Runs modal dialogs through one replaceable function, with the dialog's own exec() as fallback.
 */
#include "app/dialogexec.h"

#include "app/messagebox.h"

#include <QDialog>

namespace {
// Built on first use, so static initializers can set it.
DialogExec &hook()
{
    static DialogExec exec;
    return exec;
}
} // namespace

int execDialog(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    const ActiveWindowReturn back(dialog->parentWidget());
    return hook() ? hook()(dialog) : dialog->exec();
}

void setDialogExec(DialogExec exec) { hook() = std::move(exec); }
