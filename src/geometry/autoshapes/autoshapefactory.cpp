/*
 * Turns numeric type ids into shapes, made from a rectangle, from an existing shape or from XML.
 * The same constant tables drive the catalogue listing and the lookup of a kind, so an id added to
 * them shows up in both. Creation looks up the kind, runs its factory function and, when asked,
 * finishes with layout, centre and outline object. Reading creates the shape without a layout,
 * fills it from the element and only then runs those finishing steps.
 */
#include "geometry/autoshapes/autoshapefactory.h"

#include "document/xml/open.h"
#include "geometry/autoshapes/arrow.h"
#include "geometry/autoshapes/arrow2.h"
#include "geometry/autoshapes/arrow3.h"
#include "geometry/autoshapes/arrow4.h"
#include "geometry/autoshapes/boxarrow.h"
#include "geometry/autoshapes/boxarrow2.h"
#include "geometry/autoshapes/boxarrow3.h"
#include "geometry/autoshapes/boxarrow4.h"
#include "geometry/autoshapes/clock.h"
#include "geometry/autoshapes/comment.h"
#include "geometry/autoshapes/ellipse.h"
#include "geometry/autoshapes/flower.h"
#include "geometry/autoshapes/mol.h"
#include "geometry/autoshapes/moon.h"
#include "geometry/autoshapes/pergament.h"
#include "geometry/autoshapes/pie.h"
#include "geometry/autoshapes/polygon.h"
#include "geometry/autoshapes/roundrect.h"
#include "geometry/autoshapes/sector.h"
#include "geometry/autoshapes/star.h"
#include "geometry/geometryxml.h"
#include "geometry/shapeoutline.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// A run of consecutive type ids that share one kind; both ends belong to it.
struct IdRange
{
    int first;
    int last;
    AutoShapeKind kind;
};

// The ranges neither overlap nor contain an id of a counted family, so the order of lookup does
// not matter. Widening a range can need more than this table: the box arrows, for one, index their
// own tables by the id minus the first id.
constexpr std::array<IdRange, 17> idRanges = {{
        {1000, 1007, AutoShapeKind::Arrow},
        {1008, 1009, AutoShapeKind::Arrow_2},
        {1010, 1013, AutoShapeKind::Arrow_3},
        {1014, 1014, AutoShapeKind::Arrow_4},
        {1100, 1103, AutoShapeKind::BoxArrow},
        {1104, 1105, AutoShapeKind::BoxArrow_2},
        {1106, 1109, AutoShapeKind::BoxArrow_3},
        {1110, 1110, AutoShapeKind::BoxArrow_4},
        {1200, 1201, AutoShapeKind::Clock},
        {1300, 1301, AutoShapeKind::Comment},
        {1400, 1400, AutoShapeKind::Ellipse},
        {1700, 1700, AutoShapeKind::Mol},
        {1750, 1750, AutoShapeKind::Moon},
        {1800, 1800, AutoShapeKind::Pergament},
        {1900, 1900, AutoShapeKind::Pie},
        {2100, 2101, AutoShapeKind::RoundRect},
        {2200, 2200, AutoShapeKind::Sector},
}};

// Flowers, polygons and stars: the id is the family's base plus the number of petals, corners or
// points.
struct CountedFamily
{
    int base;
    AutoShapeKind kind;
    int countsOffered; // a prefix of familyCounts
};

// Order matters here, because a family offers the first countsOffered entries: a value inserted
// near the front would push 16 out of the nine that polygons take.
constexpr std::array<int, 12> familyCounts = {3, 4, 5, 6, 7, 8, 10, 12, 16, 24, 32, 48};
// Polygons end at 16 corners, so 2016 is their last id and 2024 is no member, while 1524 and 2324
// are.
constexpr std::array<CountedFamily, 3> families = {{
        {1500, AutoShapeKind::Flower, 12},
        {2000, AutoShapeKind::Poligon, 9},
        {2300, AutoShapeKind::Star, 12},
}};

// Tests the offered ids one by one because the counts have gaps: 1508 and 1510 are flowers, 1509
// is not.
bool isFamilyMember(const CountedFamily &family, int typeId)
{
    for (int i = 0; i < family.countsOffered; ++i)
        if (typeId == family.base + familyCounts[size_t(i)])
            return true;
    return false;
}

// The last steps of making a shape: layout, centre and outline object.
void finishLayout(CTAutoShape *shape)
{
    // The layout has to come first, since the centre is taken from the bounds of the nodes it
    // positions.
    shape->relayout(true);
    const QRect b = shape->boundingRect();
    // Integer division drops the half: edges at 10 and 21 give a centre at 15.
    shape->setCenter(QPoint((b.left() + b.right()) / 2, (b.top() + b.bottom()) / 2));
    shape->setOutline(std::make_unique<CTShapeOutline>(shape));
}

} // namespace

