/*
 * Edits a width, a height and an optional cell spacing. The caller fills the fields through the
 * setters and reads them back through getters that never return a size below 1. Spacing is held in
 * two widgets, a check box and a number, which setSpacing and spacing() translate to and from a
 * single value where 0 means none.
 */
#include "tables/dialogs/propertiesdlg.h"

#include "app/helplauncher.h"
#include "tables/dialogs/dialogbuttons.h"
#include "text/dialogs/formwidgets.h"

#include <QCheckBox>
#include <QGroupBox>

#include <algorithm>

CTPropertiesDlg::CTPropertiesDlg(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Table Properties"));
    setFixedSize(210, 250);

    auto *size = FormWidgets::placed(new QGroupBox(QStringLiteral("Table Size"), this),
                                     QRect(10, 10, 190, 85));
    m_width = FormWidgets::numberBox(size, 0, 10000, QRect(80, 25, 95, 20));
    FormWidgets::label(size, QStringLiteral("Width:"), QRect(10, 25, 65, 20), m_width);
    m_height = FormWidgets::numberBox(size, 0, 10000, QRect(80, 55, 95, 20));
    FormWidgets::label(size, QStringLiteral("Height:"), QRect(10, 55, 65, 20), m_height);

    m_allowSpacing = FormWidgets::placed(new QCheckBox(QStringLiteral("Allow Spacing"), this),
                                         QRect(20, 110, 110, 20));
    m_spacing = FormWidgets::numberBox(this, 1, 100, QRect(135, 110, 60, 20));
    // Matches the check box, which starts unchecked; setSpacing and a click on the box change the
    // two together.
    m_spacing->setEnabled(false);

    addTableDialogButtons(this, QRect(8, 210, 60, 25), 67, SLOT(slotHelp()));
    connect(m_allowSpacing, &QCheckBox::clicked, this, &CTPropertiesDlg::slotCheckBoxClicked);
}

CTPropertiesDlg::~CTPropertiesDlg() = default;

void CTPropertiesDlg::setWidth(int width, bool enabled)
{
    FormWidgets::showValue(m_width, width);
    m_width->setEnabled(enabled);
}

void CTPropertiesDlg::setHeight(int height) { FormWidgets::showValue(m_height, height); }

void CTPropertiesDlg::setSpacing(int spacing)
{
    // setChecked does not emit clicked, so the field has to be switched here too.
    m_allowSpacing->setChecked(spacing != 0);
    m_spacing->setEnabled(spacing != 0);
    // The spacing field starts at 1 and cannot show 0, so for 0 its number is left as it was.
    if (spacing != 0)
        FormWidgets::showValue(m_spacing, spacing);
}

// This and height() hide the QWidget functions of the same names: called on this class they give
// the field's number, not the size of the window.
int CTPropertiesDlg::width() const { return std::max(FormWidgets::textValue(m_width), 1); }

int CTPropertiesDlg::height() const { return std::max(FormWidgets::textValue(m_height), 1); }

int CTPropertiesDlg::spacing() const
{
    // The box decides before the number does: 5 left in the disabled field still yields 0.
    if (!m_allowSpacing->isChecked())
        return 0;
    return std::max(FormWidgets::textValue(m_spacing), 1);
}

void CTPropertiesDlg::slotCheckBoxClicked()
{
    const bool on = m_allowSpacing->isChecked();
    m_spacing->setEnabled(on);
    if (on)
        m_spacing->setFocus();
}

void CTPropertiesDlg::slotHelp() { showHelpPage(tableHelpPage); }
