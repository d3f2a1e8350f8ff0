#ifndef PARVANE_AGENT_H
#define PARVANE_AGENT_H

#include <QObject>
#include <QRect>

class QColor;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QPoint;

// The base of every interaction tool. A document view holds at most one and hands it the
// viewport's mouse and key events and a chance to paint an overlay; this base ignores them all.
// Positions are absolute document units; the painter of paint() has its window on the whole
// contents in document units.
class CTAgent : public QObject
{
public:
    CTAgent();
    ~CTAgent() override;

    virtual void mousePress(QMouseEvent *event, const QPoint &pos);
    virtual void mouseMove(QMouseEvent *event, const QPoint &pos);
    virtual void mouseRelease(QMouseEvent *event, const QPoint &pos);
    virtual void keyPress(QKeyEvent *event);
    virtual void keyRelease(QKeyEvent *event);
    virtual void paint(QPaintEvent *event, QRect area, QPainter *painter);
    // Code 1 border colour, 2 background colour.
    virtual void slotDocColorChanged(int code, const QColor &color);
};

#endif
