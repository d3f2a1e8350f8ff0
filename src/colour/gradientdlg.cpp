/*
 * Builds a dialog whose button row depends on whether the caller is picking a gradient. The
 * buttons only end it through QDialog's accept and reject; field is not reset on either path, so a
 * picker has to look at the result before copying it.
 */
#include "colour/gradientdlg.h"

#include <QHBoxLayout>
#include <QPushButton>

CTGradientDlg::CTGradientDlg(QWidget *parent, bool pick, const CTGradientFieldEdit *initial,
                             const char *name, bool modal)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (initial)
        field = *initial;
    setWindowTitle(QStringLiteral("Gradient Editor"));
    setModal(modal);
    // Picking: "&OK" accepts and "&Cancel" rejects; editing libraries only: "&Close" rejects.
    auto *row = new QHBoxLayout(this);
    row->addStretch();
    if (pick) {
        auto *ok = new QPushButton(QStringLiteral("&OK"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        row->addWidget(ok);
    }
    auto *cancel
            = new QPushButton(pick ? QStringLiteral("&Cancel") : QStringLiteral("&Close"), this);
    // One button is made the default in either mode: OK when picking, this one when it stands
    // alone.
    cancel->setDefault(!pick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
}

CTGradientDlg::~CTGradientDlg() = default;
