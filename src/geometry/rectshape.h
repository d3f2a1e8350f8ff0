#ifndef PARVANE_RECTSHAPE_H
#define PARVANE_RECTSHAPE_H

#include "geometry/gshape.h"
#include "geometry/node.h"

#include <array>
#include <optional>

// The rectangular outline of a text block: an axis-parallel rectangle turned by an angle about
// its top-left corner. It has no node list, so node editing is refused and skewing does
// nothing.
class CTRectShape : public CTGShape
{
public:
    CTRectShape();
    explicit CTRectShape(const QRect &r);
    CTRectShape(int x, int y, int width, int height);
    CTRectShape(const CTRectShape &other, bool withOutline);
    ~CTRectShape() override;

    void draw(QPainter *painter) const override;
    QPolygon polygon() const override;
    QList<QPoint> pointList() const override;
    // Four Corner nodes at the outline corners. They belong to the shape and are rebuilt by
    // every call, so holding them across a later call gives stale corners.
    QList<CTNode *> nodes() override;
    std::unique_ptr<CTGShape> clone(bool withOutline) const override;
    bool isRectShape() const override;
    void resizeBy(int dw, int dh) override;
    void setSize(int w, int h) override;
    void moveBy(int dx, int dy) override;
    void moveTo(QPoint p) override;
    void resize(const CTPrlgramm &frame, double sx, double sy) override;
    void rotate(QPoint center, double angle) override;
    std::optional<QPoint> turnCentre() const override;
    QPoint firstPoint() const override;
    QPoint secondPoint() const override;
    double angle() const override;
    // The angle as a file keeps it. The corners are turned by this one, so that a block opened
    // again has the corners it had when saved.
    double writtenAngle() const;
    void writeXml(CTXmlWriter *writer) const override;
    void readXml(CTOpen *reader, bool flag) override;

    // The stored rectangle as it is: not normalized, not turned.
    QRect rect() const { return m_rect; }
    // Takes the other's rectangle, angle and centre, as an undo puts back a copy.
    void assign(const CTRectShape &other);
    QRect boundingRect() const;

private:
    void recentre();
    QPoint corner(int index) const;

    // Turns about one centre, each from where the first began, so that rounding to whole units
    // happens once: turned back to its angle, the rectangle is where it was. Holds while the
    // rectangle is as the last turn left it.
    struct TurnTrace
    {
        QPoint topLeftBefore;
        QPoint centreBefore;
        double angleBefore = 0;
        QPoint about;
        QPoint topLeftAfter;
        QPoint centreAfter;
    };
    bool turnsHold() const;

    QRect m_rect;
    double m_angle = 0;
    std::array<CTNode, 4> m_cornerNodes;
    std::optional<TurnTrace> m_turns;
};

#endif // PARVANE_RECTSHAPE_H
