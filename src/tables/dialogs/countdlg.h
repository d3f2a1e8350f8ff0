#ifndef PARVANE_COUNTDLG_H
#define PARVANE_COUNTDLG_H

#include <QDialog>

class CTSpinBox;

// How many rows or columns Add Row and Add Column add. Only OK: closing the window or Escape
// cancels.
class CTCountDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTCountDlg(QWidget *parent);
    ~CTCountDlg() override;

    void setCount(int count);
    // At least 1.
    int count() const;

    CTSpinBox *countBox() const { return m_count; }

private:
    CTSpinBox *m_count = nullptr;
};

#endif
