/*
 * Asks for one number in a small modal dialog, with OK as the default button and the count field
 * focused, so typing a number and pressing Enter is enough.
 */
#include "tables/dialogs/countdlg.h"

#include "text/dialogs/formwidgets.h"

#include <algorithm>

CTCountDlg::CTCountDlg(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Add"));
    setFixedSize(150, 120);

    m_count = FormWidgets::numberBox(this, 1, 1000, QRect(60, 20, 80, 20));
    FormWidgets::label(this, QStringLiteral("Count:"), QRect(10, 20, 50, 20), m_count);
    QPushButton *ok = FormWidgets::button(this, QStringLiteral("&OK"), QRect(37, 75, 75, 25));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_count->setFocus();
}

CTCountDlg::~CTCountDlg() = default;

void CTCountDlg::setCount(int count) { FormWidgets::showValue(m_count, count); }

// The text is read, not a stored value, so a reading below 1 is raised to 1 here.
int CTCountDlg::count() const { return std::max(FormWidgets::textValue(m_count), 1); }
