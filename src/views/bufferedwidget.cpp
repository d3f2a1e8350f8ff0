#include "views/bufferedwidget.h"

#include <QResizeEvent>

BufferedWidget::BufferedWidget(QWidget *parent, QSize initialSize) : QWidget(parent), m_buffer(this)
{
    m_buffer.resize(initialSize, palette().color(backgroundRole()));
}

void BufferedWidget::paintEvent(QPaintEvent *event) { m_buffer.paint(event); }

void BufferedWidget::resizeEvent(QResizeEvent *event)
{
    // Only grows: the picture drawn before the first layout must survive it.
    m_buffer.resize(m_buffer.size().expandedTo(event->size()), palette().color(backgroundRole()));
    QWidget::resizeEvent(event);
}
