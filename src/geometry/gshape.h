#ifndef PARVANE_GSHAPE_H
#define PARVANE_GSHAPE_H

#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>

class CTBlock;
class CTOpen;
class CTXmlWriter;
class CTNode;
class CTPrlgramm;
class CTShapeOutline;
class QPainter;

// The abstract outline of a block. Everything is in integer page units with y growing
// downwards; angles are radians, positive clockwise on the screen. The transforms change the
// geometry only: the owning block invalidates the outline object after each of them.
class CTGShape
{
public:
    CTGShape();
    virtual ~CTGShape();

    CTGShape(const CTGShape &) = delete;
    CTGShape &operator=(const CTGShape &) = delete;

    virtual bool isParametric() const;
    virtual void convertToCurve(bool toCurve);
    virtual QPolygon controlPoints() const;
    virtual void moveControlPoint(int i, int dx, int dy, CTBlock *block);
    virtual void draw(QPainter *painter) const;
    // The closed outline flattened into page points, without repeating the first point.
    virtual QPolygon polygon() const = 0;
    virtual QList<QPoint> pointList() const = 0;
    // The nodes stay the shape's: callers may change them in place but never delete them.
    virtual QList<CTNode *> nodes() = 0;
    virtual std::unique_ptr<CTGShape> clone(bool withOutline) const = 0;
    virtual bool isRectShape() const = 0;
    virtual void resizeBy(int dw, int dh) = 0;
    virtual void setSize(int w, int h) = 0;
    virtual void moveBy(int dx, int dy) = 0;
    virtual void moveTo(QPoint p) = 0;
    virtual void resize(const CTPrlgramm &frame, double sx, double sy);
    virtual void rotate(QPoint center, double angle);
    virtual void skew(const CTPrlgramm &frame, double dx, double dy);
    virtual QPoint firstPoint() const = 0;
    virtual QPoint secondPoint() const = 0;
    virtual double angle() const = 0;
    // The centre the outline was last turned about, while it is still what that turn made it.
    virtual std::optional<QPoint> turnCentre() const;
    virtual bool intersects(const QRect &r) const;
    // Adds the shape's element below the writer's current element.
    virtual void writeXml(CTXmlWriter *writer) const = 0;
    // Reads the element under the reader's cursor and leaves the cursor at its level. The
    // outline object is not rebuilt: the owning block makes it after reading.
    virtual void readXml(CTOpen *reader, bool flag) = 0;

    QRect boundingRect() const;
    // Needs the outline object; copies made without one must not be asked.
    bool contains(QPoint p) const;

    CTBlock *owner() const { return m_owner; }
    void setOwner(CTBlock *owner) { m_owner = owner; }
    QPoint center() const { return m_center; }
    void setCenter(QPoint center) { m_center = center; }
    CTShapeOutline *outline() const { return m_outline.get(); }
    void setOutline(std::unique_ptr<CTShapeOutline> outline);

protected:
    CTBlock *m_owner = nullptr; // not owned
    QPoint m_center;
    std::unique_ptr<CTShapeOutline> m_outline;
};

#endif // PARVANE_GSHAPE_H
