/*
 * Joins a rows page and a columns page in one modal dialog and gives callers a single set of
 * values for both. The pages hold the fields and the rules between them; the setters and getters
 * here pass straight through, so a caller fills the dialog, runs it and reads the same names back.
 * The dialog itself handles only OK, Cancel and Help.
 */
#include "tables/dialogs/cellsdlg.h"

#include "app/helplauncher.h"
#include "tables/dialogs/columnsdlg.h"
#include "tables/dialogs/dialogbuttons.h"
#include "tables/dialogs/rowsdlg.h"

#include <QDialogButtonBox>
#include <QTabWidget>

CTCellsDlg::CTCellsDlg(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral(" Cells Properties "));
    setFixedSize(220, 250);

    m_pages = new QTabWidget(this);
    m_pages->setGeometry(5, 5, 210, 200);
    // The tab widget owns its pages and deletes them with the dialog.
    m_rows = new CTRowsDlg(m_pages);
    m_pages->addTab(m_rows, QStringLiteral("Rows"));
    m_columns = new CTColumnsDlg(m_pages);
    m_pages->addTab(m_columns, QStringLiteral("Columns"));

    m_buttons = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttons->setGeometry(5, 215, 210, 27);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help has a signal of its own in the button box, so asking for it neither accepts nor rejects
    // the dialog.
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, &CTCellsDlg::slotHelp);
}

CTCellsDlg::~CTCellsDlg() = default;

// Call this before setRowBehaviour: it switches the behaviour value field along with the others,
// while setRowBehaviour afterwards disables that field again for a value of 0.
void CTCellsDlg::setRowsChecked(bool on) { m_rows->setRowsChecked(on); }
void CTCellsDlg::setRowHeight(int height) { m_rows->setRowHeight(height); }
void CTCellsDlg::setRowBehaviour(int value) { m_rows->setRowBehaviour(value); }
bool CTCellsDlg::rowsChecked() const { return m_rows->rowsChecked(); }
int CTCellsDlg::rowHeight() const { return m_rows->rowHeight(); }
int CTCellsDlg::rowBehaviour() const { return m_rows->rowBehaviour(); }
void CTCellsDlg::setColumnsChecked(bool on) { m_columns->setColumnsChecked(on); }
void CTCellsDlg::setColumnWidth(int width) { m_columns->setColumnWidth(width); }
bool CTCellsDlg::columnsChecked() const { return m_columns->columnsChecked(); }
int CTCellsDlg::columnWidth() const { return m_columns->columnWidth(); }

void CTCellsDlg::slotHelp() { showHelpPage(tableHelpPage); }
