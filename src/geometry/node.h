#ifndef PARVANE_NODE_H
#define PARVANE_NODE_H

#include <QPoint>

class CTOpen;
class CTXmlWriter;
class QPainter;

// One vertex of a free outline: its point on the outline and the Bezier control points of the
// segment that leaves it (alpha) and of the segment that arrives at it (beta), in absolute
// page units. The type ties the control points together when one of them is moved.
class CTNode
{
public:
    enum Type { Corner = 0, Smooth = 1, Symmetrical = 2 };

    CTNode() = default;
    CTNode(int x, int y);
    explicit CTNode(QPoint position);
    // A Symmetrical node: beta mirrors alpha through the position.
    CTNode(QPoint position, QPoint alpha);
    CTNode(int x, int y, int alphaX, int alphaY);

    QPoint position() const { return m_position; }
    QPoint alpha() const { return m_alpha; }
    QPoint beta() const { return m_beta; }
    int type() const { return m_type; }
    bool state() const { return m_state; }

    // Plain assignment, without the type rules: for builders and readers.
    void setPosition(QPoint position) { m_position = position; }
    void setControlPoints(QPoint alpha, QPoint beta);

    void moveBy(int dx, int dy);
    void moveBy(QPoint offset) { moveBy(offset.x(), offset.y()); }
    void moveAlphaBy(int dx, int dy) { m_alpha += QPoint(dx, dy); }
    void moveBetaBy(int dx, int dy) { m_beta += QPoint(dx, dy); }
    void resetControlPoints();
    void setState(bool state) { m_state = state; }
    void swapControlPoints();

    void setAlpha(int x, int y, bool keepOther);
    void setAlpha(QPoint p, bool keepOther) { setAlpha(p.x(), p.y(), keepOther); }
    void setBeta(int x, int y, bool keepOther);
    void setBeta(QPoint p, bool keepOther) { setBeta(p.x(), p.y(), keepOther); }
    void setType(int type);
    void rotate(QPoint center, double angle);
    void draw(QPainter *painter) const;
    void writeXml(CTXmlWriter *writer) const;
    void readXml(CTOpen *reader);

    friend bool operator==(const CTNode &, const CTNode &) = default;

private:
    // The one control-point rule of setAlpha and setBeta, with "moved" the point being set.
    void setControlPoint(QPoint &moved, QPoint &other, QPoint p, bool keepOther);

    QPoint m_position;
    QPoint m_alpha;
    QPoint m_beta;
    int m_type = Corner;
    bool m_state = false;
};

#endif // PARVANE_NODE_H
