#ifndef PARVANE_ROTATESKEWTRACKER_H
#define PARVANE_ROTATESKEWTRACKER_H

#include "tools/trackers/tracker.h"

// The tracker of the rotate and skew mode: the corners rotate the blocks about a centre the
// user may drag elsewhere, the edge handles shear them along that edge. Nothing snaps.
class CTRotateSkewTracker : public CTTracker
{
    Q_OBJECT
public:
    CTRotateSkewTracker(CTDocumentView *view, CTSelect *select, const QList<CTBlock *> &blocks,
                        int handleSize);
    ~CTRotateSkewTracker() override;

    bool skewable() const { return m_skewable; }

    void draw(QPainter *painter) override;
    void drawOutlines(QPainter *painter) override;
    void moveFrame(int dx, int dy) override;
    void resizeFrame(int dw, int dh) override;
    // The rotation centre goes back to the middle of the new frame.
    void setFrame(const CTPrlgramm &frame) override;
    // The rotation centre.
    QPoint center() const override { return m_centre; }
    bool mousePress(QMouseEvent *event, QPoint p) override;
    QPoint adjustPoint(QPoint p, bool proportional) override;
    void mouseDrag(QMouseEvent *event, QPoint p) override;
    bool mouseRelease(QMouseEvent *event, QPoint p) override;
    int hitTest(QPoint p) override;
    void setHandleCursor(QPoint p) override;
    void apply(QPoint target) override;
    void track(CTGShape *outline, QPoint target) override;

private:
    struct Shear
    {
        double amount = 0.0; // along the dragged edge
        double dx = 0.0;
        double dy = 0.0;
        bool follows = false; // top and left edges move back by the amount
        QPoint offset;
        double originX = 0.0;
        double originY = 0.0;
    };
    Shear shearFor(QPoint target) const;
    double rotationFor(QPoint target) const;
    void drawCentre(QPainter *painter, QPoint at) const;

    QPoint m_centre;
    bool m_skewable = true;
};

#endif
