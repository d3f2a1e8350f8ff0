#include "app/widgets/dockbar.h"

#include "app/widgets/spinbox.h"
#include "views/documentview.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// Items start after the 10-pixel handle and a 5-pixel gap; 3 pixels separate items and rows.
constexpr int handleLength = 10;
constexpr int firstPosition = 15;
constexpr int itemGap = 3;
constexpr int separatorLength = 16;
constexpr int separatorBreadth = 20;
constexpr int etchedLine = 7;

// An etched line across a separator: grey at line 7, white at line 8, transparent elsewhere.
QPixmap separatorPixmap(bool horizontal)
{
    const int w = horizontal ? separatorLength : separatorBreadth;
    const int h = horizontal ? separatorBreadth : separatorLength;
    std::vector<QByteArray> lines;
    lines.push_back(QByteArray::number(w) + ' ' + QByteArray::number(h) + " 3 1");
    lines.push_back("a c #808080");
    lines.push_back(". c None");
    lines.push_back("b c #ffffff");
    for (int y = 0; y < h; ++y) {
        QByteArray row(w, '.');
        if (horizontal) {
            row[etchedLine] = 'a';
            row[etchedLine + 1] = 'b';
        } else if (y == etchedLine) {
            row.fill('a');
        } else if (y == etchedLine + 1) {
            row.fill('b');
        }
        lines.push_back(row);
    }
    std::vector<const char *> xpm;
    for (const QByteArray &line : lines)
        xpm.push_back(line.constData());
    return QPixmap(xpm.data());
}

// The tool bar of a dock bar. Its content has a fixed size for the main window's current width;
// were that size the tool bar's minimum, the main window could never be made narrower and the
// bar would never wrap into more rows. So along its length the tool bar asks for nothing.
class DockToolBar : public QToolBar
{
public:
    DockToolBar(const QString &title, QWidget *parent) : QToolBar(title, parent) { }

    QSize minimumSizeHint() const override
    {
        const QSize base = QToolBar::minimumSizeHint();
        return orientation() == Qt::Horizontal ? QSize(0, base.height()) : QSize(base.width(), 0);
    }
};

// The room a docked tool bar leaves its content along a window side of the given length: the
// side less the tool bar's margins and its handle. Wrapping at the bare side put the far end of
// a full row past the window's edge.
int roomAlong(const QToolBar *toolBar, int side)
{
    const QLayout *layout = toolBar->layout();
    if (!layout)
        return side;
    const QMargins margins = layout->contentsMargins();
    const bool horizontal = toolBar->orientation() == Qt::Horizontal;
    int taken = horizontal ? margins.left() + margins.right() : margins.top() + margins.bottom();
    if (toolBar->isMovable()) {
        taken += toolBar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, toolBar)
                + layout->spacing();
    }
    return side - taken;
}

} // namespace

CTDockBarPrivate::CTDockBarPrivate(CTDockBar *owner)
    : QWidget(owner->toolBar()),
      m_owner(owner),
      m_handle(new QPushButton(this)),
      m_orientation(owner->toolBar()->orientation())
{
    m_handle->setCheckable(true);
    m_handle->setChecked(true);
    m_handle->setFocusPolicy(Qt::ClickFocus);
    connect(m_handle, &QPushButton::toggled, owner, &CTDockBar::MakeDock);
}

void CTDockBarPrivate::arrange(QSize available)
{
    m_orientation = m_owner->toolBar()->orientation();
    if (m_owner->customWidget()) {
        placeCustomWidget();
        return;
    }
    // A floating bar takes the shape of its window.
    if (!m_owner->isDocked()) {
        if (m_orientation == Qt::Horizontal && available.height() > available.width())
            m_orientation = Qt::Vertical;
        if (m_orientation == Qt::Vertical && available.height() < available.width())
            m_orientation = Qt::Horizontal;
    }
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int limit = horizontal ? available.width() : available.height();
    int position = firstPosition;
    int rowStart = 0;
    int rowThickness = 0;
    int extent = firstPosition;

    QList<DockItem> &items = m_owner->m_items;
    for (int k = 0; k < items.size(); ++k) {
        DockItem &item = items[k];
        if (!item.widget)
            continue;
        if (item.separator) {
            item.width = horizontal ? separatorLength : separatorBreadth;
            item.height = horizontal ? separatorBreadth : separatorLength;
            if (auto *label = qobject_cast<QLabel *>(item.widget.data()))
                label->setPixmap(separatorPixmap(horizontal));
        }
        const int along = horizontal ? item.width : item.height;
        const int across = horizontal ? item.height : item.width;
        if (position + along >= limit) {
            position = firstPosition;
            if (k != 0)
                rowStart += rowThickness + itemGap;
            rowThickness = 0;
        }
        rowThickness = qMax(rowThickness, across);
        if (horizontal)
            item.widget->setGeometry(position, rowStart, item.width, item.height);
        else
            item.widget->setGeometry(rowStart, position, item.width, item.height);
        position += along + itemGap;
        extent = qMax(extent, position);
    }

    m_arranging = true;
    const int thickness = rowStart + rowThickness;
    const QSize size = horizontal ? QSize(extent, thickness) : QSize(thickness, extent);
    if (m_owner->isDocked())
        setFixedSize(size);
    else
        resize(size);
    if (horizontal)
        m_handle->setGeometry(0, 0, handleLength, thickness);
    else
        m_handle->setGeometry(0, 0, thickness, handleLength);
    m_arranging = false;
}

