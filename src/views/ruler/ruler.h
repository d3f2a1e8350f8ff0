#ifndef PARVANE_RULER_H
#define PARVANE_RULER_H

#include "views/backbuffer.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <array>

class QMouseEvent;

// The measuring strip along the top (orientation 0) or the left edge (orientation 1) of a
// document view: ticks and numbers in the document's unit at the view's zoom, numbering that
// restarts at each page or counts away from a book's spine, and a dashed line that follows the
// pointer. Dragging out of it creates guide lines; the ruler only reports the mouse.
//
// Positions along the ruler are pixels of the ruler itself; the offset is the view's scroll
// position. The scale is the pages' own: 75 pixels to the inch at 100 %. The view reserves the
// ruler's room beside its viewport with its own margins; the ruler never moves the viewport.
class CTRuler : public QFrame
{
    Q_OBJECT
public:
    enum Orientation { Horizontal = 0, Vertical = 1 };

    // A thickness below 25 becomes 25. The ruler is a sibling of the viewport it measures.
    CTRuler(int orientation, int thickness, QWidget *viewport, const char *name = nullptr,
            Qt::WindowFlags flags = {});
    CTRuler(int orientation, QWidget *viewport, const char *name = nullptr,
            Qt::WindowFlags flags = {});

    // 0 point, 1 pica, 2 inch, 3 millimetre, 4 centimetre.
    void setUnit(int unit);
    int unit() const { return m_unit; }
    // False, with nothing changed, outside 25 % to 400 %.
    bool setZoom(int percent);
    bool zoomIn(float factor);
    bool zoomOut(float factor);
    void resetZoom();
    void setTickSpacing(double spacing);
    double tickSpacing() const { return m_tickSpacing; }
    double baseSpacing() const { return m_baseSpacing; }
    // At the current zoom, along the ruler's own axis.
    float pixelsPerMillimetre() const;
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }

    void scrollBy(int delta);
    void scrollBack(int delta);
    void setOffset(int offset);
    int offset() const { return m_offset; }
    void setRangeStart(int start);
    void setRangeEnd(int end);
    void setRange(int start, int end);
    int rangeStart() const { return m_rangeStart; }
    int rangeEnd() const { return m_rangeEnd; }

    // Page lengths in millimetres, in page order; indexes count from 1.
    void addPageTick(int millimetres, int index = -1);
    void setPageTick(int millimetres, int index);
    void removePageTick(int index = -1);
    void clearPageTicks();
    // -1 outside 1..pageTickCount().
    int pageTick(int index) const;
    int pageTickCount() const { return int(m_pageTicks.size()); }
    bool hasPageTicks() const { return !m_pageTicks.isEmpty(); }

    // Number 0 sits at the origin and numbers count away from it both ways.
    void setBookOrigin(int millimetres);
    void clearBookOrigin();
    bool hasBookOrigin() const { return m_hasBookOrigin; }
    int bookOrigin() const { return m_bookOrigin; }
    bool specialNumbering() const { return hasPageTicks() || m_hasBookOrigin; }

    void setPositionLineEnabled(bool enabled);
    bool positionLineEnabled() const { return m_positionLineEnabled; }
    void setMousePosition(int pixels);
    int mousePosition() const { return m_mousePosition; }

    // Levels 0 (finest) to 3 (numbered).
    void setLevelShown(int level, bool shown);
    bool levelShown(int level) const;
    void setLevelSteps(int level, int steps);
    int levelSteps(int level) const;
    // Fewer numbers when zoomed out, half-step numbers when zoomed in.
    void setLabelThinning(bool thinning);
    bool labelThinning() const { return m_labelThinning; }
    void setHalfLabels(bool half);
    bool halfLabels() const { return m_halfLabels; }

    int orientation() const { return m_orientation; }
    int thickness() const { return m_thickness; }
    QRect viewportRect() const;

    // The ruler's picture, brought up to date first.
    const QImage &backBuffer();

signals:
    void signalMousePressIn();
    void signalMouseReleaseOut(QMouseEvent *event);
    void signalMouseReleaseIn();
    void signalMouseMoveOut(QMouseEvent *event);

protected:
    // One level at exactly 100 %.
    virtual void drawTicks(int level, int n, QPainter *painter);
    // One level at any other zoom, with half-step numbers and number thinning.
    virtual void drawScaledTicks(int level, int n, QPainter *painter);
    // The scale and the position line, in the ruler's own pixels.
    virtual void drawContents(QPainter *painter);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Which numbers a zoomed-out paint leaves out; lives for one paint only.
    enum class Thinning { None, EverySecond, EverySecondOrFourth };

    void drawLevel(int level, int n, QPainter *painter, bool scaled);
    void drawPositionLine(QPainter *painter, int position);
    bool inPositionLineRange(int position) const;
    // The shifted rectangle inside which a release counts as "in".
    bool insideForRelease(QPoint p) const;
    // Stores a changed value and repaints; an unchanged one does nothing.
    template<typename T>
    void setField(T &field, T value);
    void changed();
    void render();

    int m_orientation;
    int m_thickness;
    QPointer<QWidget> m_viewport;
    int m_unit = -1;
    std::array<int, 4> m_levelSteps {1, 5, 10, 50};
    std::array<bool, 4> m_levelShown {false, true, true, true};
    int m_offset = -20;
    int m_rangeStart = 0;
    int m_rangeEnd = 100;
    double m_tickSpacing = 10.0;
    double m_baseSpacing = 10.0;
    // The factor of the last zoom, kept so that a unit change keeps the zoom.
    double m_zoom = 1.0;
    int m_dpiX = 0;
    int m_dpiY = 0;
    float m_pixelsPerMmX = 0;
    float m_pixelsPerMmY = 0;
    bool m_labelThinning = true;
    bool m_halfLabels = true;
    QList<int> m_pageTicks;
    int m_bookOrigin = 0;
    bool m_hasBookOrigin = false;
    bool m_positionLineEnabled = false;
    int m_mousePosition = 0;
    int m_previousPosition = 0;
    Thinning m_thinning = Thinning::None;

    BackBuffer m_buffer;
    bool m_dirty = true;
};

#endif
