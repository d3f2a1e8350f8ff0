/*
 * Paints the preview sheet and turns mouse input on it into changes of the preview record shared
 * with the wizard. A press stores the position and the title hit in grab, and moves and the
 * release act on that choice. Dragging shifts only the title's rectangle and the dotted frame; the
 * wizard draws the sheet anew on release or after a style choice.
 */
#include "calendar/calwindow.h"

#include "calendar/calendarsettings.h"
#include "calendar/calwizard.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

CTCal_Window::CTCal_Window(CTCal_Wizard *wizard, CTCalendarSettings *preview)
    : QWidget(wizard), wizard(wizard), preview(preview)
{ }

// The pointer leads into the preview record itself, so moving the rectangle moves the title.
QRect *CTCal_Window::grabbedRect() const
{
    if (grab == 0)
        return &preview->monthTitleRect;
    if (grab == 1)
        return &preview->yearTitleRect;
    return nullptr;
}

void CTCal_Window::showFrame()
{
    const QRect *r = grabbedRect();
    m_frame = r ? *r : QRect();
    update();
}

void CTCal_Window::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (preview->sheet)
        p.drawImage(0, 0, *preview->sheet);
    if (m_frame.isNull())
        return;
    // The inverse of the window colour makes the frame stand out: a ground of 192 gives 63.
    const QColor ground = palette().color(QPalette::Window);
    p.setPen(QPen(QColor(255 - ground.red(), 255 - ground.green(), 255 - ground.blue()), 2,
                  Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_frame);
}

void CTCal_Window::mousePressEvent(QMouseEvent *event)
{
    lastPos = event->position().toPoint();
    grab = 2;
    m_frame = QRect();
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        if (preview->monthTitleRect.contains(lastPos))
            grab = 0;
        else if (preview->yearTitleRect.contains(lastPos))
            grab = 1;
    }
    if (button == Qt::RightButton && grab == 0) {
        auto *menu = new QMenu(this);
        auto *group = new QActionGroup(menu);
        const char *const names[] = {"Short  ", "Full   ", "Digital"};
        for (int id = 1; id <= 3; ++id) {
            QAction *item = menu->addAction(QLatin1String(names[id - 1]));
            item->setCheckable(true);
            item->setData(id);
            group->addAction(item);
        }
        connect(menu, &QMenu::triggered, this,
                [this](QAction *item) { slotStyle(item->data().toInt()); });
        wizard->setStylePopup(menu);
        menu->popup(mapToGlobal(lastPos));
    }
    showFrame();
}

void CTCal_Window::mouseMoveEvent(QMouseEvent *event)
{
    QRect *r = grabbedRect();
    if (!(event->buttons() & Qt::LeftButton) || !r)
        return;
    const QPoint pos = event->position().toPoint();
    const std::array<int, 4> &lurd = preview->LURD;
    int dx = pos.x() - lastPos.x();
    int dy = pos.y() - lastPos.y();
    // Each axis is tested alone, so a title at one edge can still slide along it. A step that
    // would cross the edge is dropped whole.
    if (r->left() + dx < lurd[0] || r->right() + dx > lurd[2])
        dx = 0;
    if (r->top() + dy < lurd[1] || r->bottom() + dy > lurd[3])
        dy = 0;
    r->translate(dx, dy);
    lastPos = pos;
    wizard->update();
    showFrame();
}

void CTCal_Window::mouseReleaseEvent(QMouseEvent *)
{
    if (grab == 2)
        return;
    m_frame = QRect();
    wizard->redrawPreview();
}

void CTCal_Window::slotStyle(int id)
{
    if (id < 1 || id > 3)
        return;
    preview->monthNameStyle = static_cast<signed char>(id - 1);
    const CalendarFont &f = preview->monthFont;
    // Id 2 is stored as style 1, full names, and takes the wide sample; ids 1 and 3 share the
    // narrow one.
    const QString sample = id == 2 ? QStringLiteral("NOvember") : QStringLiteral("FJb ");
    preview->monthTitleRect.setSize(QSize(f.width(sample), f.height() - f.descent()));
    wizard->redrawPreview();
}
