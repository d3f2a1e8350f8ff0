#ifndef PARVANE_MOUSESTATE_H
#define PARVANE_MOUSESTATE_H

#include "document/viewhost.h"

class QMouseEvent;

// Only the left, middle and right buttons and Shift, Control and Alt take part.
MouseState mouseStateBefore(const QMouseEvent *event);

#endif
