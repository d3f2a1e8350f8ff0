#ifndef PARVANE_INSERTDLG_H
#define PARVANE_INSERTDLG_H

#include <QDialog>

class CTSpinBox;
class QButtonGroup;
class QComboBox;
class QRadioButton;

// Insert Table: the size of a new table and how its columns and rows behave. The values are read
// back only after the dialog was accepted.
class CTInsertDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTInsertDlg(QWidget *parent);
    ~CTInsertDlg() override;

    // A new table takes at most 99 rows and 99 columns from here.
    int rows() const;
    int columns() const;
    // 0 lets the table compute the size from its frame.
    int rowHeight() const;
    int columnWidth() const;
    bool exactRows() const;
    bool fitToWindow() const;

    CTSpinBox *columnsBox() const { return m_columns; }
    CTSpinBox *rowsBox() const { return m_rows; }
    CTSpinBox *columnWidthBox() const { return m_columnWidth; }
    CTSpinBox *rowHeightBox() const { return m_rowHeight; }
    // 0 fixed column width, 1 fitted to the frame.
    QRadioButton *columnsBehaviourButton(int id) const;
    QComboBox *rowsBehaviourBox() const { return m_rowsBehaviour; }

public slots:
    void slotClicked(int id);
    void slotHelp();

private:
    CTSpinBox *m_columns = nullptr;
    CTSpinBox *m_rows = nullptr;
    CTSpinBox *m_columnWidth = nullptr;
    CTSpinBox *m_rowHeight = nullptr;
    QButtonGroup *m_columnsBehaviour = nullptr;
    QComboBox *m_rowsBehaviour = nullptr;
};

#endif
