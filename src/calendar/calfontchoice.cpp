#include "calendar/calfontchoice.h"

namespace {

CalendarFontChooser &calendarFontHook()
{
    static CalendarFontChooser chooser;
    return chooser;
}

// The font dialog in its chart and calendar mode; until it is part of the program no font can
// be chosen, as when the user cancels.
bool runCalendarFontDialog(QWidget *, FontAttr *) { return false; }

} // namespace

bool chooseCalendarFont(QWidget *parent, FontAttr *attributes)
{
    const CalendarFontChooser &hook = calendarFontHook();
    return hook ? hook(parent, attributes) : runCalendarFontDialog(parent, attributes);
}

void setCalendarFontChooser(CalendarFontChooser chooser)
{
    calendarFontHook() = std::move(chooser);
}
