#ifndef PARVANE_CELLSDLG_H
#define PARVANE_CELLSDLG_H

#include <QDialog>

class CTColumnsDlg;
class CTRowsDlg;
class QDialogButtonBox;
class QTabWidget;

// Cells Properties: the sizes of the selected rows and columns, on the pages "Rows" and
// "Columns". It hands every value on to its pages.
class CTCellsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTCellsDlg(QWidget *parent);
    ~CTCellsDlg() override;

    void setRowsChecked(bool on);
    void setRowHeight(int height);
    void setRowBehaviour(int value);
    bool rowsChecked() const;
    int rowHeight() const;
    int rowBehaviour() const;
    void setColumnsChecked(bool on);
    void setColumnWidth(int width);
    bool columnsChecked() const;
    int columnWidth() const;

    CTRowsDlg *rowsPage() const { return m_rows; }
    CTColumnsDlg *columnsPage() const { return m_columns; }
    QTabWidget *pages() const { return m_pages; }
    QDialogButtonBox *buttons() const { return m_buttons; }

public slots:
    void slotHelp();

private:
    QTabWidget *m_pages = nullptr;
    CTRowsDlg *m_rows = nullptr;
    CTColumnsDlg *m_columns = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

#endif
