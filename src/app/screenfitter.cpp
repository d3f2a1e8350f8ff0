/*
 * Watches for dialogs being shown and shrinks those that don't fit the free area of their screen.
 * The event filter passes each top-level dialog to fitDialog(), which finds the screen and the
 * frame, compares sizes, moves the controls into a scroll area and then places the dialog with
 * fitInto(). A property on the dialog records that this was done, so the controls are wrapped only
 * once however often it is shown.
 */
#include "app/screenfitter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

const char fittedProperty[] = "parvaneFittedToScreen";

// The width of the frame on each side. QRect's right() and bottom() lie one pixel inside the true
// edge, but in both rectangles, so the differences come out right.
QMargins marginsOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

QSize frameExtent(const QMargins &frame)
{
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// The controls go into a scroll area that fills the dialog; they keep their places and sizes.
// Answers the area.
QScrollArea *scrollControls(QWidget *dialog, QSize size)
{
    auto *controls = new QWidget;
    controls->setObjectName(QStringLiteral("NoName"));
    controls->resize(size);
    // Keeps the controls at full size, so the area scrolls them instead of squeezing them.
    controls->setMinimumSize(size);
    // Qt lets a layout move to another widget this way. It also frees the dialog to take the new
    // layout below, as a widget can have only one.
    if (QLayout *layout = dialog->layout())
        controls->setLayout(layout); // the laid-out widgets go with it
    // Listed before the scroll area is made, so the area is not moved into itself. Child windows
    // stay with the dialog.
    const QList<QWidget *> children = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        const QRect place = child->geometry();
        // setParent() hides a widget, so its state is read beforehand. isHidden() tells what was
        // asked for, even while the dialog itself is not yet on screen.
        const bool hidden = child->isHidden();
        child->setParent(controls);
        child->setGeometry(place);
        child->setVisible(!hidden);
    }
    auto *area = new QScrollArea(dialog);
    area->setObjectName(QStringLiteral("NoName"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(controls);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}

// The size that shows the controls of that size whole, with a scroll bar along each side that
// the room cuts, at most the room.
QSize withScrollBars(QSize size, QSize room, int bar)
{
    QSize wanted = size;
    // A bar for one side takes room from the other, which may then need one too; the second pass
    // catches a width that outgrew the room only through the first. With size 1000 x 400, room 800
    // x 600 and bar 16, the height becomes 416 and the result is 800 x 416.
    for (int pass = 0; pass < 2; ++pass) {
        if (wanted.width() > room.width())
            wanted.setHeight(size.height() + bar);
        if (wanted.height() > room.height())
            wanted.setWidth(size.width() + bar);
    }
    return wanted.boundedTo(room);
}

} // namespace

QScreen *ScreenFitter::screenOf(const QWidget *window)
{
    if (!window)
        return QGuiApplication::primaryScreen();
    const QWidget *parent = window->parentWidget();
    QScreen *screen = parent ? parent->window()->screen() : window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

QMargins ScreenFitter::frameOf(const QWidget *window)
{
    if (window && window->isVisible()) {
        const QMargins own = marginsOf(window);
        if (!own.isNull())
            return own;
    }
    // Not yet framed: a window of ours that is gets the same from the window manager.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        // Popups are left out, since they have no frame to learn from.
        if (other != window && other->isVisible() && !other->isHidden()
            && other->windowType() != Qt::Popup) {
            const QMargins frame = marginsOf(other);
            if (!frame.isNull())
                return frame;
        }
    }
    return QMargins();
}

// For an area of 800 x 600 at 0,0 and a frame of 4 left, right and bottom and 24 on top, the room
// is 792 x 572. A 1000 x 500 inside at 300,100 is cut to 792 x 500 and, 800 x 528 with its frame,
// moves to 0,72.
QRect ScreenFitter::fitInto(const QRect &inside, const QMargins &frame, const QRect &area)
{
    const QSize extent = frameExtent(frame);
    // At least one pixel each way, even if the frame alone fills the area.
    const QSize room = (area.size() - extent).expandedTo(QSize(1, 1));
    const QSize size = inside.size().boundedTo(room);
    const QSize outer = size + extent;
    // The outer max() is applied last, so the left edge wins when both can't be kept.
    const int x = std::max(area.left(),
                           std::min(inside.left(), area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(),
                           std::min(inside.top(), area.top() + area.height() - outer.height()));
    return QRect(QPoint(x, y), size);
}

bool ScreenFitter::fitDialog(QWidget *dialog)
{
    QScreen *screen = screenOf(dialog);
    if (!dialog || !screen || dialog->property(fittedProperty).toBool())
        return false;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(dialog);
    const QSize size = dialog->size();
    const QSize room = area.size() - frameExtent(frame);
    // A dialog that fits is not marked, so it is measured again the next time it is shown.
    if (size.width() <= room.width() && size.height() <= room.height())
        return false;
    dialog->setProperty(fittedProperty, true);
    QScrollArea *scroll = scrollControls(dialog, size);
    // A dialog of fixed size has equal limits that would stop the resize below, so they are
    // lifted.
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    // pos() and move() place the frame.
    const QRect fitted
            = fitInto(QRect(dialog->pos(), withScrollBars(size, room, bar)), frame, area);
    dialog->resize(fitted.size());
    dialog->move(fitted.topLeft());
    return true;
}

bool ScreenFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow())
            fitDialog(dialog);
    }
    // The event is passed on in every case, so the dialog still gets its Show.
    return QObject::eventFilter(watched, event);
}
