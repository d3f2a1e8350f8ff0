#ifndef PARVANE_AUTOSHAPE_H
#define PARVANE_AUTOSHAPE_H

#include "geometry/shape.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

class CTNode;

// Corners of the unit square in frame-node order, the direction from frame node i to node i + 1,
// and the outward normal of the side that starts at frame node i.
extern const QPoint autoShapeCorners[4];
extern const QPoint autoShapeSideDirections[4];
extern const QPoint autoShapeSideNormals[4];

// A parametric outline: its kind computes the outline nodes from a frame of four nodes and a few
// control handles the user drags. Frame and handles are transformed with the outline; after a
// change of proportions the shape is laid out again in its straightened frame, and rotation and
// shear are put back. Converted to a curve, it keeps its nodes and stops following its kind.
class CTAutoShape : public CTShape
{
public:
    // The frame is made from r as given, not normalised; a width or height of -1 to 1 counts as 2.
    explicit CTAutoShape(const QRect &r);
    // Deep copies of all nodes; no owner block and no outline object.
    CTAutoShape(const CTAutoShape &other);
    ~CTAutoShape() override;

    bool isParametric() const override { return parametric; }
    void convertToCurve(bool yes) override { parametric = !yes; }
    QPolygon controlPoints() const override;
    void moveControlPoint(int i, int dx, int dy, CTBlock *block) override;
    std::unique_ptr<CTGShape> clone(bool withOutline) const override;
    bool isRectShape() const override { return false; }
    void resizeBy(int dw, int dh) override;
    void setSize(int w, int h) override;
    void moveBy(int dx, int dy) override;
    void resize(const CTPrlgramm &frame, double sx, double sy) override;
    void rotate(QPoint c, double a) override;
    void skew(const CTPrlgramm &frame, double sx, double sy) override;
    double angle() const override;
    // The element "AutoShape": the class (the type id, negative once converted), then the frame
    // nodes, then the handles or, once converted, the outline nodes.
    void writeXml(CTXmlWriter *writer) const override;
    // Reads the Node children by position into the nodes the kind made; children beyond them
    // are passed over. The cursor is left at the element's level.
    void readXml(CTOpen *reader, bool flag) override;

    // The kind appends its outline nodes.
    virtual void createNodes() = 0;
    // The kind positions its outline nodes from the straightened frame and keeps its handles in
    // range; frame nodes and handles are attached while it runs.
    virtual void layoutNodes() = 0;

    int autoShapeType() const { return typeId; }
    int parameter1() const { return param1; }
    int parameter2() const { return param2; }
    const QList<CTNode *> &frame() const { return frameNodes; }
    const QList<CTNode *> &handles() const { return controlHandles; }

    // Takes over the nodes, frame, handles, centre and parametric flag of an earlier copy of
    // this shape, exactly and without a layout; false when other is of another kind.
    virtual bool assignState(const CTAutoShape &other);

    // For a parametric shape: handle i goes to (x, y) and the shape is laid out again.
    void moveControlPointTo(int i, int x, int y);
    void relayout(bool attach);

    // Helpers of the kinds; node indices count in the outline node list.
    QRect frameRect() const;
    void addControlHandle(int x, int y);
    void moveNodeTo(int i, int x, int y);
    static void moveNodeTo(CTNode *node, int x, int y);
    void setOutgoingOffset(int i, int dx, int dy);
    void setIncomingOffset(int i, int dx, int dy);
    void clearOutgoing(int i);
    void clearIncoming(int i);
    void resetControlPoints(int i);
    void copyNode(int i, int from);
    void swapControlPoints(int i);
    void splitSegment(int k, int i, int j, double t);
    void clampToFrame(QPoint *p) const;
    CTPrlgramm skewFrame(double *shear) const;
    // Undoes straighten: the shear, then the rotation about the same pivot.
    void restoreTransform(double angle, double shear, QPoint pivot);

protected:
    // The straightened frame as the layouts use it.
    struct LayoutFrame
    {
        int left, top;
        int width, height; // right - left + 1 and bottom - top + 1, with -1 to 1 counted as 2
        int centerX, centerY;
    };
    LayoutFrame layoutFrame() const;
    friend class AutoShapeLayout; // the kinds' layout helper works in this frame

    // Attaches, transforms and lays out again.
    void transformAndRelayout(const std::function<void()> &transform);
    void attachFrameAndHandles();
    void detachFrameAndHandles();
    // Turns frame, handles and nodes upright about frame node 0 (the pivot) and takes out the
    // shear.
    void straighten(double *rotation, double *shear, QPoint *pivot);
    static QList<CTNode> nodeValues(const QList<CTNode *> &nodes);
    void fixControlPoints();
    // Width and height of the frame, with -1 to 1 counted as 2.
    static int frameExtent(int extent);
    // v moved into the closed range between a and b, whichever is smaller being the lower end.
    static int clampBetween(int v, int a, int b);
    // The control arm, relative to the radius, of a quarter ellipse drawn as one cubic segment.
    static double quarterArcFactor();

    bool parametric = true;
    QList<CTNode *> controlHandles; // owned
    QList<CTNode *> frameNodes; // owned; top-left, top-right, bottom-right, bottom-left
    int typeId = 0;
    int param1 = 0;
    int param2 = 0;

private:
    bool m_attached = false;
};

// The factory function of a kind: a copy of the source when given (which must be of the kind),
// else a new shape from the rectangle and type id.
template<typename Kind>
std::unique_ptr<CTAutoShape> makeAutoShape(int typeId, const QRect &r, const CTAutoShape *copy)
{
    if (copy) {
        const auto *same = dynamic_cast<const Kind *>(copy);
        return same ? std::make_unique<Kind>(*same) : nullptr;
    }
    return std::make_unique<Kind>(r, typeId);
}

#endif
