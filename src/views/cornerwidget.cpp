/*
 * Turns a mouse press, without waiting for the release, into one signal telling left from right.
 */
#include "views/cornerwidget.h"

#include <QMouseEvent>

CTCornerWidget::CTCornerWidget(QWidget *parent, Qt::WindowFlags flags, const char *name)
    : CTWidget(parent, -1, -1, name, flags)
{ }

void CTCornerWidget::mousePressEvent(QMouseEvent *event)
{
    // The base class finishes its handling before any connected slot runs.
    CTWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit signalMouseClicked(true);
    else if (event->button() == Qt::RightButton)
        emit signalMouseClicked(false);
}
