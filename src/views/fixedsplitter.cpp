/*
 * Divides a widget's area between two child widgets with a constant gap, along the height when
 * m_vertical is non-zero and along the width otherwise. Child events fill and empty the two
 * places, while the setters store a mode and sizes and then have layoutPanes() work out both
 * geometries anew. The two stored sizes are pixels in the fixed modes but percentages in Percent
 * mode, so they must suit the mode in force.
 */
#include "views/fixedsplitter.h"

#include <QChildEvent>

namespace {
constexpr int gap = 4;
}

CTFixedSplitter::CTFixedSplitter(QWidget *parent, int vertical, const char *name,
                                 Qt::WindowFlags flags)
    : CTWidget(parent, -1, -1, name, flags), m_vertical(vertical)
{ }

void CTFixedSplitter::setVertical(int vertical)
{
    m_vertical = vertical;
    layoutPanes();
}

void CTFixedSplitter::setMode(int mode)
{
    m_mode = mode;
    layoutPanes();
}

void CTFixedSplitter::setMode(int mode, int size)
{
    // In modes other than the two fixed ones the size passed in is dropped.
    m_mode = mode;
    if (mode == FirstFixed)
        m_firstSize = size;
    else if (mode == SecondFixed)
        m_secondSize = size;
    layoutPanes();
}

void CTFixedSplitter::setFixedSize(int size)
{
    if (m_mode == FirstFixed)
        m_firstSize = size;
    else if (m_mode == SecondFixed)
        m_secondSize = size;
    layoutPanes();
}

int CTFixedSplitter::fixedSize() const
{
    if (m_mode == FirstFixed)
        return m_firstSize;
    if (m_mode == SecondFixed)
        return m_secondSize;
    // No pane has a fixed size in the other modes.
    return -1;
}

void CTFixedSplitter::setFirstPercent(int percent)
{
    m_firstSize = percent;
    m_secondSize = 100 - percent;
    layoutPanes();
}

void CTFixedSplitter::setSecondPercent(int percent)
{
    m_secondSize = percent;
    m_firstSize = 100 - percent;
    layoutPanes();
}

void CTFixedSplitter::swapPanes()
{
    std::swap(m_first, m_second);
    // Sizes and mode change sides too, so each widget keeps its extent: a first pane fixed at 80
    // becomes a second pane fixed at 80.
    std::swap(m_firstSize, m_secondSize);
    if (m_mode == FirstFixed)
        m_mode = SecondFixed;
    else if (m_mode == SecondFixed)
        m_mode = FirstFixed;
    layoutPanes();
}

void CTFixedSplitter::resizeEvent(QResizeEvent *event)
{
    CTWidget::resizeEvent(event);
    layoutPanes();
}

void CTFixedSplitter::childEvent(QChildEvent *event)
{
    CTWidget::childEvent(event);
    if (!event->child()->isWidgetType())
        return;
    // Only the pointer of a child being built or destroyed is used here; it is laid out once
    // it is polished, when its own constructor is done.
    auto *child = static_cast<QWidget *>(event->child());
    if (event->added()) {
        // A new widget takes the first empty place; further ones are not laid out here.
        if (!m_first)
            m_first = child;
        else if (!m_second && child != m_first)
            m_second = child;
    } else if (event->removed()) {
        if (child == m_first)
            m_first = nullptr;
        if (child == m_second)
            m_second = nullptr;
    } else if (event->polished()) {
        layoutPanes();
    }
}

void CTFixedSplitter::layoutPanes()
{
    const int w = width();
    const int h = height();
    const int extent = m_vertical ? h : w;
    int first = 0;
    switch (m_mode) {
    case FirstFixed:
        first = m_firstSize;
        break;
    case SecondFixed:
        // With extent 300 and size 100, the first pane gets 196 and the second starts at 200.
        first = extent - m_secondSize - gap;
        break;
    case Percent:
        // The gap comes off before the share is taken: extent 204 at 30 percent gives 60, leaving
        // 140 for the second pane.
        first = (extent - gap) * m_firstSize / 100;
        break;
    default:
        first = extent / 2 - gap;
        break;
    }
    if (m_vertical) {
        if (m_first)
            m_first->setGeometry(0, 0, w, first);
        if (m_second)
            m_second->setGeometry(0, first + gap, w, h - first - gap);
    } else {
        if (m_first)
            m_first->setGeometry(0, 0, first, h);
        if (m_second)
            m_second->setGeometry(first + gap, 0, w - first - gap, h);
    }
}
