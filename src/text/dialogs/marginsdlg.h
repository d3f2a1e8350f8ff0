#ifndef PARVANE_MARGINSDLG_H
#define PARVANE_MARGINSDLG_H

#include <QDialog>

class CTSpinBox;
class Margins;

// The four margins of a paragraph. OK writes them into the caller's record and closes with 1.
class CTMarginsDlg : public QDialog
{
    Q_OBJECT
public:
    // own is written beside the target; callers pass the target again.
    CTMarginsDlg(QWidget *parent, const char *name, Margins *target, Margins *own);

    CTSpinBox *topBox() const { return m_top; }
    CTSpinBox *bottomBox() const { return m_bottom; }
    CTSpinBox *leftBox() const { return m_left; }
    CTSpinBox *rightBox() const { return m_right; }

public slots:
    void slotOKButton();
    void slotHelpButton();

private:
    Margins *m_target;
    Margins *m_own;
    CTSpinBox *m_top = nullptr;
    CTSpinBox *m_bottom = nullptr;
    CTSpinBox *m_left = nullptr;
    CTSpinBox *m_right = nullptr;
};

#endif
