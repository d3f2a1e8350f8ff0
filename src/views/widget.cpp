/*
 * Applies the optional name and minimum sizes at construction, and signals a resize only after
 * QWidget has handled it, so receivers see the new size.
 */
#include "views/widget.h"

CTWidget::CTWidget(QWidget *parent, int minimumWidth, int minimumHeight, const char *name,
                   Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    if (minimumWidth > 0)
        setMinimumWidth(minimumWidth);
    if (minimumHeight > 0)
        setMinimumHeight(minimumHeight);
}

void CTWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit signalWasResized();
}
