#ifndef PARVANE_TRACKER_H
#define PARVANE_TRACKER_H

#include "geometry/prlgramm.h"

#include <QList>
#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

class CTBlock;
class CTDocumentView;
class CTGShape;
class CTSelect;
class QKeyEvent;
class QMouseEvent;
class QPainter;

// The frame with handles round the selected blocks. A drag shows dotted copies of the outlines;
// the release transforms the blocks through the signals (connected to every block's slots),
// records the change for undo and moves the frame. Sizes in screen pixels (handle size,
// tolerances) are divided by the view's zoom in single precision.
class CTTracker : public QObject
{
    Q_OBJECT
public:
    // Handles as numbered by the frame's handle points; 8 the rotation centre, 9 the inside of
    // a block.
    enum { NoHandle = -1, CentreHandle = 8, InsideHandle = 9 };

    CTTracker(CTDocumentView *view, CTSelect *select, const QList<CTBlock *> &blocks,
              int handleSize);
    ~CTTracker() override;

    virtual void draw(QPainter *painter);
    virtual void drawOutlines(QPainter *painter);
    virtual void rotateFrame(QPoint centre, double angle);
    virtual void moveFrame(int dx, int dy);
    virtual void resizeFrame(int dw, int dh);
    // Erases the tracker, takes the frame given, draws it again.
    virtual void setFrame(const CTPrlgramm &frame);
    virtual QPoint center() const;
    virtual bool mousePress(QMouseEvent *event, QPoint p);
    virtual void mouseDrag(QMouseEvent *event, QPoint p);
    virtual void mouseHover(QPoint p);
    virtual bool mouseRelease(QMouseEvent *event, QPoint p);
    virtual void keyPress(QKeyEvent *event);
    virtual void keyRelease(QKeyEvent *event);
    virtual void paint(QPainter *painter);
    virtual int hitTest(QPoint p) = 0;
    virtual void setHandleCursor(QPoint p) = 0;
    virtual QPoint adjustPoint(QPoint p, bool proportional);
    virtual void apply(QPoint target) = 0;
    virtual void track(CTGShape *outline, QPoint target) = 0;

    const CTPrlgramm &frame() const { return m_frame; }
    double frameRotation() const { return m_frame.rotation(); }
    QList<CTBlock *> blocks() const { return m_blocks; }
    int activeHandle() const { return m_activeHandle; }
    bool isDragging() const { return m_dragging; }

signals:
    void move(int dx, int dy);
    void resize(CTPrlgramm frame, double sx, double sy);
    void rotate(QPoint centre, double angle);
    void moveCenter(QPoint centre);
    void skew(CTPrlgramm frame, double dx, double dy);

protected:
    // The zoom factor of the view, single precision.
    float zoom() const;
    // Handle size / zoom: the hit tolerance in document units.
    float tolerance() const;
    // The margin at which the handles sit outside the outlines.
    double handleMargin() const;
    QPolygon handlePoints() const;
    // Index of the first of the points from..to with p within the tolerance square, or -1.
    int handleUnder(QPoint p, int from, int to) const;
    // A painter on the view in NotXor, or null when the view shows nothing.
    std::unique_ptr<QPainter> notXorPainter() const;
    void setViewCursor(Qt::CursorShape shape) const;
    // Deletes the previews and makes new ones for the target, drawing them dotted.
    void rebuildPreviews(QPainter *painter, QPoint target);
    void drawPreviews(QPainter *painter);
    void clearPreviews();
    // Erases the tracker, lets change() alter the frame, draws it again.
    template<typename Change>
    void redrawAround(Change change);

    CTDocumentView *m_view;
    QList<CTBlock *> m_blocks; // not owned
    std::vector<std::unique_ptr<CTGShape>> m_previews;
    CTPrlgramm m_frame;
    int m_handleSize;
    int m_activeHandle = NoHandle;
    bool m_dragging = false;
    bool m_firstMove = true;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
};

template<typename Change>
void CTTracker::redrawAround(Change change)
{
    auto painter = notXorPainter();
    if (painter)
        draw(painter.get());
    change();
    if (painter)
        draw(painter.get());
}

#endif
