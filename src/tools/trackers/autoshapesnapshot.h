#ifndef PARVANE_AUTOSHAPESNAPSHOT_H
#define PARVANE_AUTOSHAPESNAPSHOT_H

#include <QList>
#include <QPoint>

#include "geometry/node.h"

#include <memory>
#include <vector>

class CTAutoShape;
class CTRectShape;
class CTBlock;
struct CTCalendarSettings;

// Exact copies of the outlines of some blocks and of the blocks they carry, and of the settings
// of the calendars they hold.
// An auto-shape lays itself out again after each transform, bringing its handles back into range
// and rounding its nodes, any outline is rounded to whole units by a scaling or a turn, and a
// calendar places its titles in whole pixels of its new size; the inverse transform cannot
// rebuild what that dropped, a copy can.
class AutoShapeSnapshot
{
public:
    AutoShapeSnapshot();
    explicit AutoShapeSnapshot(const QList<CTBlock *> &blocks);
    AutoShapeSnapshot(AutoShapeSnapshot &&other) noexcept;
    AutoShapeSnapshot &operator=(AutoShapeSnapshot &&other) noexcept;
    ~AutoShapeSnapshot();

    bool isEmpty() const { return m_entries.empty(); }
    // The blocks' outlines become the copies again, parents before the blocks they carry.
    void restore() const;

private:
    struct Entry
    {
        CTBlock *block; // not owned
        std::unique_ptr<CTAutoShape> shape; // an auto-shape's whole state
        std::unique_ptr<CTRectShape> rect; // or a rectangle's
        QList<CTNode> nodes; // else a node outline's nodes and centre
        QPoint center;
        std::shared_ptr<const CTCalendarSettings> calendar; // holds a use of its pictures
    };
    void add(CTBlock *block);
    static void restoreOutline(const Entry &entry);

    std::vector<Entry> m_entries;
};

#endif
