/*
 * Edits a row height together with a behaviour value, where 0 stands for an exact height and any
 * other number is the least height. The list only displays which of the two applies; the value
 * field is what rowBehaviour returns. Each slot therefore updates list, value and enabled state
 * together, and rowHeight raises the height to the value at the end.
 */
#include "tables/dialogs/rowsdlg.h"

#include "text/dialogs/formwidgets.h"

#include <QCheckBox>

#include <algorithm>

namespace {

// The numbers are positions in the behaviour list and must follow the order in which its items are
// added.
enum RowsBehaviourIndex { rowsExact = 0, rowsAtLeast = 1 };

} // namespace

CTRowsDlg::CTRowsDlg(QWidget *parent) : QWidget(parent)
{
    setFixedSize(200, 120);
    m_specify = FormWidgets::placed(new QCheckBox(QStringLiteral("Specify Height:"), this),
                                    QRect(10, 10, 115, 20));
    m_height = FormWidgets::numberBox(this, 0, 1000, QRect(125, 10, 65, 20));
    FormWidgets::label(this, QStringLiteral("Row Behavior:"), QRect(10, 45, 115, 20));
    m_behaviour = FormWidgets::placed(new QComboBox(this), QRect(10, 70, 105, 20));
    m_behaviour->addItems({QStringLiteral("Exact"), QStringLiteral("At Least")});
    m_value = FormWidgets::numberBox(this, 0, 1000, QRect(125, 70, 65, 20));

    connect(m_specify, &QCheckBox::clicked, this, &CTRowsDlg::slotCheckBoxClicked);
    connect(m_behaviour, qOverload<int>(&QComboBox::activated), this,
            &CTRowsDlg::slotComboBoxActivated);
    // The rule for a height below the least height applies to the height the user confirms, not
    // to each digit on the way to it.
    connect(m_height, qOverload<int>(&CTSpinBox::leaveValue), this, &CTRowsDlg::slotSpinBoxValue);
}

CTRowsDlg::~CTRowsDlg() = default;

void CTRowsDlg::setRowsChecked(bool on)
{
    m_specify->setChecked(on);
    m_height->setEnabled(on);
    m_behaviour->setEnabled(on);
    m_value->setEnabled(on);
}

void CTRowsDlg::setRowHeight(int height) { FormWidgets::showValue(m_height, height); }

void CTRowsDlg::setRowBehaviour(int value)
{
    m_behaviour->setCurrentIndex(value != 0 ? rowsAtLeast : rowsExact);
    FormWidgets::showValue(m_value, value);
    // An exact row has no least height to edit, and an unchecked box locks the field whatever the
    // value is.
    m_value->setEnabled(value != 0 && m_specify->isChecked());
}

bool CTRowsDlg::rowsChecked() const { return m_specify->isChecked(); }

int CTRowsDlg::rowHeight() const
{
    // A height of 15 with a least height of 20 is returned as 20.
    return std::max(FormWidgets::textValue(m_height), rowBehaviour());
}

int CTRowsDlg::rowBehaviour() const { return FormWidgets::textValue(m_value); }

void CTRowsDlg::applyBehaviour(bool atLeast)
{
    if (atLeast) {
        // With height 40 and value 25 the value becomes 40; with height 10 it stays 25, so
        // choosing "At Least" never lowers it.
        FormWidgets::showValue(m_value, std::max(FormWidgets::textValue(m_height), rowBehaviour()));
    } else {
        FormWidgets::showValue(m_value, 0);
    }
    m_value->setEnabled(atLeast);
}

void CTRowsDlg::slotCheckBoxClicked()
{
    const bool on = m_specify->isChecked();
    m_height->setEnabled(on);
    m_behaviour->setEnabled(on);
    // The list shows the behaviour the value now stands for.
    m_behaviour->setCurrentIndex(on ? rowsAtLeast : rowsExact);
    // Setting the list from code does not emit activated, so the value has to be brought into line
    // here. Unchecking thus also resets it to 0.
    applyBehaviour(on);
    if (on)
        m_height->setFocus();
}

void CTRowsDlg::slotComboBoxActivated(int index) { applyBehaviour(index == rowsAtLeast); }

void CTRowsDlg::slotSpinBoxValue(int height)
{
    // Only a height under the least height needs action. Exact rows have the value 0, so a height
    // of 0 or more leaves them exact.
    if (height >= rowBehaviour())
        return;
    m_behaviour->setCurrentIndex(height != 0 ? rowsAtLeast : rowsExact);
    // The least height gives way to the height: confirming 20 over a value of 30 lowers the value
    // to 20, and confirming 0 turns the row exact.
    FormWidgets::showValue(m_value, height);
    if (height == 0)
        m_value->setEnabled(false);
}
