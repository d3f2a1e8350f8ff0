#ifndef PARVANE_MOUSESTATE_H
#define PARVANE_MOUSESTATE_H

#include <Qt>

class QMouseEvent;

// The mouse buttons and keyboard modifiers as they stood just before an event: a press does not
// yet count its own button, a release still does. Rules such as "exactly the left button" or
// "exactly Shift" compare against this, never against the event's own buttons().
struct MouseState
{
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;

    // Exactly these buttons and modifiers, nothing else held.
    bool is(Qt::MouseButtons b, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        return buttons == b && modifiers == m;
    }
    bool is(Qt::KeyboardModifiers m) const { return is(Qt::NoButton, m); }

    friend bool operator==(const MouseState &, const MouseState &) = default;
};

// Only the left, middle and right buttons and Shift, Control and Alt take part.
MouseState mouseStateBefore(const QMouseEvent *event);

#endif
