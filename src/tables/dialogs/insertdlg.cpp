/*
 * Collects the size and the behaviour of a table to be inserted. The constructor sets the starting
 * choices of 5 columns, 4 rows and a fixed column width, and the getters read the widgets
 * directly, with no copy kept in between. The numeric getters bound what they read, because the
 * fields accept more than a new table takes. A click on a column behaviour decides whether the
 * column width can be edited.
 */
#include "tables/dialogs/insertdlg.h"

#include "app/helplauncher.h"
#include "tables/dialogs/dialogbuttons.h"
#include "text/dialogs/formwidgets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

namespace {

// What a new table takes from the dialog, whatever the fields allow.
constexpr int insertMaxCount = 99;
const QString insertAutoText = QStringLiteral("Auto");

// A size field where 0 means "let the table decide".
CTSpinBox *insertSizeBox(QWidget *parent, const QRect &geometry)
{
    CTSpinBox *box = FormWidgets::numberBox(parent, 0, 1000, geometry);
    box->setStep(10);
    // The text stands for the least value of the field, so the range has to start at 0 for it to
    // mean "let the table decide".
    box->setSpecialValueText(insertAutoText);
    FormWidgets::showValue(box, 0);
    return box;
}

} // namespace

CTInsertDlg::CTInsertDlg(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Insert Table"));
    setFixedSize(270, 350);

    auto *size = FormWidgets::placed(new QGroupBox(QStringLiteral("Table Size"), this),
                                     QRect(10, 10, 250, 85));
    m_columns = FormWidgets::numberBox(size, 1, 100, QRect(150, 25, 80, 20));
    FormWidgets::showValue(m_columns, 5);
    FormWidgets::label(size, QStringLiteral("Number of Columns:"), QRect(10, 25, 135, 20),
                       m_columns);
    // The field accepts far more rows than rows() returns: 500 typed here comes back as 99.
    m_rows = FormWidgets::numberBox(size, 1, 10000, QRect(150, 55, 80, 20));
    FormWidgets::showValue(m_rows, 4);
    FormWidgets::label(size, QStringLiteral("Number of Rows:"), QRect(10, 55, 135, 20), m_rows);

    auto *columns = FormWidgets::placed(new QGroupBox(QStringLiteral("Columns Behavior"), this),
                                        QRect(10, 105, 250, 85));
    m_columnsBehaviour = new QButtonGroup(this);
    auto *fixed
            = FormWidgets::placed(new QRadioButton(QStringLiteral("Fixed Column Width"), columns),
                                  QRect(10, 25, 145, 20));
    auto *fit = FormWidgets::placed(new QRadioButton(QStringLiteral("AutoFit to Window"), columns),
                                    QRect(10, 55, 145, 20));
    // These ids carry the meaning: slotClicked enables the width for 0, and fitToWindow tests for
    // 1. Change them together.
    m_columnsBehaviour->addButton(fixed, 0);
    m_columnsBehaviour->addButton(fit, 1);
    // Checking a button from code does not emit idClicked. The width field is enabled from the
    // start, which already suits the fixed choice.
    fixed->setChecked(true);
    m_columnWidth = insertSizeBox(columns, QRect(160, 25, 80, 20));

    auto *rows = FormWidgets::placed(new QGroupBox(QStringLiteral("Rows Behavior"), this),
                                     QRect(10, 200, 250, 60));
    m_rowsBehaviour = FormWidgets::placed(new QComboBox(rows), QRect(10, 25, 135, 20));
    // exactRows depends on this order, with "Exact" at index 1. The rows page of the cell
    // properties lists the two the other way round, so an index must not be carried between the
    // dialogs.
    m_rowsBehaviour->addItems({QStringLiteral("At Least"), QStringLiteral("Exact")});
    m_rowHeight = insertSizeBox(rows, QRect(160, 25, 80, 20));

    addTableDialogButtons(this, QRect(10, 310, 75, 25), 88, SLOT(slotHelp()));
    connect(m_columnsBehaviour, &QButtonGroup::idClicked, this, &CTInsertDlg::slotClicked);
}

CTInsertDlg::~CTInsertDlg() = default;

QRadioButton *CTInsertDlg::columnsBehaviourButton(int id) const
{
    // An id other than 0 or 1 has no button, and the result is then null.
    return qobject_cast<QRadioButton *>(m_columnsBehaviour->button(id));
}

int CTInsertDlg::rows() const
{
    return std::clamp(FormWidgets::textValue(m_rows), 1, insertMaxCount);
}

int CTInsertDlg::columns() const
{
    return std::clamp(FormWidgets::textValue(m_columns), 1, insertMaxCount);
}

int CTInsertDlg::rowHeight() const { return std::max(FormWidgets::textValue(m_rowHeight), 0); }

// This still returns the number in the field when fitting to the window has disabled it, so check
// fitToWindow first.
int CTInsertDlg::columnWidth() const { return std::max(FormWidgets::textValue(m_columnWidth), 0); }

bool CTInsertDlg::exactRows() const { return m_rowsBehaviour->currentIndex() == 1; }

bool CTInsertDlg::fitToWindow() const { return m_columnsBehaviour->checkedId() == 1; }

void CTInsertDlg::slotClicked(int id) { m_columnWidth->setEnabled(id == 0); }

void CTInsertDlg::slotHelp() { showHelpPage(tableHelpPage); }
