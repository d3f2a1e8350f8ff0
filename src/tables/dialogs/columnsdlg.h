#ifndef PARVANE_COLUMNSDLG_H
#define PARVANE_COLUMNSDLG_H

#include <QWidget>

class CTSpinBox;
class QCheckBox;

// The Columns page of Cells Properties: a width for the selected columns.
class CTColumnsDlg : public QWidget
{
    Q_OBJECT
public:
    explicit CTColumnsDlg(QWidget *parent);
    ~CTColumnsDlg() override;

    void setColumnsChecked(bool on);
    void setColumnWidth(int width);
    bool columnsChecked() const;
    // At least 1.
    int columnWidth() const;

    QCheckBox *specifyWidthBox() const { return m_specify; }
    CTSpinBox *widthBox() const { return m_width; }

public slots:
    void slotCheckBoxClicked();

private:
    QCheckBox *m_specify = nullptr;
    CTSpinBox *m_width = nullptr;
};

#endif
