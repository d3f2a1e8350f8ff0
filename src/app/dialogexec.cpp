#include "app/dialogexec.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {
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
    return hook() ? hook()(dialog) : dialog->exec();
}

void setDialogExec(DialogExec exec) { hook() = std::move(exec); }

void addOkCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addStretch();
    layout->addWidget(buttons);
}