void CTDockBarPrivate::placeCustomWidget()
{
    QWidget *custom = m_owner->customWidget();
    if (!custom)
        return;
    const int w = width();
    const int h = height();
    // The custom widget reaches 15 pixels past the far edge, where it is clipped.
    if (m_orientation == Qt::Horizontal) {
        m_handle->setGeometry(0, 0, handleLength, h);
        custom->setGeometry(firstPosition, 0, w, h);
    } else {
        m_handle->setGeometry(0, 0, w, handleLength);
        custom->setGeometry(0, firstPosition, w, h);
    }
}

void CTDockBarPrivate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_owner->customWidget())
        placeCustomWidget();
    else if (!m_arranging)
        arrange(event->size());
}

CTDockBar::CTDockBar(QMainWindow *mainWindow, const QString &label) : m_mainWindow(mainWindow)
{
    init();
    setLabel(label);
}

CTDockBar::~CTDockBar()
{
    // The custom widget goes with the content widget when it is its child.
    if (m_customWidget && m_customWidget->parent() != m_content)
        delete m_customWidget.data();
    delete m_content.data();
    delete m_toolBar.data();
}

void CTDockBar::init()
{
    m_toolBar = new DockToolBar(QStringLiteral("Docking_Toolbar"), m_mainWindow);
    if (m_mainWindow)
        m_mainWindow->addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_content = new CTDockBarPrivate(this);
    m_content->setFocusPolicy(Qt::NoFocus);
    // A click on the bar's empty area.
    m_content->installEventFilter(this);
    m_contentAction = m_toolBar->addWidget(m_content);
    if (m_mainWindow)
        m_mainWindow->installEventFilter(this);
    // The tool bar says when the main window moved it to another side.
    connect(m_toolBar, &QToolBar::orientationChanged, this,
            [this] { slotToolBarPosiotionChanged(m_toolBar); });
}

void CTDockBar::setLabel(const QString &label)
{
    m_label = label;
    if (m_content)
        m_content->setWindowTitle(label);
}

void CTDockBar::addWidget(QWidget *widget, int width, int height, int id)
{
    if (m_customWidget)
        return;
    m_items.append({widget, width, height, id, false});
    watchClicks(widget);
}

void CTDockBar::insertWidget(int index, QWidget *widget, int width, int height, int id)
{
    if (m_customWidget)
        return;
    m_items.insert(qBound(0, index, int(m_items.size())), {widget, width, height, id, false});
    watchClicks(widget);
}

void CTDockBar::watchClicks(QWidget *widget)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    // Keys reach the field inside an item (a spin box's editor), not the item.
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);
    }
    // A combo's list closed by Escape or by a choice leaves the keys with the combo.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->view()->window()->installEventFilter(this);
}

bool CTDockBar::takesTyping(const QWidget *widget) const
{
    for (const QWidget *w = widget; w && w != m_content; w = w->parentWidget()) {
        const auto *combo = qobject_cast<const QComboBox *>(w);
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const CTSpinBox *>(w) || (combo && combo->isEditable()))
            return true;
    }
    return false;
}

bool CTDockBar::isNumberField(const QObject *object) const
{
    for (auto *w = qobject_cast<const QWidget *>(object); w && w != m_content;
         w = w->parentWidget()) {
        const auto *edit = qobject_cast<const QLineEdit *>(w);
        const auto *combo = qobject_cast<const QComboBox *>(w);
        if (combo)
            edit = combo->lineEdit();
        if ((edit && edit->validator()) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const CTSpinBox *>(w))
            return true;
    }
    return false;
}

