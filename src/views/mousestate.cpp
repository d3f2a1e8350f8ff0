/*
 * Works out which mouse buttons were down just before an event by undoing the event's own button
 * change, then masks buttons and modifiers to the supported ones.
 */
#include "views/mousestate.h"

#include <QMouseEvent>

namespace {
constexpr Qt::MouseButtons buttonMask = Qt::LeftButton | Qt::MiddleButton | Qt::RightButton;
constexpr Qt::KeyboardModifiers modifierMask
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
} // namespace

MouseState mouseStateBefore(const QMouseEvent *event)
{
    Qt::MouseButtons buttons = event->buttons();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // On a press, buttons() already includes the pressed button.
        buttons &= ~event->button();
        break;
    case QEvent::MouseButtonRelease:
        buttons |= event->button();
        break;
    default:
        break;
    }
    return {buttons & buttonMask, event->modifiers() & modifierMask};
}
