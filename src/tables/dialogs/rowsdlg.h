#ifndef PARVANE_ROWSDLG_H
#define PARVANE_ROWSDLG_H

#include <QWidget>

class CTSpinBox;
class QCheckBox;
class QComboBox;

// The Rows page of Cells Properties: a height for the selected rows and how they follow their
// text. The height and the behaviour value are kept consistent: a row is never handed back
// lower than its least height.
class CTRowsDlg : public QWidget
{
    Q_OBJECT
public:
    explicit CTRowsDlg(QWidget *parent);
    ~CTRowsDlg() override;

    void setRowsChecked(bool on);
    void setRowHeight(int height);
    // 0 exact, otherwise the least height.
    void setRowBehaviour(int value);
    bool rowsChecked() const;
    // Never below the behaviour value.
    int rowHeight() const;
    int rowBehaviour() const;

    QCheckBox *specifyHeightBox() const { return m_specify; }
    CTSpinBox *heightBox() const { return m_height; }
    QComboBox *behaviourBox() const { return m_behaviour; }
    CTSpinBox *behaviourValueBox() const { return m_value; }

public slots:
    void slotCheckBoxClicked();
    void slotComboBoxActivated(int index);
    void slotSpinBoxValue(int height);

private:
    // Exact: value 0, field disabled; at least: the larger of height and value, field enabled.
    void applyBehaviour(bool atLeast);

    QCheckBox *m_specify = nullptr;
    CTSpinBox *m_height = nullptr;
    QComboBox *m_behaviour = nullptr;
    CTSpinBox *m_value = nullptr;
};

#endif
