#ifndef PARVANE_NODESELECT_H
#define PARVANE_NODESELECT_H

#include "tools/agent.h"

#include <QPoint>

#include <memory>

class CTBlock;
class CTDocumentView;
class CTNodeTracker;
class CTShapeTracker;

// The node editing tool of the Node Select button. A press picks the block under the mouse and
// puts the editor of its outline in charge: a node tracker for a free outline, a shape tracker
// for a parametric auto-shape; rectangle outlines are not edited. A drag beside the nodes of
// the edited block selects the nodes inside a rubber band.
class CTNodeSelect : public CTAgent
{
public:
    explicit CTNodeSelect(CTDocumentView *view);
    ~CTNodeSelect() override;

    void mousePress(QMouseEvent *event, const QPoint &p) override;
    void mouseMove(QMouseEvent *event, const QPoint &p) override;
    void mouseRelease(QMouseEvent *event, const QPoint &p) override;
    void paint(QPaintEvent *event, QRect area, QPainter *painter) override;

    CTDocumentView *view() const { return m_view; }
    CTBlock *block() const { return m_block; }
    CTNodeTracker *nodeTracker() const { return m_nodeTracker.get(); }
    CTShapeTracker *shapeTracker() const { return m_shapeTracker.get(); }
    bool isRubberBand() const { return m_rubberBand; }

private:
    void pickBlock(CTBlock *block);
    void drawBand(QPoint to) const;

    CTDocumentView *m_view;
    std::unique_ptr<CTNodeTracker> m_nodeTracker;
    std::unique_ptr<CTShapeTracker> m_shapeTracker;
    CTBlock *m_block = nullptr; // not owned
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_rubberBand = false;
};

#endif
