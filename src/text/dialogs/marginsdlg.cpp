/*
 * Shows four pixel fields filled from the caller's margins and, on OK, copies all four back at
 * once. Nothing is written while the user edits, so Cancel leaves both records as they were. The
 * result code is 1 after OK and 0 after Cancel, which tells the caller whether to count the
 * margins as changed.
 */
#include "text/dialogs/marginsdlg.h"

#include "app/helplauncher.h"
#include "text/dialogs/formwidgets.h"
#include "text/model/paragraphstyle.h"

CTMarginsDlg::CTMarginsDlg(QWidget *parent, const char *name, Margins *target, Margins *own)
    : QDialog(parent), m_target(target), m_own(own)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setModal(true);
    setFixedSize(250, 150);

    struct Row
    {
        const char *text;
        CTSpinBox **box;
        qint32 value;
    };
    // Without a target the fields start from a default-constructed record.
    const Margins shown = target ? *target : Margins();
    const Row rows[] = {{"&Top", &m_top, shown.Top},
                        {"&Bottom", &m_bottom, shown.Bottom},
                        {"&Left", &m_left, shown.Left},
                        {"&Right", &m_right, shown.Right}};
    int y = 10;
    for (const Row &row : rows) {
        *row.box = FormWidgets::numberBox(this, 0, 99, QRect(80, y, 70, 20));
        (*row.box)->setSuffix(QStringLiteral("px"));
        FormWidgets::showValue(*row.box, row.value);
        FormWidgets::label(this, QString::fromLatin1(row.text), QRect(10, y, 65, 20), *row.box);
        y += 30;
    }

    auto *ok = FormWidgets::button(this, QStringLiteral("&OK"), QRect(165, 10, 75, 25));
    ok->setDefault(true);
    auto *cancel = FormWidgets::button(this, QStringLiteral("&Cancel"), QRect(165, 40, 75, 25));
    auto *help = FormWidgets::button(this, QStringLiteral("&Help"), QRect(165, 70, 75, 25));
    connect(ok, &QPushButton::clicked, this, &CTMarginsDlg::slotOKButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &CTMarginsDlg::slotHelpButton);
}

void CTMarginsDlg::slotOKButton()
{
    // boxValue() clamps each field to its range of 0 to 99, so a value of 150 would be stored as
    // 99.
    Margins read;
    read.Top = FormWidgets::boxValue(m_top);
    read.Bottom = FormWidgets::boxValue(m_bottom);
    read.Left = FormWidgets::boxValue(m_left);
    read.Right = FormWidgets::boxValue(m_right);
    // Both pointers may name one record, as when the paragraph dialog passes its working margins
    // twice; the second write then repeats the first.
    if (m_own)
        *m_own = read;
    if (m_target)
        *m_target = read;
    done(1);
}

void CTMarginsDlg::slotHelpButton()
{
    showHelpPage(QStringLiteral("Paragraph_Formatting/paragraph_margins.html"));
}
