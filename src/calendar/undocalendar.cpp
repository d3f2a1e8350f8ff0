/*
 * Keeps whole copies of the settings from both sides of a change and puts either back through the
 * calendar's applySettings.
 */
#include "calendar/undocalendar.h"

CTUndoCalendar::CTUndoCalendar(const CTCalendarSettings &before, const CTCalendarSettings &after,
                               CTMaster_Calendar *calendar, const char *name, bool newFrame)
    : CTUndoSubFrame(newFrame, name),
      m_before(std::make_unique<CTCalendarSettings>(before)),
      m_after(std::make_unique<CTCalendarSettings>(after)),
      m_calendar(calendar)
{
    m_before->acquirePictures();
    m_after->acquirePictures();
}

CTUndoCalendar::~CTUndoCalendar()
{
    m_before->releasePictures();
    m_after->releasePictures();
}

void CTUndoCalendar::undo()
{
    // The guarded pointer turns null when the calendar is deleted, and the step then does nothing.
    if (m_calendar)
        m_calendar->applySettings(*m_before);
}

void CTUndoCalendar::redo()
{
    if (m_calendar)
        m_calendar->applySettings(*m_after);
}
