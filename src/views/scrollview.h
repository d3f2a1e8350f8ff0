#ifndef PARVANE_SCROLLVIEW_H
#define PARVANE_SCROLLVIEW_H

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QStyle>

#include <memory>

class CTCornerWidget;
class QScrollBar;

// A scroll view whose scroll bars can each carry a widget beside them, with a drag handle between
// widget and bar, and a corner button where the bars meet. The contents are a virtual area of
// contentsWidth() x contentsHeight() pixels; its position in view is the scroll bars' values.
//
// The scroll view places both scroll bars and the corner button itself (setHBarGeometry,
// setVBarGeometry), so the bars always show. Room beside the viewport (for rulers) is asked for
// with setMargins, never with setViewportMargins, which would hide the bars' own room.
class CTScrollView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CTScrollView(QWidget *parent = nullptr);
    // Each scroll bar gets a style of its own, so that the bars look the same whatever the
    // application style is.
    CTScrollView(QWidget *parent, std::unique_ptr<QStyle> verticalStyle,
                 std::unique_ptr<QStyle> horizontalStyle, Qt::WindowFlags flags = {},
                 const char *name = nullptr);
    ~CTScrollView() override;

    // Puts the widget at the left end of the horizontal bar, minimumWidth wide; the scroll view
    // is never made narrower than the bar thickness + minimumWidth + 50. A null widget clears
    // the attachment (the minimum still applies). The widget is not owned.
    void attachToHorizontalBar(QWidget *widget, int minimumWidth, bool resizable);
    // The same below the vertical bar.
    void attachToVerticalBar(QWidget *widget, int minimumHeight, bool resizable);
    void attachToBars(QWidget *horizontal, QWidget *vertical, int horizontalMinimum,
                      int verticalMinimum, bool horizontalResizable, bool verticalResizable);

    void setHorizontalMinimum(int minimum) { m_horizontal.minimum = minimum; }
    int horizontalMinimum() const { return m_horizontal.minimum; }
    void setVerticalMinimum(int minimum) { m_vertical.minimum = minimum; }
    int verticalMinimum() const { return m_vertical.minimum; }
    void setHorizontalResizable(bool resizable) { m_horizontal.resizable = resizable; }
    bool isHorizontalResizable() const { return m_horizontal.resizable; }
    void setVerticalResizable(bool resizable) { m_vertical.resizable = resizable; }
    bool isVerticalResizable() const { return m_vertical.resizable; }
    QWidget *horizontalWidget() const { return m_horizontal.widget; }
    QWidget *verticalWidget() const { return m_vertical.widget; }

    // Height of the horizontal scroll bar, read when the view was built.
    int barThickness() const { return m_barThickness; }
    // The drag handles in the scroll view's own coordinates.
    QRect horizontalHandle() const { return m_horizontal.handle; }
    QRect verticalHandle() const { return m_vertical.handle; }
    CTCornerWidget *cornerButton() const { return m_corner; }

    void resizeContents(int width, int height);
    int contentsWidth() const { return m_contentsSize.width(); }
    int contentsHeight() const { return m_contentsSize.height(); }
    int contentsX() const;
    int contentsY() const;
    void setContentsPos(int x, int y);
    void scrollBy(int dx, int dy);
    int visibleWidth() const;
    int visibleHeight() const;
    // Scrolls so that the contents point lies as close to the middle as the contents allow.
    void center(int x, int y);
    QPoint viewportToContents(QPoint p) const;
    QPoint contentsToViewport(QPoint p) const;

    // Room between the frame and the viewport, for widgets placed beside it.
    void setMargins(int left, int top, int right, int bottom);
    QMargins margins() const { return m_margins; }

public slots:
    virtual void slotCornerButtonClicked(bool left);

signals:
    // No part of the program listens; kept for widgets that want the corner button.
    void signalOnCornerClicked(bool left);
    // The contents position changed to (x, y).
    void contentsMoving(int x, int y);

protected:
    bool event(QEvent *event) override;
    // The viewport's resize: the scroll ranges follow its size.
    void resizeEvent(QResizeEvent *event) override;

    // Called with the place the bar would take without attachments; they move and shrink it
    // to make room for the attached widget and its handle, then place it.
    virtual void setHBarGeometry(QScrollBar &bar, int x, int y, int w, int h);
    virtual void setVBarGeometry(QScrollBar &bar, int x, int y, int w, int h);

private:
    // What hangs beside one scroll bar.
    struct Attachment
    {
        QRect handle; // in the scroll view's own coordinates
        QPointer<QWidget> widget; // not owned
        int minimum = 0; // the widget is never dragged smaller
        bool attached = false;
        bool dragging = false; // the left button went down on the handle
        bool resizable = false;
    };

    void init();
    void attach(Qt::Orientation side, QWidget *widget, int minimum, bool resizable);
    void layoutBars();
    void updateScrollBars();
    // Mouse events on the scroll view itself, outside the viewport: the drag handles.
    bool handlePress(QMouseEvent *event);
    void handleMove(QMouseEvent *event);
    void handleRelease(QMouseEvent *event);
    void updateCursor(QPoint pos);

    Attachment m_horizontal;
    Attachment m_vertical;
    int m_barThickness = 0;
    CTCornerWidget *m_corner = nullptr;

    QSize m_contentsSize = QSize(0, 0);
    QMargins m_margins;
    std::unique_ptr<QStyle> m_verticalStyle;
    std::unique_ptr<QStyle> m_horizontalStyle;
};

#endif
