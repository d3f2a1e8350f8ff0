#ifndef PARVANE_UNDOCALENDAR_H
#define PARVANE_UNDOCALENDAR_H

#include "calendar/calendarsettings.h"
#include "calendar/mastercalendar.h"
#include "document/undo/undosubframe.h"

#include <QPointer>

#include <memory>

// A change of a calendar's settings through the wizard: undo puts the settings from before
// back, redo those from after. Each stored copy holds a use of every picture it names, so that
// neither step shows a picture already given up.
class CTUndoCalendar : public CTUndoSubFrame
{
public:
    CTUndoCalendar(const CTCalendarSettings &before, const CTCalendarSettings &after,
                   CTMaster_Calendar *calendar, const char *name, bool newFrame);
    ~CTUndoCalendar() override;

    void undo() override;
    void redo() override;

private:
    std::unique_ptr<CTCalendarSettings> m_before;
    std::unique_ptr<CTCalendarSettings> m_after;
    QPointer<CTMaster_Calendar> m_calendar;
};

#endif
