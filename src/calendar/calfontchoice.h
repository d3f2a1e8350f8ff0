#ifndef PARVANE_CALFONTCHOICE_H
#define PARVANE_CALFONTCHOICE_H

#include <functional>

class FontAttr;
class QWidget;

// How the calendar wizard lets the user choose a font and a text colour: the font dialog in its
// chart and calendar mode on the record, which it changes; false when the user cancelled.
bool chooseCalendarFont(QWidget *parent, FontAttr *attributes);

// Tests answer the font dialog without blocking; an empty function restores the dialog.
using CalendarFontChooser = std::function<bool(QWidget *parent, FontAttr *attributes)>;
void setCalendarFontChooser(CalendarFontChooser chooser);

#endif
