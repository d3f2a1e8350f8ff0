#ifndef PARVANE_SPLITDLG_H
#define PARVANE_SPLITDLG_H

#include <QDialog>

class CTSpinBox;

// Split Cells: into how many rows and columns the selected cells are split.
class CTSplitDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTSplitDlg(QWidget *parent);
    ~CTSplitDlg() override;

    // A value outside 1 to 100 shows the nearest bound.
    void setRows(int rows);
    void setColumns(int columns);
    // 1 to 100.
    int rows() const;
    int columns() const;

    CTSpinBox *rowsBox() const { return m_rows; }
    CTSpinBox *columnsBox() const { return m_columns; }

public slots:
    void slotHelp();

private:
    CTSpinBox *m_rows = nullptr;
    CTSpinBox *m_columns = nullptr;
};

#endif
