/*
 * Tells a short press from a held one. A press starts a single-shot timer; a release before it
 * fires undoes or redoes one action through the current CTUndoStack, while the timeout places the
 * stack's list under the button and opens it. m_listOpened carries that outcome from the timeout
 * to the release. The button learns whether it stands for undo or redo by comparing itself with
 * the stack's two buttons.
 */
#include "document/undo/undobutton.h"

#include "document/undo/undolistbox.h"
#include "document/undo/undostack.h"

#include <QTimer>
#include <QToolBar>

namespace {
constexpr int holdMilliseconds = 500;
} // namespace

CTUndoButton::CTUndoButton(const QIcon &icon, const char *textLabel, const char *groupText,
                           QObject *receiver, const char *slot, QToolBar *parent, const char *name)
    : QToolButton(parent), m_timer(new QTimer(this))
{
    setIcon(icon);
    setText(QString::fromLatin1(textLabel));
    setToolTip(QString::fromLatin1(textLabel));
    if (groupText)
        setStatusTip(QString::fromLatin1(groupText));
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (receiver && slot)
        connect(this, SIGNAL(clicked()), receiver, slot);
    if (parent)
        parent->addWidget(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CTUndoButton::Timeout);
}

CTUndoButton::~CTUndoButton() = default;

void CTUndoButton::mousePressEvent(QMouseEvent *)
{
    m_listOpened = false;
    m_timer->start(holdMilliseconds);
    // The base handler is not called, so the pressed look is set by hand here and on release.
    setDown(true);
}

void CTUndoButton::mouseReleaseEvent(QMouseEvent *)
{
    // Null covers both cases with nothing to do: the list took over this press, or no stack is
    // current.
    CTUndoStack *stack = m_listOpened ? nullptr : CTUndoStack::current();
    m_listOpened = false;
    if (stack) {
        if (this == stack->undoButton())
            stack->undo(0);
        else if (this == stack->redoButton())
            stack->redo(0);
    }
    m_timer->stop();
    setDown(false);
}

void CTUndoButton::leaveEvent(QEvent *event) { QToolButton::leaveEvent(event); }

void CTUndoButton::Timeout()
{
    CTUndoStack *stack = CTUndoStack::current();
    if (!stack)
        return;
    CTUndoListBox *list = nullptr;
    if (this == stack->undoButton())
        list = stack->undoList();
    else if (this == stack->redoButton())
        list = stack->redoList();
    if (!list)
        return;
    list->setGeometry(0, 0, 100, 100);
    // The list's top-left corner touches the button's bottom-left corner.
    const QPoint corner
            = stack->toolBar() ? stack->toolBar()->mapToGlobal(pos()) : mapToGlobal(QPoint(0, 0));
    list->move(corner.x(), corner.y() + height());
    m_listOpened = true;
    list->openList();
}
