#ifndef PARVANE_PRLGRAMM_H
#define PARVANE_PRLGRAMM_H

#include <QPoint>
#include <QPolygon>
#include <QRect>

class QPainter;

// The frame of a block or outline shape as a parallelogram: an origin corner, the lengths of
// its two sides, the direction of the first side (rotation) and the deviation of the second
// side from the perpendicular (skew). Angles in radians; y grows downwards, so a positive
// rotation turns clockwise on the screen. Local (u, v) runs along the first and second side.
class CTPrlgramm
{
public:
    CTPrlgramm() = default;
    CTPrlgramm(const QPolygon &points, double skew, double rotation);
    CTPrlgramm(QPoint p0, QPoint p1, QPoint p2);
    CTPrlgramm(const QRect &r, double skewDegrees, double rotationDegrees);
    CTPrlgramm(QPoint origin, int width, int height, double skewDegrees, double rotationDegrees);

    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    double skew() const { return m_skew; }
    double rotation() const { return m_rotation; }
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }
    void setSkew(double skew) { m_skew = skew; }
    void setRotation(double rotation) { m_rotation = rotation; }

    double toPageX(double u, double v) const;
    double toPageY(double u, double v) const;
    double fromPageX(QPoint p) const;
    double fromPageY(QPoint p) const;
    QPoint mapToPage(double u, double v) const;
    QPoint mapToPage(QPoint local) const;
    QPoint mapFromPage(QPoint p) const;
    QPoint mapFromPage(int x, int y) const;

    QPoint scalePoint(QPoint p, double sx, double sy) const;
    QPoint skewPoint(QPoint p, double dx, double dy) const;

    void moveBy(int dx, int dy);
    void resizeBy(double dw, double dh);
    void rotate(QPoint centre, double angle);
    void inflate(double margin);
    void normalize();
    void skewX(double d);
    void skewY(double d);

    QPoint topLeft() const;
    QPoint topRight() const;
    QPoint bottomRight() const;
    QPoint bottomLeft() const;
    QPoint topMiddle() const;
    QPoint rightMiddle() const;
    QPoint bottomMiddle() const;
    QPoint leftMiddle() const;
    QPoint center() const;
    QPolygon points() const;
    QPolygon handlePoints(double margin) const;
    QRect boundingRect() const;
    bool contains(QPoint p) const;
    bool isInside(const QRect &r) const;
    void draw(QPainter *p) const;

private:
    // Page points cannot be mapped back when the two sides are parallel.
    bool canMapFromPage() const;
    QPolygon corners() const;
    void wrapRotation();

    double m_x = 0;
    double m_y = 0;
    double m_width = -1.0;
    double m_height = -1.0;
    double m_skew = 0;
    double m_rotation = 0;
};

#endif // PARVANE_PRLGRAMM_H
