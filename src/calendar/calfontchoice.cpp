/*
 * Picks who answers a request for a calendar font: the chooser that has been set or, while it is
 * empty, the modal font dialog.
 */
#include "calendar/calfontchoice.h"

#include "app/messagebox.h"
#include "text/dialogs/fontstyledlg.h"

namespace {

CalendarFontChooser &calendarFontHook()
{
    // Starts empty, and an empty function tests false, so the dialog is used until one is set.
    static CalendarFontChooser chooser;
    return chooser;
}

// The font dialog in its chart and calendar mode; OK writes the record.
bool runCalendarFontDialog(QWidget *parent, FontAttr *attributes)
{
    CTFontStyleDlg dialog(parent, "Font", attributes, attributes, 1);
    return MessageBox::exec(&dialog) != 0;
}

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
