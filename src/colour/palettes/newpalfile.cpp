/*
 * Shows a small modal form with a name field and hands the typed text back through a static call
 * that builds, runs and destroys the dialog.
 */
#include "colour/palettes/newpalfile.h"

#include "app/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CTNewPalFile::CTNewPalFile(QWidget *parent)
    : QDialog(parent),
      m_name(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_label(new QLabel(QStringLiteral("Enter a name for a new palette file."), this))
{
    setModal(true);
    // No layout manages the children, so the size is fixed to suit their coordinates: Cancel ends
    // at 160 + 100 = 260 of 300.
    setFixedSize(300, 150);
    setWindowTitle(QStringLiteral("New Palette"));
    m_name->setGeometry(30, 50, 240, 30);
    m_ok->setGeometry(40, 100, 100, 30);
    m_ok->setDefault(true);
    m_cancel->setGeometry(160, 100, 100, 30);
    m_label->setGeometry(20, 10, 270, 40);
    m_name->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CTNewPalFile::getName()
{
    CTNewPalFile dialog;
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return QString();
    // OK stays enabled on an empty field, so an accepted name can be empty.
    return dialog.m_name->text();
}
