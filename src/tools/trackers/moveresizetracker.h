#ifndef PARVANE_MOVERESIZETRACKER_H
#define PARVANE_MOVERESIZETRACKER_H

#include "tools/trackers/tracker.h"

#include <QRect>

#include <optional>

// The tracker of the move and resize mode: eight square handles (four when the selection may
// only be scaled proportionally) resize, a drag inside a block moves. Targets snap to the guide
// lines and the grid; the frame never gets thinner than the minimum size.
class CTMoveResizeTracker : public CTTracker
{
    Q_OBJECT
public:
    CTMoveResizeTracker(CTDocumentView *view, CTSelect *select, const QList<CTBlock *> &blocks,
                        int handleSize);
    ~CTMoveResizeTracker() override;

    bool freeResize() const { return m_freeResize; }

    void draw(QPainter *painter) override;
    bool mousePress(QMouseEvent *event, QPoint p) override;
    void mouseDrag(QMouseEvent *event, QPoint p) override;
    bool mouseRelease(QMouseEvent *event, QPoint p) override;
    void keyPress(QKeyEvent *event) override;
    void keyRelease(QKeyEvent *event) override;
    int hitTest(QPoint p) override;
    void setHandleCursor(QPoint p) override;
    QPoint adjustPoint(QPoint p, bool proportional) override;
    void apply(QPoint target) override;
    void track(CTGShape *outline, QPoint target) override;

private:
    struct Scaling
    {
        double sx = 1.0;
        double sy = 1.0;
        double dw = 0.0;
        double dh = 0.0;
        bool originMoves = false;
        double originX = 0.0; // the new origin, page coordinates
        double originY = 0.0;
    };
    Scaling scalingFor(QPoint target) const;
    QPoint snapLocal(double &u, double &v) const;
    QPoint resizeTarget(QPoint p, bool proportional) const;
    // Whether every block's outline, resized to target, stays where a file keeps it.
    bool outlinesStayKept(QPoint target);
    QPoint moveTarget(QPoint p) const;
    QPoint keptMoveTarget(QPoint target) const;
    int lastHandle() const { return m_freeResize ? 7 : 3; }
    bool proportionalFor(QMouseEvent *event) const;
    void shiftChanged(bool held);

    bool m_showHandles = true;
    bool m_freeResize = true;
    std::optional<QRect> m_moveRect;
    // Where a file keeps outlines, and the pressed blocks' reach in it, taken at the press.
    std::optional<QRect> m_keptArea;
    QRect m_moveReach;
    // The target the previews show, which the release applies.
    QPoint m_shownTarget;
    // The resize is held where the outlines stand: no target keeps them where a file does.
    bool m_heldWhereItWas = false;
};

#endif
