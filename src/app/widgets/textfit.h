#ifndef PARVANE_TEXTFIT_H
#define PARVANE_TEXTFIT_H

class QWidget;

// Dialogs place their controls at fixed sizes made for the program's font. A label, check box,
// radio button or push button too narrow for its text grows to the right until the whole text
// shows; one that fits keeps its size.
// The pixels the control's text lacks in width, 0 when it shows whole.
int textShortfall(const QWidget *control);
// Every such control under the widget.
void growControlsToShowText(QWidget *parent);

#endif