QList<int> autoShapeCatalogue()
{
    QList<int> ids;
    for (const IdRange &range : idRanges)
        for (int id = range.first; id <= range.last; ++id)
            ids.append(id);
    for (const CountedFamily &family : families)
        for (int i = 0; i < family.countsOffered; ++i)
            ids.append(family.base + familyCounts[size_t(i)]);
    // The families are appended after the ranges, which puts 1503 behind 2200 until the list is
    // sorted.
    std::sort(ids.begin(), ids.end());
    return ids;
}

AutoShapeKind autoShapeKind(int typeId)
{
    for (const IdRange &range : idRanges)
        if (typeId >= range.first && typeId <= range.last)
            return range.kind;
    for (const CountedFamily &family : families)
        if (isFamilyMember(family, typeId))
            return family.kind;
    // Reached for ids in the gaps as well, such as 1509 or 2024, so a caller cannot tell from the
    // result whether an id is in the catalogue.
    return AutoShapeKind::Ellipse;
}

// The type id selects the factory even when copying, so it must belong to the kind of copy;
// otherwise the factory's cast fails and the result is null. Beyond that choice, a copy makes no
// use of the id or of r.
std::unique_ptr<CTAutoShape> createAutoShape(int typeId, const QRect &r, bool layout,
                                             const CTAutoShape *copy)
{
    using Factory = std::unique_ptr<CTAutoShape> (*)(int, const QRect &, const CTAutoShape *);
    static const std::pair<AutoShapeKind, Factory> factories[] = {
            {AutoShapeKind::Ellipse, &makeAutoShape<CTAutoShape_Ellipse>},
            {AutoShapeKind::Flower, &makeAutoShape<CTAutoShape_Flower>},
            {AutoShapeKind::Poligon, &makeAutoShape<CTAutoShape_Poligon>},
            {AutoShapeKind::Star, &makeAutoShape<CTAutoShape_Star>},
            {AutoShapeKind::Arrow, &makeAutoShape<CTAutoShape_Arrow>},
            {AutoShapeKind::Arrow_2, &makeAutoShape<CTAutoShape_Arrow_2>},
            {AutoShapeKind::Arrow_3, &makeAutoShape<CTAutoShape_Arrow_3>},
            {AutoShapeKind::Arrow_4, &makeAutoShape<CTAutoShape_Arrow_4>},
            {AutoShapeKind::BoxArrow, &makeAutoShape<CTAutoShape_BoxArrow>},
            {AutoShapeKind::BoxArrow_2, &makeAutoShape<CTAutoShape_BoxArrow_2>},
            {AutoShapeKind::BoxArrow_3, &makeAutoShape<CTAutoShape_BoxArrow_3>},
            {AutoShapeKind::BoxArrow_4, &makeAutoShape<CTAutoShape_BoxArrow_4>},
            {AutoShapeKind::Comment, &makeAutoShape<CTAutoShape_Comment>},
            {AutoShapeKind::RoundRect, &makeAutoShape<CTAutoShape_RoundRect>},
            {AutoShapeKind::Clock, &makeAutoShape<CTAutoShape_Clock>},
            {AutoShapeKind::Mol, &makeAutoShape<CTAutoShape_Mol>},
            {AutoShapeKind::Moon, &makeAutoShape<CTAutoShape_Moon>},
            {AutoShapeKind::Pergament, &makeAutoShape<CTAutoShape_Pergament>},
            {AutoShapeKind::Pie, &makeAutoShape<CTAutoShape_Pie>},
            {AutoShapeKind::Sector, &makeAutoShape<CTAutoShape_Sector>},
    };
    const AutoShapeKind kind = autoShapeKind(typeId);
    std::unique_ptr<CTAutoShape> shape;
    // A kind without an entry in the table leaves shape null, which is why the finishing steps
    // below test for it.
    for (const auto &[k, factory] : factories)
        if (k == kind)
            shape = factory(typeId, r, copy);
    if (shape && layout)
        finishLayout(shape.get());
    return shape;
}

// The sign of the class carries the converted state: -1103 makes a shape of type 1103 that is
// already a curve. A missing class reads as 0, which is outside the catalogue and so gives an
// ellipse.
std::unique_ptr<CTAutoShape> readAutoShape(CTOpen *reader)
{
    const int typeClass = attributeInt(reader->openElement(), 0);
    // The class of a converted shape is its negated type id; the most negative int has none.
    const int typeId = typeClass == std::numeric_limits<int>::min() ? 0 : std::abs(typeClass);
    // The rectangle is only a placeholder that lets the kind create its nodes and handles; their
    // positions come from the element, so a layout here would be wasted.
    std::unique_ptr<CTAutoShape> shape
            = createAutoShape(typeId, QRect(QPoint(0, 0), QPoint(0, 0)), false, nullptr);
    if (!shape) {
        reader->children();
        reader->up();
        return shape;
    }
    // Set before reading, because the nodes that follow the frame in the element are handles for a
    // parametric shape and outline nodes for a converted one.
    if (typeClass < 0)
        shape->convertToCurve(true);
    shape->readXml(reader, true);
    // Runs after the read, so that layout, centre and outline object are based on the positions
    // from the element.
    finishLayout(shape.get());
    return shape;
}
