#ifndef PARVANE_NAVPAGESCTRL_H
#define PARVANE_NAVPAGESCTRL_H

#include "views/widget.h"

class CTNavButtonsCtrl;
class CTPageCtrl;

// The page navigation beside a book's horizontal scroll bar: the button row at the left edge
// and, right of it, the page strip, which is usually wider than the room left and scrolls by
// moving sideways under the buttons.
class CTNavPagesCtrl : public CTWidget
{
    Q_OBJECT
public:
    explicit CTNavPagesCtrl(QWidget *parent = nullptr, const char *name = nullptr,
                            Qt::WindowFlags flags = {});

    void attach(CTNavButtonsCtrl *buttons, CTPageCtrl *pageCtrl);
    CTNavButtonsCtrl *navButtons() const { return m_buttons; }
    CTPageCtrl *pageCtrl() const { return m_pageCtrl; }
    int stripLeft() const { return m_stripLeft; }
    int scrollStep() const { return m_scrollStep; }

    void scrollStripBy(int dx);
    // Brings the tab of page n (counted from 1) into the room right of the buttons.
    void showTab(int n);

public slots:
    void slotMoveFirst();
    void slotMovePrev();
    void slotMoveNext();
    void slotMoveLast();
    void slotGoto(int page);
    void slotPageChanged(uint from, uint to);
    void slotScrollToCurrent();
    // After the strip gained or lost pages: its current spread may have moved.
    void slotPagesChanged();

private:
    void moveStrip(int x);
    // The strip's position kept between the two ends the room allows.
    int clamped(int x) const;

    CTPageCtrl *m_pageCtrl = nullptr;
    CTNavButtonsCtrl *m_buttons = nullptr;
    int m_stripLeft = 0;
    int m_scrollStep = 25;
};

#endif
