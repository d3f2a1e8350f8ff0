/*
 * Paints and sizes a small tool button, raises it under the mouse and opens its menu after a long
 * press. Painting goes from paintEvent() to drawButton(), which draws a panel or the parent's
 * texture, and on to drawButtonLabel() for the arrow, text or picture. Both ask isRaised(), which
 * reads the shared hover pointer that the enter and leave events keep and the destructor clears.
 * The off pictures are made from the pixmap on demand. A press starts a timer, and the menu opens
 * only if the button is still down when it ends.
 */
#include "app/widgets/docktoolbutton.h"

#include "geometry/geometryhelpers.h"

#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>

namespace {

// The button the mouse entered last among the auto-raise buttons.
CTDockToolButton *s_hovered = nullptr;

// Upper limits for the drawn picture: actualSize() may give less than asked for, but not more.
const QSize smallPicture(22, 22);
const QSize largePicture(32, 32);
// Least picture area counted by sizeHint(), so a button without a picture still gets room: 16 + 7
// by 16 + 6 pixels for a small one.
constexpr int minimumSmall = 16;
constexpr int minimumLarge = 32;

bool styleIsWindows(const QStyle *style)
{
    return style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

// A flat button shows its parent's background picture, when the parent has one.
QPixmap parentBackground(const QWidget *button)
{
    const QWidget *parent = button->parentWidget();
    if (!parent)
        return {};
    // A brush without a texture gives a null pixmap, so callers need only test isNull().
    return parent->palette().brush(parent->backgroundRole()).texture();
}

} // namespace

CTDockToolButton::CTDockToolButton(QWidget *parent, const char *name) : QAbstractButton(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    init();
}

CTDockToolButton::CTDockToolButton(Qt::ArrowType arrow, QWidget *parent, const char *name)
    : CTDockToolButton(parent, name)
{
    setAutoRepeat(true);
    m_hasArrow = true;
    m_arrowType = arrow;
}

CTDockToolButton::CTDockToolButton(const QPixmap &pixmap, const QString &textLabel,
                                   const QObject *receiver, const char *slot, QWidget *parent,
                                   const char *name)
    : CTDockToolButton(parent, name)
{
    m_pixmap = pixmap;
    initTool(textLabel, receiver, slot);
}

CTDockToolButton::CTDockToolButton(const QIcon &iconSet, const QString &textLabel,
                                   const QObject *receiver, const char *slot, QWidget *parent,
                                   const char *name)
    : CTDockToolButton(parent, name)
{
    m_offIconSet = iconSet;
    initTool(textLabel, receiver, slot);
}

CTDockToolButton::~CTDockToolButton()
{
    // leaveEvent() of another button dereferences this pointer, so it must not outlive a button
    // deleted under the mouse.
    if (s_hovered == this)
        s_hovered = nullptr;
}

void CTDockToolButton::initTool(const QString &textLabel, const QObject *receiver, const char *slot)
{
    m_autoRaise = true;
    setTextLabel(textLabel);
    if (receiver && slot)
        connect(this, SIGNAL(clicked()), receiver, slot);
    if (!textLabel.isEmpty())
        setToolTip(textLabel);
}

void CTDockToolButton::init()
{
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

void CTDockToolButton::setIconSet(const QIcon &iconSet, bool on)
{
    if (on) {
        m_onIconSet = iconSet;
    } else {
        m_offIconSet = iconSet;
        m_offSetSource = 0;
    }
    if (isVisible())
        update();
}

QIcon CTDockToolButton::iconSet(bool on) const
{
    if (on && m_onIconSet)
        return *m_onIconSet;
    // The cache key changes with the pixmap's content, so the off set is rebuilt once after
    // setPixmap() and reused by later paints.
    if (!m_pixmap.isNull() && (!m_offIconSet || m_offSetSource != m_pixmap.cacheKey())) {
        m_offIconSet = QIcon(m_pixmap);
        m_offSetSource = m_pixmap.cacheKey();
    }
    return m_offIconSet ? *m_offIconSet : QIcon();
}

void CTDockToolButton::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    // The size hint follows the picture, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QPixmap CTDockToolButton::picture(const QIcon &iconSet, QIcon::Mode mode) const
{
    const QSize limit = m_usesBigPixmap ? largePicture : smallPicture;
    // The state is QIcon::Off even for a checked button, because the on pictures are a separate
    // icon set and not a state within one icon.
    return iconSet.pixmap(iconSet.actualSize(limit, mode), mode, QIcon::Off);
}

bool CTDockToolButton::isRaised() const
{
    return !m_autoRaise || (s_hovered == this && isEnabled());
}

QSize CTDockToolButton::sizeHint() const
{
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    int w = 0;
    int h = 0;
    // The test is for null, not empty: an empty but non-null text still counts as text, here and
    // in drawButtonLabel().
    if (!text().isNull()) {
        w = fm.horizontalAdvance(text());
        h = fm.height();
    } else {
        // The on set is measured even while the button is off, so toggling does not change the
        // hint. A 22 by 22 picture without a label gives 29 by 28.
        const QSize picture = this->picture(iconSet(true), QIcon::Normal).size();
        const int least = m_usesBigPixmap ? minimumLarge : minimumSmall;
        w = qMax(picture.width(), least);
        h = qMax(picture.height(), least);
    }
    if (m_usesTextLabel) {
        // With a font 15 pixels high, a 22 pixel picture and its label need 22 + 15 + 4, plus the
        // margin of 6, so 47 pixels.
        h += fm.height() + 4;
        w = qMax(w, fm.horizontalAdvance(m_textLabel) + fm.horizontalAdvance(QStringLiteral("  ")));
    }
    return QSize(w + 7, h + 6);
}

void CTDockToolButton::setLook(bool &field, bool enable)
{
    if (field == enable)
        return;
    field = enable;
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void CTDockToolButton::setUsesBigPixmap(bool enable) { setLook(m_usesBigPixmap, enable); }

void CTDockToolButton::setUsesTextLabel(bool enable) { setLook(m_usesTextLabel, enable); }

void CTDockToolButton::setTextLabel(const QString &label, bool tip)
{
    m_textLabel = label;
    // The tip is settled at the time of the call; switching the label on or off later leaves it as
    // it is.
    if (tip)
        setToolTip(m_usesTextLabel ? QString() : label);
}

void CTDockToolButton::setTextLabel(const QString &label) { setTextLabel(label, true); }

void CTDockToolButton::setToggleButton(bool enable) { setCheckable(enable); }

void CTDockToolButton::setOn(bool on)
{
    if (isCheckable())
        setChecked(on);
}

void CTDockToolButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawButton(&p);
}

void CTDockToolButton::drawButton(QPainter *painter)
{
    // A flat button gets no panel. A checked one is drawn sunken only without an on set, since
    // otherwise the changed picture shows the state.
    if (isRaised() || isDown() || sunkenWhenOn()) {
        QStyleOption opt;
        opt.initFrom(this);
        opt.state |= (isDown() || sunkenWhenOn()) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, painter, this);
    } else {
        const QPixmap background = parentBackground(this);
        // The offset pos() lines the tiles up with the parent's own background: a button at (40,
        // 5) starts at that point of the texture.
        if (!background.isNull())
            painter->drawTiledPixmap(rect(), background, pos());
    }
    drawButtonLabel(painter);
    if (hasFocus()) {
        const QRect r(3, 3, width() - 6, height() - 6);
        if (styleIsWindows(style())) {
            QStyleOptionFocusRect opt;
            opt.initFrom(this);
            opt.rect = r;
            opt.backgroundColor = palette().color(backgroundRole());
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, painter, this);
        } else {
            painter->setPen(QPen(Qt::black, 0));
            painter->setBrush(Qt::NoBrush);
            drawPixelRect(painter, r.x(), r.y(), r.width(), r.height());
        }
    }
}

