/*
 * Shows a text view over a new document and turns calls made in document points into the Qt events
 * a user would cause. Mouse calls convert their point to viewport pixels and send the event to the
 * viewport, while keys go to the view itself. Events are sent rather than posted, so their effect
 * is complete when the call returns; only painting may still be pending, which picture() forces.
 */
#include "toolfixture.h"

#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "geometry/shape.h"
#include "views/textdocview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

ToolFixture::ToolFixture() : m_doc(newTextDocument(2)), m_view(std::make_unique<CTTextDocView>())
{
    m_view->resize(700, 600);
    m_view->show();
    // A failed wait only warns and the test goes on, so look for this message when a later check
    // on the picture fails.
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        qWarning("ToolFixture: the view was not shown");
    m_view->setDocument(m_doc.get());
    m_view->setContentsPos(0, 0);
}

ToolFixture::~ToolFixture()
{
    // The view was given a plain pointer to the document and has to go first.
    m_view.reset();
    m_doc.reset();
}

CTPage *ToolFixture::page(int number) const { return m_doc->page(number); }

QPoint ToolFixture::onPage(int x, int y) const { return page(1)->rect().topLeft() + QPoint(x, y); }

CTObjectBlock *ToolFixture::objectBlock(const QRect &rect, int pageNumber)
{
    auto block = std::make_unique<CTObjectBlock>(
            std::make_unique<CTShape>(rect.topLeft(), rect.bottomRight(), true), page(pageNumber),
            0);
    // The page has the block now; the pointer returned is for looking at it, not for deleting it.
    page(pageNumber)->insertBlock(block.get(), false);
    return block.release();
}

QWidget *ToolFixture::viewport() const { return m_view->viewport(); }

QPoint ToolFixture::toViewport(QPoint p) const
{
    // Zooms, cuts to whole pixels, then takes off the scroll position: at zoom 1.5 the point (101,
    // 10) becomes (151, 15) in the contents.
    const double zoom = m_view->zoom();
    return m_view->contentsToViewport(QPoint(int(p.x() * zoom), int(p.y() * zoom)));
}

void ToolFixture::press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const QPoint v = toViewport(at);
    QMouseEvent event(QEvent::MouseButtonPress, v, viewport()->mapToGlobal(v), button, button,
                      modifiers);
    QCoreApplication::sendEvent(viewport(), &event);
}

void ToolFixture::move(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    const QPoint v = toViewport(at);
    // A move has no button of its own; the held ones go in the next argument.
    QMouseEvent event(QEvent::MouseMove, v, viewport()->mapToGlobal(v), Qt::NoButton, buttons,
                      modifiers);
    QCoreApplication::sendEvent(viewport(), &event);
}

void ToolFixture::release(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const QPoint v = toViewport(at);
    // The button that caused the release no longer counts as held.
    QMouseEvent event(QEvent::MouseButtonRelease, v, viewport()->mapToGlobal(v), button,
                      Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(viewport(), &event);
}

void ToolFixture::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    press(from, Qt::LeftButton, modifiers);
    move(to, Qt::LeftButton, modifiers);
    release(to, Qt::LeftButton, modifiers);
}

void ToolFixture::key(int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent pressEvent(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(m_view.get(), &pressEvent);
    QKeyEvent releaseEvent(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(m_view.get(), &releaseEvent);
}

QImage ToolFixture::picture() const
{
    QCoreApplication::processEvents();
    m_view->viewport()->repaint();
    // A deep copy, so later painting in the view does not change a picture already taken.
    return m_view->backBuffer().copy();
}