bool CTDockBar::isComboList(const QObject *object) const
{
    const auto *list = qobject_cast<const QWidget *>(object);
    const auto *combo = list ? qobject_cast<const QComboBox *>(list->parentWidget()) : nullptr;
    return combo && list->isWindow() && isItemWidget(combo);
}

bool CTDockBar::isInBar(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && m_content && m_content->isAncestorOf(widget);
}

bool CTDockBar::isItemWidget(const QObject *object) const
{
    if (!object)
        return false;
    if (object == m_customWidget)
        return true;
    return std::any_of(m_items.cbegin(), m_items.cend(),
                       [object](const DockItem &item) { return item.widget == object; });
}

void CTDockBar::addSeparator()
{
    auto *label = new QLabel(m_content);
    m_items.append({label, 0, 0, -1, true});
}

void CTDockBar::dropCustomWidget(bool deleteWidget)
{
    if (deleteWidget)
        delete m_customWidget.data();
    m_customWidget = nullptr;
}

void CTDockBar::removeItem(int index, bool deleteWidget)
{
    QWidget *widget = m_items.at(index).widget;
    m_items.removeAt(index);
    if (!widget)
        return;
    widget->hide();
    if (deleteWidget)
        delete widget;
}

void CTDockBar::removeWidgetAt(int index, bool deleteWidget)
{
    if (m_customWidget && index == 0)
        dropCustomWidget(deleteWidget);
    else if (index >= 0 && index < m_items.size())
        removeItem(index, deleteWidget);
}

void CTDockBar::removeWidget(int id, bool deleteWidget)
{
    if (m_customWidget && id == 0) {
        dropCustomWidget(deleteWidget);
        return;
    }
    const int index = indexOf(id);
    if (index >= 0)
        removeItem(index, deleteWidget);
}

QWidget *CTDockBar::findWidget(int id) const
{
    for (const DockItem &item : m_items) {
        if (!item.separator && item.id == id)
            return item.widget;
    }
    return nullptr;
}

QWidget *CTDockBar::widgetAt(unsigned index) const
{
    if (index >= unsigned(m_items.size()) || m_items.at(index).separator)
        return nullptr;
    return m_items.at(index).widget;
}

int CTDockBar::indexOf(int id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id)
            return i;
    }
    return -1;
}

int CTDockBar::count() const { return m_customWidget ? 1 : int(m_items.size()); }

void CTDockBar::clear(bool deleteWidgets)
{
    if (m_customWidget) {
        dropCustomWidget(deleteWidgets);
        return;
    }
    if (deleteWidgets) {
        for (const DockItem &item : std::as_const(m_items))
            delete item.widget.data();
    }
    m_items.clear();
}

void CTDockBar::setCustomWidget(QWidget *widget, int width, int height)
{
    m_customWidget = widget;
    watchClicks(widget);
    if (!m_content)
        return;
    m_content->setFixedSize(width, height);
    m_content->placeCustomWidget();
}

void CTDockBar::updateBar()
{
    layoutItems();
    for (const DockItem &item : std::as_const(m_items)) {
        if (item.widget)
            item.widget->show();
    }
}

void CTDockBar::layoutItems()
{
    if (!m_content || !m_mainWindow)
        return;
    const QSize window = m_mainWindow->size();
    if (m_docked && m_toolBar)
        m_content->arrange(
                QSize(roomAlong(m_toolBar, window.width()), roomAlong(m_toolBar, window.height())));
    else
        m_content->arrange(window);
}

void CTDockBar::MakeDock(bool dock)
{
    m_docked = dock;
    emit signalToolbarMustDocked(dock);
    if (!m_content || !m_toolBar)
        return;
    if (dock) {
        // The click on the floating window's handle asked the display to make that window
        // active; once it is gone no window would be. The main window is asked after it.
        if (m_content->isWindow() && m_mainWindow)
            m_mainWindow->activateWindow();
        if (!m_toolBar->actions().contains(m_contentAction))
            m_toolBar->addAction(m_contentAction);
        m_content->move(0, 0);
        m_content->show();
        layoutItems();
        m_toolBar->show();
    } else {
        const QPoint at = m_content->mapToGlobal(m_content->pos());
        const QSize size = m_content->size();
        // Taking the action out of the tool bar hands the content widget back, parentless.
        if (m_toolBar->actions().contains(m_contentAction))
            m_toolBar->removeAction(m_contentAction);
        m_content->setParent(m_mainWindow, Qt::Tool);
        // Shown, the window leaves the keyboard where it is; only a click gives it the keys.
        m_content->setAttribute(Qt::WA_ShowWithoutActivating);
        m_content->move(at);
        m_content->setWindowTitle(m_label);
        // The docked bar's fixed size is lifted.
        m_content->setMinimumSize(0, 0);
        m_content->setMaximumSize(10000, 10000);
        m_content->resize(size);
        m_content->show();
        // The window's own events: a click anywhere in it, whichever child it reaches.
        if (QWindow *window = m_content->windowHandle())
            window->installEventFilter(this);
        m_toolBar->hide();
    }
    {
        // The handle follows the state without asking for it again.
        const QSignalBlocker blocker(m_content->handleButton());
        m_content->handleButton()->setChecked(m_docked);
    }
    // The handle took the focus with its click, and a window that held the keys may be gone.
    giveKeysBackLater(false);
    emit signalToolbarWasDocked(m_docked);
}

