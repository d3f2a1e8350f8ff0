/*
 * Builds a right-aligned row of one or two push buttons that end the dialog through accept() or
 * reject().
 */
#include "colour/editorbuttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

void addEditorButtons(QDialog *dialog, bool pick)
{
    // The row becomes the dialog's top-level layout, so the dialog must not have one yet.
    auto *row = new QHBoxLayout(dialog);
    row->addStretch();
    if (pick) {
        auto *ok = new QPushButton(QStringLiteral("&OK"), dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        row->addWidget(ok);
    }
    auto *cancel
            = new QPushButton(pick ? QStringLiteral("&Cancel") : QStringLiteral("&Close"), dialog);
    cancel->setDefault(!pick);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(cancel);
}
