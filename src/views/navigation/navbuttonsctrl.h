#ifndef PARVANE_NAVBUTTONSCTRL_H
#define PARVANE_NAVBUTTONSCTRL_H

#include "views/widget.h"

class QLineEdit;
class QPushButton;

// The row of page buttons beside the page strip: first, previous, "Go to", next and last. The
// "Go to" button shows the pages of the current spread and turns into a number field when
// clicked. No button takes the keyboard focus.
class CTNavButtonsCtrl : public CTWidget
{
    Q_OBJECT
public:
    explicit CTNavButtonsCtrl(QWidget *parent = nullptr, const char *name = nullptr,
                              Qt::WindowFlags flags = {});

    void setGotoText(const QString &text);
    void setPageCount(int count);
    QString gotoText() const;
    QPushButton *firstButton() const { return m_first; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *gotoButton() const { return m_goto; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *lastButton() const { return m_last; }
    QLineEdit *numberField() const { return m_number; }

public slots:
    void slotFirstClicked();
    void slotPrevClicked();
    void slotGotoClicked();
    void slotNextClicked();
    void slotLastClicked();
    void slotWasPageChanged();

signals:
    void signalMoveFirst();
    void signalMovePreviouse();
    void signalGoto(int page);
    void signalMoveNext();
    void signalMoveLast();

private:
    QPushButton *addButton(const char *text, const char *tip, int x, int w, bool repeat);
    void closeNumberField();

    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_goto = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QLineEdit *m_number = nullptr;
};

#endif
