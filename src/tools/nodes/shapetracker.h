#ifndef PARVANE_SHAPETRACKER_H
#define PARVANE_SHAPETRACKER_H

#include <QObject>
#include <QPoint>

#include <memory>

class CTBlock;
class CTDocumentView;
class CTGShape;
class QMouseEvent;
class QPainter;

// The control handles of a parametric auto-shape block. A drag shows a dotted copy of the
// outline with the handle moved by the offset from the press; the release moves the block's
// own handle by that offset, with undo.
class CTShapeTracker : public QObject
{
    Q_OBJECT
public:
    CTShapeTracker(CTDocumentView *view, CTBlock *block, int handleSize);
    ~CTShapeTracker() override;

    void draw(QPainter *painter) const;
    int handleAt(QPoint p) const;
    bool mousePress(QMouseEvent *event, QPoint p);
    void mouseMove(QMouseEvent *event, QPoint p);
    bool mouseRelease(QMouseEvent *event, QPoint p);
    bool hover(QPoint p) const;
    void paint(QPainter *painter) const;
    // Toggles the handles once on a new view painter.
    void redraw() const;

    CTBlock *block() const { return m_block; }
    int activeHandle() const { return m_activeHandle; }

private:
    void drawPreview(QPainter *painter) const;

    CTDocumentView *m_view;
    CTBlock *m_block;
    int m_handleSize;
    int m_activeHandle = -1;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    std::unique_ptr<CTGShape> m_preview;
    bool m_moved = false;
    bool m_firstMove = false;
};

#endif
