#ifndef PARVANE_ANCHORHANDLE_H
#define PARVANE_ANCHORHANDLE_H

#include <QList>
#include <QPoint>

class CTBlock;
class CTDocumentView;
class QMouseEvent;
class QPainter;

// The anchor of the selected blocks: drawn at their parent's (or page's) top-left corner, and
// dragged onto a text block or empty page space to give them that new parent. The blocks keep
// their place on the page.
class CTAnchorHandle
{
public:
    CTAnchorHandle(CTDocumentView *view, const QList<CTBlock *> &blocks, int size);
    ~CTAnchorHandle();

    void draw(QPainter *painter) const;
    void paint(QPainter *painter) const;
    bool hitTest(QPoint p) const;
    bool hover(QPoint p) const;
    bool press(QMouseEvent *event, QPoint p);
    void drag(QMouseEvent *event, QPoint p);
    void release(QMouseEvent *event, QPoint p);

    QPoint anchorPoint() const;
    bool isDragging() const { return m_dragging; }

    CTAnchorHandle(const CTAnchorHandle &) = delete;
    CTAnchorHandle &operator=(const CTAnchorHandle &) = delete;

private:
    void drawOnView() const;
    void setCursor(bool held, bool allowed) const;
    // A block that may become the selection's parent by a drop.
    bool acceptsDrop(const CTBlock *target) const;

    CTDocumentView *m_view;
    QList<CTBlock *> m_blocks; // not owned
    int m_size;
    bool m_dragging = false;
};

#endif
