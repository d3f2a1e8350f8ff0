#ifndef PARVANE_SHAPEOUTLINE_H
#define PARVANE_SHAPEOUTLINE_H

#include <QBitmap>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include <vector>

class CTGShape;
class CTRectShape;
class CTShape;
class QPixmap;

// The pixel-level view of an outline shape: the outline flattened pixel by pixel, its region
// and mask, the free span of each text line and the winding direction. Everything is built on
// first use and kept until the owning block calls invalidate() after a change of geometry.
// Polygon, region, mask and line coordinates are relative to origin().
class CTShapeOutline
{
public:
    explicit CTShapeOutline(CTShape *shape);
    explicit CTShapeOutline(CTRectShape *shape);
    ~CTShapeOutline();

    CTShapeOutline(const CTShapeOutline &) = delete;
    CTShapeOutline &operator=(const CTShapeOutline &) = delete;

    void invalidate();
    // Mode 1 tests the region; no other mode is known.
    bool hitTest(int x, int y, int mode);
    QPixmap maskedPixmap(const QPixmap &picture, int dx, int dy);
    // The part of maskedPixmap(whole, 0, 0) within part, from picture, the whole's part: no
    // buffer the size of the outline is made.
    QPixmap maskedPart(const QPixmap &picture, const QRect &part);
    // Where a text line of height h needing width w fits, at or below y; width 0 if nowhere.
    QRect lineRect(int y, int h, int w);
    void setTextMargins(unsigned left, unsigned right);
    int width();
    int height();
    // +1 when the outline runs clockwise on the screen, -1 otherwise.
    int orientation();
    static QPoint bezierPoint(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                              float t);

    QPoint origin();
    QRect bounds();
    QPolygon polygon();
    QRegion region();
    // The part of region() within rect. Where the outline is far larger than rect, only that
    // part is made: the whole region's making grows with the outline's height.
    QRegion regionWithin(const QRect &rect);
    QBitmap mask();
    // Changes whenever the mask does: a key for what was cut to it.
    qint64 maskKey();

private:
    void prepare();
    QPolygon flattened(double scale) const;
    void ensurePolygon();
    void ensureRegion();
    void ensureMask();
    void buildRowTable();
    int rowStart(int row) const;
    int spanPartner(int k) const;
    QRect nodeLineRect(int y, int h, int need, int w);
    QRect rotatedLineRect(int y, int h, int need, int w);
    QRect placedLine(int leftEdge, int top, int span, int w, int h) const;
    int nodeOrientation();
    int rectOrientation();

    CTGShape *m_shape; // not owned; the shape owns this outline
    CTShape *m_nodeShape = nullptr; // the same shape in a node outline
    CTRectShape *m_rectShape = nullptr; // the same shape in a rectangular outline
    bool m_isRect = false;
    bool m_prepared = false;
    QPoint m_origin;
    std::vector<QPoint> m_nodePositions;
    std::vector<QPoint> m_nodeAlphas;
    std::vector<QPoint> m_nodeBetas;
    std::vector<int> m_nodeFlags;
    QPolygon m_polygon; // at scale 1; page coordinates in a rectangular outline
    bool m_hasRowTable = false;
    std::vector<QPoint> m_spanPoints; // sorted by row, then x; neighbours in a row bound spans
    std::vector<int> m_rowIndex; // per row its first span point, -1 for rows without
    QRect m_bounds;
    QRegion m_region;
    bool m_regionValid = false;
    QRect m_rect;
    double m_angle = 0;
    QImage m_maskImage; // black inside the region
    QBitmap m_mask;
    bool m_maskValid = false;
    int m_orientation = 0; // 0 until computed
    quint16 m_textMarginLeft = 4;
    quint16 m_textMarginRight = 0;
};

#endif // PARVANE_SHAPEOUTLINE_H
