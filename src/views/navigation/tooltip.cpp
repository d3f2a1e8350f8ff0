/*
 * Looks up the tip under a point and shows it, or hides the current one.
 */
#include "views/navigation/tooltip.h"

#include <QHelpEvent>
#include <QToolTip>

QString CTToolTip::tipAt(const QPoint &point, QRect *rect) const
{
    for (const Tip &tip : m_tips) {
        if (tip.rect.contains(point)) {
            if (rect)
                *rect = tip.rect;
            return tip.text;
        }
    }
    return QString();
}

bool CTToolTip::showTip(QHelpEvent *event) const
{
    QRect rect;
    const QString text = tipAt(event->pos(), &rect);
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Given the rectangle, Qt hides the tip once the pointer leaves it.
    QToolTip::showText(event->globalPos(), text, m_widget, rect);
    return true;
}
