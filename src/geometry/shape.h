#ifndef PARVANE_SHAPE_H
#define PARVANE_SHAPE_H

#include "geometry/gshape.h"

#include "geometry/node.h"

#include <QList>
#include <QTransform>

#include <array>
#include <functional>
#include <optional>

// A free closed outline of cubic Bezier segments: segment i runs from node i (its position and
// alpha) to node i + 1 (its beta and position), the last one back to node 0. Nodes whose
// corner flag is set are the reference corners that give the shape its own axis.
class CTShape : public CTGShape
{
public:
    CTShape();
    // A rectangle or an ellipse in the box of p1 (top-left) and p2 (bottom-right).
    CTShape(QPoint p1, QPoint p2, bool rectangle);
    // Adopts the nodes; the shape owns them from then on.
    explicit CTShape(const QList<CTNode *> &nodes);
    CTShape(const CTShape &other, bool withOutline);
    ~CTShape() override;

    void draw(QPainter *painter) const override;
    QPolygon polygon() const override;
    QList<QPoint> pointList() const override;
    QList<CTNode *> nodes() override;
    std::unique_ptr<CTGShape> clone(bool withOutline) const override;
    bool isRectShape() const override;
    void resizeBy(int dw, int dh) override;
    void setSize(int w, int h) override;
    void moveBy(int dx, int dy) override;
    void moveTo(QPoint p) override;
    void resize(const CTPrlgramm &frame, double sx, double sy) override;
    void rotate(QPoint center, double angle) override;
    void skew(const CTPrlgramm &frame, double dx, double dy) override;
    QPoint firstPoint() const override;
    QPoint secondPoint() const override;
    double angle() const override;
    std::optional<QPoint> turnCentre() const override;
    void writeXml(CTXmlWriter *writer) const override;
    void readXml(CTOpen *reader, bool flag) override;

    int nodeCount() const { return int(m_nodes.size()); }
    const CTNode *node(int i) const { return m_nodes.at(i); }
    void appendNode(CTNode *node) { m_nodes.append(node); }
    int nextNodeIndex(int i) const;
    int prevNodeIndex(int i) const;
    void moveNode(int i, int dx, int dy);
    void moveNodeAlpha(int i, int dx, int dy);
    void moveNodeBeta(int i, int dx, int dy);
    void insertNode(int i, double t);
    // The point at parameter t of segment i, where insertNode(i, t) puts its node.
    QPoint segmentPoint(int i, double t) const;
    // The parameter of the point of segment i nearest p.
    double nearestParameter(int i, QPointF p) const;
    // The segment that point k of pointList() belongs to; -1 past the last point.
    int segmentOfPoint(int k) const;
    void setNodeType(int i, int type);
    int nodeType(int i) const;
    // Deletes node i.
    void removeNode(int i);
    // Takes node i out of the list without deleting it; the caller owns it from then on.
    CTNode *takeNode(int i);
    // Puts the node at index i (0 .. nodeCount()); the shape owns it from then on.
    void insertNodeAt(int i, CTNode *node);
    void setLineControlPoints();
    void setCornerNodes();
    int nearestCornerNode(int corner) const;
    void updateCenter();
    int outlineStepAt(QPoint p) const;
    void drawSegments(QPainter *painter, int from, int to) const;
    void drawPath(QPainter *painter, bool closed) const;
    static void drawSegment(QPainter *painter, const CTNode &a, const CTNode &b);

    // A segment is straight when neither end has a control arm on its side.
    static bool isStraight(const CTNode &from, const CTNode &to);

protected:
    QList<CTNode *> m_nodes; // owned

private:
    // The turns made since the outline last changed otherwise: the nodes and centre before
    // them, the turns as one exact transform with their angles added up, and the nodes they
    // gave. Nodes are whole units; turning them again and again would pile up their rounding.
    struct TurnTrace
    {
        QList<CTNode> before;
        QPoint centreBefore;
        double angleBefore = 0;
        QTransform turns;
        double turned = 0;
        QPoint about; // the centre of the last turn
        QList<CTNode> after;
    };

    // Whether the nodes are still those the traced turns gave.
    bool turnsHold() const;
    void centerOnBoundingRect();
    void transformPoints(const std::function<QPoint(QPoint)> &f);
    // Scales the outline so that its bounding box grows to the given extent (right - left).
    void scaleBoundingBox(double newWidth, double newHeight);
    void reverseOrder();
    void drawRun(QPainter *painter, int from, int count) const;
    // The four points of segment i: start, its outgoing arm, the end's incoming arm, end.
    std::array<QPointF, 4> segmentControls(int i) const;
    static QPolygon segmentPoints(const CTNode &a, const CTNode &b);

    std::optional<TurnTrace> m_turns;
};

#endif // PARVANE_SHAPE_H
