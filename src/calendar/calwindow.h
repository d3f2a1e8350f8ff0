#ifndef PARVANE_CALWINDOW_H
#define PARVANE_CALWINDOW_H

#include <QPoint>
#include <QRect>
#include <QWidget>

class CTCal_Wizard;
struct CTCalendarSettings;

// The wizard's preview pane: shows the preview sheet, lets the month and the year title be
// dragged within it with the left button and offers the month-name styles on a right click on
// the month title. Title places are preview units in the preview record.
class CTCal_Window : public QWidget
{
    Q_OBJECT
public:
    CTCal_Window(CTCal_Wizard *wizard, CTCalendarSettings *preview);

    // The dotted frame around a grabbed title, until the next full repaint; null when none.
    QRect frame() const { return m_frame; }

    CTCal_Wizard *wizard;
    unsigned grab = 2; // 0 the month title, 1 the year title, 2 nothing
    QPoint lastPos;
    CTCalendarSettings *preview;

public slots:
    // Style entries 1 short, 2 full, 3 digits.
    void slotStyle(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect *grabbedRect() const;
    void showFrame();

    QRect m_frame;
};

#endif
