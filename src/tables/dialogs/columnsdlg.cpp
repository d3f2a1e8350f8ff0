/*
 * Offers a column width that counts only while its check box is set. The field is enabled in step
 * with the box, both from code and on a click.
 */
#include "tables/dialogs/columnsdlg.h"

#include "text/dialogs/formwidgets.h"

#include <QCheckBox>

#include <algorithm>

CTColumnsDlg::CTColumnsDlg(QWidget *parent) : QWidget(parent)
{
    setFixedSize(200, 120);
    m_specify = FormWidgets::placed(new QCheckBox(QStringLiteral("Specify Width"), this),
                                    QRect(10, 10, 115, 20));
    m_width = FormWidgets::numberBox(this, 0, 1000, QRect(125, 10, 65, 20));
    connect(m_specify, &QCheckBox::clicked, this, &CTColumnsDlg::slotCheckBoxClicked);
}

CTColumnsDlg::~CTColumnsDlg() = default;

void CTColumnsDlg::setColumnsChecked(bool on)
{
    m_specify->setChecked(on);
    // Setting the box from code emits no clicked signal, so slotCheckBoxClicked does not run and
    // the field is switched here.
    m_width->setEnabled(on);
}

void CTColumnsDlg::setColumnWidth(int width) { FormWidgets::showValue(m_width, width); }

bool CTColumnsDlg::columnsChecked() const { return m_specify->isChecked(); }

// The field goes down to 0, but a reading of 0 is handed back as 1.
int CTColumnsDlg::columnWidth() const { return std::max(FormWidgets::textValue(m_width), 1); }

void CTColumnsDlg::slotCheckBoxClicked()
{
    const bool on = m_specify->isChecked();
    m_width->setEnabled(on);
    if (on)
        m_width->setFocus();
}