void CTDockBar::slotToolBarPosiotionChanged(QToolBar *toolBar)
{
    if (toolBar != m_toolBar || !m_content || !m_mainWindow)
        return;
    if (m_toolBar->orientation() == Qt::Horizontal)
        m_content->arrange(QSize(roomAlong(m_toolBar, m_mainWindow->width()), 0));
    else
        m_content->arrange(QSize(0, roomAlong(m_toolBar, m_mainWindow->height())));
}

void CTDockBar::giveKeysBack(bool evenFromField)
{
    if (!m_content || !m_mainWindow)
        return;
    // A field of the bar that took the focus is typed into; a button is not, nor the handle.
    const QWidget *focus = QApplication::focusWidget();
    if (!evenFromField && focus && focus != m_content->handleButton()
        && m_content->isAncestorOf(focus))
        return;
    if (CTDocumentView::takeKeysBack())
        return;
    if (!m_docked && m_content->isActiveWindow())
        m_mainWindow->activateWindow();
}

void CTDockBar::giveKeysBackLater(bool evenFromField)
{
    QTimer::singleShot(0, this, [this, evenFromField] { giveKeysBack(evenFromField); });
}

bool CTDockBar::passKeyToText(QObject *field, QKeyEvent *event)
{
    // A letter a number field has no use for, or a move through the text, typed while the text
    // shows its caret: it goes to the text, and so do the keys after it.
    const CTDocumentView *view = CTDocumentView::current();
    if (!view || view->mode() != CTDocumentView::EditMode || !isNumberField(field))
        return false;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    const bool textMove = control
            && (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp
                || key == Qt::Key_PageDown);
    const QString text = event->text();
    const bool letter = !control && text.size() == 1 && text.at(0).isLetter();
    if (!textMove && !letter)
        return false;
    if (!CTDocumentView::takeKeysBack())
        return false;
    QKeyEvent again(event->type(), key, event->modifiers(), text, event->isAutoRepeat());
    QCoreApplication::sendEvent(CTDocumentView::current(), &again);
    return true;
}

bool CTDockBar::eventFilter(QObject *watched, QEvent *event)
{
    // The bar is a place to click, not to type: once a click on it is done, or a click made its
    // floating window active, the keys go back to the document, unless the click was into a
    // field of the bar. Later, so that the click and the window's activation have run their
    // course. The type first: widgets and windows being destroyed still send other events.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease && m_content) {
        const QWidget *clicked = nullptr;
        bool onBar = true;
        if (watched == m_content->windowHandle())
            clicked = m_content->childAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (isItemWidget(watched))
            clicked = static_cast<QWidget *>(watched);
        else
            onBar = watched == m_content.data();
        if (onBar)
            giveKeysBackLater(!takesTyping(clicked));
    }
    if (type == QEvent::FocusIn && m_content && watched == m_content->windowHandle())
        giveKeysBackLater(false);
    // A value typed into a field of the bar is taken with Return, or left with Escape; the keys
    // then go back to the document, as after any other use of the bar. Later, so that the field
    // takes the key first.
    if (type == QEvent::KeyPress && isInBar(watched)) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            giveKeysBackLater(true);
        else if (passKeyToText(watched, keyEvent))
            return true;
    }
    // A combo's list closed, by a choice or by Escape.
    if (type == QEvent::Hide && isComboList(watched)) {
        QTimer::singleShot(0, this, [this] {
            if (!QApplication::activePopupWidget())
                giveKeysBack(true);
        });
    }
    const bool result = QObject::eventFilter(watched, event);
    // The type first: a main window being destroyed still sends events, but no resize.
    if (event->type() == QEvent::Resize && watched == m_mainWindow && !m_customWidget && m_docked)
        layoutItems();
    return result;
}
