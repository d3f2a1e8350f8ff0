#include "geometry/autoshapes/picker.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"

#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int defaultType = 1000;

int lastTextAutoShapeType = defaultType;
int lastObjectAutoShapeType = defaultType;

struct Family
{
    int iconId; // the picture of the top-level item
    std::initializer_list<int> members;
};

const Family families[] = {
        {1014,
         {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013,
          1014}},
        {1110, {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110}},
        {2100, {2100, 2101, 1300, 1301, 1400, 1700, 1750, 1900, 2200, 1200, 1201, 1800}},
        {1500, {1503, 1504, 1505, 1506, 1507, 1508, 1510, 1512, 1516, 1524, 1532, 1548}},
        {2000, {2003, 2004, 2005, 2006, 2007, 2008, 2010, 2012, 2016}},
        {2300, {2303, 2304, 2305, 2306, 2307, 2308, 2310, 2312, 2316, 2324, 2332, 2348}},
};

bool isFamilyId(int id) { return id == 1500 || id == 2000 || id == 2300; }

// The ids of the three counted families stand for the member their picture shows.
int shownType(int id)
{
    switch (id) {
    case 1500:
        return 1505;
    case 2000:
        return 2006;
    case 2300:
        return 2305;
    default:
        return id;
    }
}

bool hasIcon(int id)
{
    if (isFamilyId(id))
        return true;
    for (const Family &family : families)
        if (std::find(family.members.begin(), family.members.end(), id) != family.members.end())
            return true;
    return false;
}

// Flowers and the larger polygons have the smaller pictures.
int iconSize(int id)
{
    const bool flower = id >= 1500 && id < 1600;
    const bool smallPolygon = id == 2000 || (id >= 2005 && id < 2100);
    return flower || smallPolygon ? 18 : 23;
}

// Handles moved away from where a kind starts, so that its picture tells it apart: the moon
// starts as an ellipse.
struct IconPose
{
    int typeId;
    int handle;
    double x, y; // shares of the frame's width and height
};

constexpr IconPose iconPoses[] = {{1750, 0, 0.55, 0.5}};

// The outline of the type, laid out large: the layouts work in whole units.
QPolygon iconOutline(int typeId)
{
    constexpr int extent = 240;
    const std::unique_ptr<CTAutoShape> shape = createAutoShape(
            typeId, QRect(QPoint(0, 0), QPoint(extent - 1, extent - 1)), true, nullptr);
    if (!shape)
        return QPolygon(QRect(0, 0, extent, extent)); // a kind this build cannot make
    for (const IconPose &pose : iconPoses)
        if (pose.typeId == typeId)
            shape->moveControlPointTo(pose.handle, int(pose.x * extent), int(pose.y * extent));
    return shape->polygon();
}

QImage renderIcon(int id)
{
    const int size = iconSize(id);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPolygon outline = iconOutline(shownType(id));
    // Fitted by its bounding box, which waves and bulges may take beyond the frame.
    const QRectF box = outline.boundingRect();
    const double room = size - 2.0;
    const double scale = room / std::max({box.width(), box.height(), 1.0});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(1 + (room - box.width() * scale) / 2, 1 + (room - box.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.translate(-box.topLeft());
    painter.setPen(QPen(Qt::black, 0));
    // A family's picture is shaded, so that it differs from the member it shows.
    painter.setBrush(isFamilyId(id) ? QColor(Qt::lightGray) : QColor(Qt::white));
    painter.drawPolygon(outline);
    return image;
}

QIcon menuIcon(int id) { return QIcon(QPixmap::fromImage(autoShapeIcon(id))); }

} // namespace

std::unique_ptr<QMenu> createAutoShapeMenu(QObject *receiver, const AutoShapePicked &picked)
{
    auto menu = std::make_unique<QMenu>();
    for (const Family &family : families) {
        // Owned by the menu, so that a pick in it also reaches the menu's own triggered().
        QMenu *submenu = menu->addMenu(menuIcon(family.iconId), QString());
        for (int id : family.members)
            submenu->addAction(menuIcon(id), QString())->setData(id);
    }
    // Only the top-level menu is connected: a submenu's pick reaches it as well.
    QObject::connect(menu.get(), &QMenu::triggered, receiver ? receiver : menu.get(),
                     [picked](QAction *action) {
                         bool isType = false;
                         const int id = action->data().toInt(&isType);
                         if (isType && picked)
                             picked(id);
                     });
    return menu;
}

QImage autoShapeIcon(int id)
{
    if (!hasIcon(id))
        id = defaultType;
    static QHash<int, QImage> icons;
    auto it = icons.find(id);
    if (it == icons.end())
        it = icons.insert(id, renderIcon(id));
    return it.value();
}

void setLastAutoShapeType(bool forObjectBlocks, int typeId)
{
    (forObjectBlocks ? lastObjectAutoShapeType : lastTextAutoShapeType) = typeId;
}

QImage lastAutoShapeIcon(bool forObjectBlocks)
{
    return autoShapeIcon(forObjectBlocks ? lastObjectAutoShapeType : lastTextAutoShapeType);
}

std::unique_ptr<CTAutoShape> createLastAutoShape(bool forObjectBlocks, const QRect &r, bool layout,
                                                 const CTAutoShape *copy)
{
    return createAutoShape(forObjectBlocks ? lastObjectAutoShapeType : lastTextAutoShapeType, r,
                           layout, copy);
}
