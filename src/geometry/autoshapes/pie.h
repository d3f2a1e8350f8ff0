#ifndef PARVANE_AUTOSHAPE_PIE_H
#define PARVANE_AUTOSHAPE_PIE_H

#include "geometry/autoshapes/autoshape.h"

// A slice of the ellipse inscribed in the frame: the arc between the angles of its two handles,
// closed by the two radii at the centre. The angle handles are shown on the arc's ends, while
// the shape keeps (and stores) the points they were dropped on: an arc end's angle, measured
// again, is off by the truncation of its position, and laying out from it would creep.
class CTAutoShape_Pie : public CTAutoShape
{
public:
    static constexpr int pieTypeId = 1900;

    // The type id is always 1900.
    explicit CTAutoShape_Pie(const QRect &r, int typeId = pieTypeId);

    // The angle handles are at the arc's ends once the shape is laid out.
    QPolygon controlPoints() const override;
    // An angle handle is dragged from where it is shown.
    void moveControlPoint(int i, int dx, int dy, CTBlock *block) override;
    void createNodes() override;
    void layoutNodes() override;

    // Degrees clockwise from the top of the ellipse, from 0 up to 360; the ellipse's parameter,
    // not the direction of the handle.
    double handleAngle(QPoint handle) const;
    // Arc start, axis ends inside the arc, arc end, centre; the spare nodes sit on the centre.
    // Notes which node the arc ends on.
    void orderNodes();

    bool assignState(const CTAutoShape &other) override;

    // The angles of the last layout.
    double arcStartAngle() const { return startAngle; }
    double arcEndAngle() const { return endAngle; }

protected:
    // Nodes 0 to 6 of the outline are the pie's; a sector keeps further nodes after them.
    static constexpr int pieNodeCount = 7;

    double startAngle = 0;
    double endAngle = 0;
    int arcEndNode = -1; // where handle 1 is shown; -1 until the first layout

private:
    void pullIntoFrame(CTNode *handle);
    void placeArcEnds();
};

#endif