void CTDockToolButton::drawButtonLabel(QPainter *painter)
{
    // The contents rectangle of a button under the Windows style.
    QRect r(3, 2, width() - 6, height() - 4);
    if (isDown() || sunkenWhenOn()) {
        QStyleOption opt;
        opt.initFrom(this);
        r.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                    style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    }
    if (m_hasArrow) {
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = r;
        if (isDown())
            opt.state |= QStyle::State_Sunken;
        // The left arrow is the starting value, so the default branch covers it.
        QStyle::PrimitiveElement arrow = QStyle::PE_IndicatorArrowLeft;
        switch (m_arrowType) {
        case Qt::UpArrow:
            arrow = QStyle::PE_IndicatorArrowUp;
            break;
        case Qt::DownArrow:
            arrow = QStyle::PE_IndicatorArrowDown;
            break;
        case Qt::RightArrow:
            arrow = QStyle::PE_IndicatorArrowRight;
            break;
        default:
            break;
        }
        style()->drawPrimitive(arrow, &opt, painter, this);
        return;
    }
    constexpr int textFlags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!text().isNull()) {
        style()->drawItemText(painter, r, textFlags, palette(), isEnabled(), text());
        return;
    }
    // A button without auto-raise always counts as raised, so it uses the active picture whenever
    // it is enabled.
    const QIcon::Mode mode
            = !isEnabled() ? QIcon::Disabled : (isRaised() ? QIcon::Active : QIcon::Normal);
    const QPixmap pm = picture(iconSet(isChecked()), mode);
    if (!m_usesTextLabel) {
        style()->drawItemPixmap(painter, r, Qt::AlignCenter, pm);
        return;
    }
    // The label takes one text line at the bottom and the picture is centred in the rest: at a
    // height of 47 with a 15 pixel font, 43 - 15 leaves 28 pixels.
    const int fh = fontMetrics().height();
    style()->drawItemPixmap(painter, QRect(r.x(), r.y(), r.width(), r.height() - fh),
                            Qt::AlignCenter, pm);
    painter->setFont(font());
    style()->drawItemText(painter, QRect(r.x(), r.height() - fh, r.width(), fh), textFlags,
                          palette(), isEnabled(), m_textLabel);
}

void CTDockToolButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    if (!m_autoRaise)
        return;
    // A disabled button is recorded too. As isRaised() tests isEnabled() itself, enabling the
    // button under the mouse raises it without another enter event.
    s_hovered = this;
    if (isEnabled())
        update();
}

void CTDockToolButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    if (!m_autoRaise)
        return;
    CTDockToolButton *was = s_hovered;
    s_hovered = nullptr;
    // A disabled button was already drawn flat, so it needs no repaint.
    if (was && was->isEnabled())
        was->update();
}

void CTDockToolButton::moveEvent(QMoveEvent *event)
{
    QAbstractButton::moveEvent(event);
    // The texture offset depends on the position, so a flat button over a textured parent must be
    // drawn again after a move.
    if (m_autoRaise && !isRaised() && !parentBackground(this).isNull())
        update();
}

void CTDockToolButton::setPopup(QMenu *popup)
{
    // The timer and its connections are made once, for the first menu. Later calls only exchange
    // the pointer, which keeps pressed() from being connected twice.
    if (popup && !m_popupTimer) {
        connect(this, &QAbstractButton::pressed, this, &CTDockToolButton::popupPressed);
        m_popupTimer = new QTimer(this);
        m_popupTimer->setSingleShot(true);
        connect(m_popupTimer, &QTimer::timeout, this, &CTDockToolButton::popupTimerDone);
    }
    m_popup = popup;
}

void CTDockToolButton::popupPressed()
{
    // A release before the delay leaves the timer running; popupTimerDone() checks isDown().
    m_popupTimer->start(m_popupDelay);
}

void CTDockToolButton::popupTimerDone()
{
    if (!isDown() || !m_popup)
        return;
    m_savedAutoRepeat = autoRepeat();
    // exec() runs its own event loop while the button is still down; auto-repeat would go on
    // sending clicks behind the open menu.
    setAutoRepeat(false);
    const QPointer<CTDockToolButton> self(this);
    m_popup->exec(popupPosition());
    // A menu command may have removed the button from its bar.
    if (!self)
        return;
    // The menu receives the mouse release, so the button has to be let up by hand.
    setDown(false);
    if (m_savedAutoRepeat)
        setAutoRepeat(true);
}

// Places the menu on the side of the bar that faces the middle of the window. In a window 600
// high, a button of a horizontal bar centred at y = 20 opens below, one at y = 580 above by the
// menu's height. Only a direct QToolBar parent counts; elsewhere the menu opens below.
QPoint CTDockToolButton::popupPosition() const
{
    const QPoint below = mapToGlobal(QPoint(0, height() - 1));
    const auto *bar = qobject_cast<const QToolBar *>(parentWidget());
    if (!bar || !m_popup)
        return below;
    const QWidget *top = window();
    const QPoint centre = mapTo(top, rect().center());
    if (bar->orientation() == Qt::Horizontal) {
        if (centre.y() <= top->height() / 2)
            return below;
        return mapToGlobal(QPoint(0, 0)) - QPoint(0, m_popup->sizeHint().height());
    }
    if (centre.x() <= top->width() / 2)
        return mapToGlobal(QPoint(width() - 1, 0));
    return mapToGlobal(QPoint(0, 0)) - QPoint(m_popup->sizeHint().width(), 0);
}
