/*
 * A fixed-size modal prompt with one line of text. Its two buttons end it through accept and
 * reject, so the caller tells them apart by the result of exec and can still read or reuse the
 * text afterwards, because the edit line lives as long as the dialog.
 */
#include "colour/fills/gradientnewdlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CTGradientNewDlg::CTGradientNewDlg(QWidget *parent, const char *name) : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setFixedSize(250, 120);

    m_label = new QLabel(QStringLiteral("Enter a name for the new gradient"), this);
    m_label->setGeometry(10, 10, 230, 20);

    m_edit = new QLineEdit(this);
    m_edit->setGeometry(10, 35, 230, 25);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setGeometry(20, 80, 95, 28);
    // Return in the edit line presses this button.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setGeometry(135, 80, 95, 28);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_edit->setFocus();
}

QString CTGradientNewDlg::text() const { return m_edit->text(); }
