#ifndef PARVANE_TESTS_TRACKEREVENTS_H
#define PARVANE_TESTS_TRACKEREVENTS_H

#include "tools/trackers/tracker.h"

#include <QMouseEvent>

// Drives a tracker as the selection tool does, with events whose state the tracker reads.
inline QMouseEvent mouseEvent(QEvent::Type type, Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, QPointF(), QPointF(), button, held, modifiers);
}

// Press, one drag step, release; the release's result.
inline bool dragTracker(CTTracker &tracker, QPoint from, QPoint to,
                        Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, modifiers);
    if (!tracker.mousePress(&press, from))
        return false;
    QMouseEvent move = mouseEvent(QEvent::MouseMove, modifiers);
    tracker.mouseDrag(&move, to);
    QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, modifiers);
    return tracker.mouseRelease(&release, to);
}

#endif
