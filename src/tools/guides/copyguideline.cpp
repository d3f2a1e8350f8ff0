/*
 * Builds a fixed-size modal form that offers all pages or one page from a list. The list starts
 * empty: the caller fills it before running the dialog and reads the radio buttons and the list
 * afterwards.
 */
#include "tools/guides/copyguideline.h"

#include "app/helplauncher.h"
#include "tools/guides/fixedform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

CTCopyGuideLine::CTCopyGuideLine(QWidget *parent, const char *name) : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setWindowTitle(QStringLiteral("Copy a Guideline"));
    setFixedSize(170, 170);

    auto *frame
            = placeOnForm<QGroupBox>(this, QRect(10, 10, 150, 100), QStringLiteral("Select Pages"));
    m_all = placeOnForm<QRadioButton>(frame, QRect(10, 20, 100, 30), QStringLiteral("All pages"));
    m_one = placeOnForm<QRadioButton>(frame, QRect(10, 60, 84, 30), QStringLiteral("One page"));
    m_all->setChecked(true);
    m_pages = placeOnForm<QComboBox>(frame, QRect(100, 69, 44, 18));
    // Matches the "All pages" choice checked above, since setChecked does not emit clicked() and
    // so runs no slot.
    m_pages->setEnabled(false);
    // Both slots answer to the user's clicks alone; code that checks a button itself must also
    // call the matching slot to keep the list in step.
    connect(m_all, &QRadioButton::clicked, this, &CTCopyGuideLine::slotClickedRadioAll);
    connect(m_one, &QRadioButton::clicked, this, &CTCopyGuideLine::slotClickedRadioOne);

    auto *ok = placeOnForm<QPushButton>(this, QRect(5, 130, 50, 30), QStringLiteral("Ok"));
    auto *cancel = placeOnForm<QPushButton>(this, QRect(60, 130, 50, 30), QStringLiteral("Cancel"));
    auto *help = placeOnForm<QPushButton>(this, QRect(115, 130, 50, 30), QStringLiteral("Help"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &CTCopyGuideLine::slotHelp);
}

void CTCopyGuideLine::slotClickedRadioAll() { m_pages->setEnabled(false); }

void CTCopyGuideLine::slotClickedRadioOne() { m_pages->setEnabled(true); }

void CTCopyGuideLine::slotHelp()
{
    showHelpPage(QStringLiteral("Getting_Started/guidelines_options.html"));
}
