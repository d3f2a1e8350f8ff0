#include "app/widgets/spinbox.h"

#include "app/widgets/numberentry.h"

#include <QBitmap>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyle>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <locale.h>

namespace {

constexpr int maxDecimals = 6;
constexpr int handleHeight = 4;

locale_t cLocale()
{
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// A vertical double-headed arrow, black with a white outline: '#' black, '.' white.
constexpr int cursorWidth = 15;
constexpr int cursorHeight = 18;
const char *const cursorArt[cursorHeight] = {
        "       .       ", "      .#.      ", "     .###.     ", "    .#####.    ",
        "   .#######.   ", "  ....###....  ", "     .###.     ", "     .###.     ",
        "     .###.     ", "     .###.     ", "     .###.     ", "     .###.     ",
        "  ....###....  ", "   .#######.   ", "    .#####.    ", "     .###.     ",
        "      .#.      ", "       .       ",
};

QCursor spinHandleCursor()
{
    QImage image(cursorWidth, cursorHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < cursorHeight; ++y) {
        for (int x = 0; x < cursorWidth; ++x) {
            if (cursorArt[y][x] == '#')
                image.setPixel(x, y, qRgb(0, 0, 0));
            else if (cursorArt[y][x] == '.')
                image.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    return QCursor(QPixmap::fromImage(image), cursorWidth / 2, cursorHeight / 2);
}

QBitmap emptyBitmap(int width, int height)
{
    QBitmap bitmap(width, height);
    bitmap.fill(Qt::color0);
    return bitmap;
}

// The plus (or, without the vertical stroke, the minus) on an s x s bitmap; an even s draws
// each stroke two pixels wide so that it stays centred.
QBitmap plusMinusSymbol(int s, bool plus)
{
    QBitmap bitmap = emptyBitmap(s, s);
    QPainter p(&bitmap);
    p.setPen(Qt::color1);
    const bool even = s % 2 == 0;
    p.drawLine(0, s / 2, s - 1, s / 2);
    if (even)
        p.drawLine(0, s / 2 - 1, s - 1, s / 2 - 1);
    if (plus) {
        p.drawLine(s / 2, 0, s / 2, s - 1);
        if (even)
            p.drawLine(s / 2 - 1, 0, s / 2 - 1, s - 1);
    }
    return bitmap;
}

QBitmap arrowSymbol(int w, bool up)
{
    const int height = w / 2 + 2;
    QBitmap bitmap = emptyBitmap(w, height);
    {
        QPainter p(&bitmap);
        p.setPen(Qt::color1);
        p.setBrush(Qt::color1);
        const QPoint triangle[3] = {{0, 1}, {w - 1, 1}, {height - 2, height - 1}};
        p.drawPolygon(triangle, 3);
    }
    if (up)
        return QBitmap::fromImage(bitmap.toImage().mirrored(false, true));
    return bitmap;
}

// Symbols are shared by every spin box through the pixmap cache.
QBitmap cachedSymbol(const QString &key, const std::function<QBitmap()> &draw)
{
    QPixmap found;
    if (QPixmapCache::find(key, &found))
        return QBitmap::fromPixmap(found);
    const QBitmap drawn = draw();
    QPixmapCache::insert(key, drawn);
    return drawn;
}

QPixmap tinted(const QBitmap &symbol, const QColor &colour)
{
    QPixmap pixmap(symbol.size());
    pixmap.fill(colour);
    pixmap.setMask(symbol);
    return pixmap;
}

// Both looks are drawn at once: the button's own palette only gives the colours of the state it
// is in now, which would stay with the symbol after the button changes state.
void setSymbol(QPushButton *button, const QBitmap &symbol)
{
    if (symbol.isNull()) {
        button->setIcon(QIcon());
        return;
    }
    const QPalette &palette = button->palette();
    QIcon icon;
    icon.addPixmap(tinted(symbol, palette.color(QPalette::Active, QPalette::ButtonText)),
                   QIcon::Normal);
    icon.addPixmap(tinted(symbol, palette.color(QPalette::Disabled, QPalette::ButtonText)),
                   QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(symbol.size());
}

// Emits one family of signals: the forms with the state first (when wanted), then the plain
// ones; each as double, as int truncated toward zero and as the value text.
template<typename Emit>
void emitFamily(Emit emitOne, double value, const QString &valueText, CTSpinBox::State state,
                bool withState)
{
    const int whole = CTSpinBox::truncated(value);
    if (withState) {
        emitOne(value, state);
        emitOne(whole, state);
        emitOne(valueText, state);
    }
    emitOne(value);
    emitOne(whole);
    emitOne(valueText);
}

} // namespace

CTSpinBox::CTSpinBox(QWidget *parent, const char *name)
    : CTSpinBox(0, 99, 1, 0, false, parent, name)
{ }

CTSpinBox::CTSpinBox(double minimum, double maximum, double step, int decimals, bool spinHandle,
                     QWidget *parent, const char *name)
    : QFrame(parent),
      m_minimum(minimum),
      m_maximum(maximum),
      m_step(step),
      m_value(minimum),
      m_enteredValue(minimum),
      m_decimals(quint8(qBound(0, decimals, maxDecimals))),
      m_hasSpinHandle(spinHandle)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    m_valueText = formatValue(m_value, m_decimals);
    init();
}

CTSpinBox::~CTSpinBox()
{
    // A child that goes while it has the focus sends its focus-out from its own destructor,
    // when it is no longer a line edit: nothing of it may reach the leaving steps, which would
    // call into it and tell the listeners a value of a field that is going away.
    for (QObject *child :
         {static_cast<QObject *>(m_editor), static_cast<QObject *>(m_spinHandle)}) {
        if (child) {
            child->removeEventFilter(this);
            child->disconnect(this);
        }
    }
    delete m_spinHandle;
    m_spinHandle = nullptr;
    delete m_editor;
    m_editor = nullptr;
}

void CTSpinBox::init()
{
    m_upButton = new QPushButton(this);
    m_upButton->setObjectName(QStringLiteral("upbutton"));
    m_downButton = new QPushButton(this);
    m_downButton->setObjectName(QStringLiteral("downbutton"));
    for (QPushButton *button : {m_upButton, m_downButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setAutoRepeat(true);
    }

    m_validator = new NumberEntry(m_minimum, m_maximum, m_decimals, this);
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setFrame(false);
    setFocusProxy(m_editor);
    setFocusPolicy(Qt::StrongFocus);
    m_editor->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_editor->setValidator(m_validator);
    m_editor->installEventFilter(this);

    if (m_hasSpinHandle) {
        m_spinHandle = new QPushButton(this);
        m_spinHandle->setObjectName(QStringLiteral("spliter"));
        m_spinHandle->setCursor(spinHandleCursor());
        m_spinHandle->setFocusPolicy(Qt::NoFocus);
        m_spinHandle->setAutoDefault(false);
        m_spinHandle->installEventFilter(this);
    }

    setFrameStyle((windowsStyle() ? QFrame::WinPanel : QFrame::Panel) | QFrame::Sunken);
    setLineWidth(2);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    updateDisplay();

    connect(m_upButton, &QPushButton::pressed, this, &CTSpinBox::stepUp);
    connect(m_downButton, &QPushButton::pressed, this, &CTSpinBox::stepDown);
    connect(m_editor, &QLineEdit::textChanged, this, &CTSpinBox::textChanged);
    if (m_spinHandle)
        connect(m_spinHandle, &QPushButton::pressed, this, &CTSpinBox::spining);
}

QString CTSpinBox::formatValue(double value, int decimals)
{
    // Wide enough for any double in fixed notation.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, qBound(0, decimals, maxDecimals));
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double CTSpinBox::readNumber(const QString &text, bool *whole)
{
    const QByteArray bytes = text.toLatin1();
    char *end = nullptr;
    const double number = ::strtod_l(bytes.constData(), &end, cLocale());
    const qsizetype used = end - bytes.constData();
    if (whole)
        *whole = used > 0 && used == bytes.size();
    return used > 0 ? number : 0.0;
}

int CTSpinBox::truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

QString CTSpinBox::text() const { return m_editor->text(); }

const QValidator *CTSpinBox::validator() const { return m_editor->validator(); }

void CTSpinBox::setValidator(const QValidator *validator)
{
    if (m_editor)
        m_editor->setValidator(validator);
}

void CTSpinBox::applyValidatorRange()
{
    if (!m_editor->validator())
        return;
    m_validator->setRange(m_minimum, m_maximum, m_decimals);
    m_editor->setValidator(m_validator);
}

void CTSpinBox::setMinValue(double minimum)
{
    m_minimum = minimum;
    applyValidatorRange();
    updateButtons();
}

void CTSpinBox::setMaxValue(double maximum)
{
    m_maximum = maximum;
    applyValidatorRange();
    updateButtons();
}

void CTSpinBox::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    applyValidatorRange();
    updateButtons();
}

void CTSpinBox::setDecimals(int decimals)
{
    m_decimals = quint8(qBound(0, decimals, maxDecimals));
    applyValidatorRange();
    updateDisplay();
}

void CTSpinBox::setWrapping(bool wrapping)
{
    m_wrapping = wrapping;
    updateDisplay();
}

void CTSpinBox::setButtonSymbols(int symbols)
{
    if (symbols == m_buttonSymbols)
        return;
    m_buttonSymbols = symbols;
    drawButtonSymbols();
}

void CTSpinBox::setButtonLayout(int layout)
{
    if (layout == m_buttonLayout)
        return;
    m_buttonLayout = layout;
    layoutChildren();
}

void CTSpinBox::setValue(double value)
{
    m_value = value;
    m_enteredValue = value;
    m_valueText = formatValue(value, m_decimals);
    m_changed = true;
    updateDisplay();
}

void CTSpinBox::setTextValue(const QString &text)
{
    m_valueText = text;
    m_value = readNumber(text);
    m_enteredValue = m_value;
    m_changed = true;
    updateDisplay();
}

void CTSpinBox::setPrefix(const QString &prefix)
{
    m_prefix = prefix;
    m_changed = false;
    updateDisplay();
}

void CTSpinBox::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
    m_changed = false;
    updateDisplay();
}

void CTSpinBox::setSpecialValueText(const QString &text)
{
    m_specialValueText = text;
    m_changed = false;
    updateDisplay();
}

void CTSpinBox::clearText() { m_editor->clear(); }

void CTSpinBox::stepUp() { step(m_step); }

void CTSpinBox::stepDown() { step(-m_step); }

void CTSpinBox::step(double amount)
{
    double n = m_value + amount;
    if (amount >= 0 && n > m_maximum)
        n = m_wrapping ? m_minimum : m_maximum;
    else if (amount < 0 && n < m_minimum)
        n = m_wrapping ? m_maximum : m_minimum;
    m_value = n;
    m_valueText = formatValue(n, m_decimals);
    m_changed = true;
    updateDisplay();
    m_editor->setFocus();
    giveUpFocus();
}

void CTSpinBox::spining()
{
    if (m_spinHandle)
        m_spinHandle->setDown(true);
}

QString CTSpinBox::displayText() const
{
    if (!m_specialValueText.isEmpty() && m_value == m_minimum)
        return m_specialValueText;
    return m_prefix + m_valueText + m_suffix;
}

void CTSpinBox::updateDisplay()
{
    m_editor->setText(displayText());
    updateButtons();
}

void CTSpinBox::updateButtons()
{
    // Typing, stepping and a new range all move the value against its bounds.
    const bool enabled = isEnabled();
    m_upButton->setEnabled(enabled && (m_wrapping || m_maximum > m_value));
    m_downButton->setEnabled(enabled && (m_wrapping || m_minimum < m_value));
}

QString CTSpinBox::strippedText(const QString &text) const
{
    const QString trimmed = text.trimmed();
    bool whole = false;
    readNumber(trimmed, &whole);
    if (whole)
        return trimmed;
    const QString prefix = m_prefix.trimmed();
    const QString suffix = m_suffix.trimmed();
    if (trimmed.size() < prefix.size() + suffix.size() || !trimmed.startsWith(prefix)
        || !trimmed.endsWith(suffix))
        return trimmed;
    return trimmed.sliced(prefix.size(), trimmed.size() - prefix.size() - suffix.size()).trimmed();
}

void CTSpinBox::readEditor()
{
    m_state = Valid;
    const QString text = m_editor->text().trimmed();
    auto invalid = [this] {
        m_state = Invalid;
        m_valueText.clear();
        m_value = 0;
    };
    // A special text of blanks shows as an empty field, which then still means the minimum.
    if (!m_specialValueText.isEmpty() && text == m_specialValueText.trimmed()) {
        m_value = m_minimum;
        m_valueText = m_specialValueText;
        return;
    }
    if (text.isEmpty()) {
        invalid();
        return;
    }
    bool whole = false;
    const double number = readNumber(strippedText(text), &whole);
    if (!whole) {
        invalid();
        return;
    }
    // A whole-number field takes the whole part of a typed fraction.
    const double taken = m_decimals == 0 ? std::trunc(number) : number;
    if (taken > m_maximum)
        m_state = TooLarge;
    else if (taken < m_minimum)
        m_state = TooSmall;
    m_value = taken;
    m_valueText = formatValue(taken, m_decimals);
}

void CTSpinBox::textChanged()
{
    // A number past the range stays as typed, digit by digit as when pasted whole: leaving the
    // field holds it to the nearer bound and says so.
    if (m_checkInput && strippedText(m_editor->text()).isEmpty())
        m_changed = false;
    readEditor();
    updateButtons();
    if (m_changed)
        emitValueChanged();
}

void CTSpinBox::emitValueChanged()
{
    emitFamily([this](const auto &...args) { emit valueChanged(args...); }, m_value, m_valueText,
               m_state, !m_checkInput);
}

void CTSpinBox::emitLeaveValue()
{
    emitFamily([this](const auto &...args) { emit leaveValue(args...); }, m_value, m_valueText,
               m_state, !m_checkInput);
}

void CTSpinBox::leaveField()
{
    m_refused = false;
    if (m_checkInput && !showsSpecialValue())
        takeEntry();
    m_valueText = formatValue(m_value, m_decimals);
    m_enteredValue = m_value;
    updateDisplay();
    emitLeaveValue();
}

void CTSpinBox::takeEntry()
{
    // Prefix and suffix are left out, so that "$12" is tested as 12, not as no number.
    const QString typed = strippedText(m_editor->text());
    const NumberEntry::Reading reading = m_validator->read(typed);
    if (refusedSign()) {
        // A minus alone too: the entry it starts is refused whole.
        m_value = m_enteredValue;
        refuse();
        return;
    }
    switch (reading.verdict) {
    case NumberEntry::Verdict::RefusedSign:
    case NumberEntry::Verdict::NoNumber:
        m_value = m_enteredValue;
        refuse();
        break;
    case NumberEntry::Verdict::OutOfRange:
        m_value = reading.value;
        refuse();
        break;
    case NumberEntry::Verdict::Taken:
        break;
    case NumberEntry::Verdict::Empty:
        // Nothing typed changes nothing.
        m_value = m_enteredValue;
        break;
    }
}

void CTSpinBox::refuse()
{
    m_refused = true;
    m_validator->tell(this);
    NumberEntry::holdBackClick(this, m_leaveReason);
}

bool CTSpinBox::showsSpecialValue() const
{
    return !m_specialValueText.isEmpty()
            && m_editor->text().trimmed() == m_specialValueText.trimmed();
}

bool CTSpinBox::refusedSign() const
{
    return m_checkInput && m_minimum >= 0
            && strippedText(m_editor->text()).startsWith(QLatin1Char('-'));
}

void CTSpinBox::leaveByKey()
{
    // With checking, leaving reads the entry as typed: an emptied field, a refused sign or a
    // number past the range each have their own outcome there.
    if (!m_checkInput) {
        m_valueText = formatValue(m_value, m_decimals);
        updateDisplay();
    }
    giveUpFocus();
}

void CTSpinBox::giveUpFocus()
{
    // Inactive windows get no focus events, so leaving runs here when no focus-out will come.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->clearFocus();
    if (!hadFocus)
        leaveField();
}

bool CTSpinBox::editorKey(int key)
{
    m_changed = true;
    switch (key) {
    case Qt::Key_Up:
        stepUp();
        return true;
    case Qt::Key_Down:
        stepDown();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        leaveByKey();
        // In a dialog the key goes on (the editor ignores it) to press the default button,
        // unless the entry was not taken as typed: the field then shows what it holds first.
        return !qobject_cast<QDialog *>(window()) || m_refused;
    case Qt::Key_Escape:
        // A dialog's Escape cancels the dialog; elsewhere it leaves the field as it was.
        if (qobject_cast<QDialog *>(window()))
            return false;
        m_editor->setText(m_prefix + formatValue(m_enteredValue, m_decimals) + m_suffix);
        leaveByKey();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // A dialog's focus chain moves on, and the focus-out leaves the field. Tool bar fields
        // take the focus only by a click, so Tab finds no next field there: it leaves as Return.
        if (qobject_cast<QDialog *>(window()))
            return false;
        leaveByKey();
        return true;
    default:
        break;
    }
    if (!m_checkInput)
        return false;
    switch (key) {
    case Qt::Key_Period:
    case Qt::Key_Comma: {
        // One decimal point, typed as a point or a comma; a whole-number field takes one too
        // and keeps the whole part.
        QString kept = m_editor->text();
        if (m_editor->hasSelectedText())
            kept.remove(m_editor->selectionStart(), m_editor->selectedText().size());
        return kept.contains(QLatin1Char('.'));
    }
    case Qt::Key_Minus:
        // Without negatives the sign still goes in, so that the entry it starts is refused
        // whole; the validator keeps it to the front.
        return false;
    case Qt::Key_Plus:
        return !(m_maximum > 0);
    case Qt::Key_0: {
        const bool replacesAll = m_editor->text().isEmpty()
                || (m_editor->hasSelectedText() && m_editor->selectedText() == m_editor->text());
        const bool zeroOutside
                = (m_minimum > 0 && m_maximum > 0) || (m_minimum < 0 && m_maximum < 0);
        return replacesAll && zeroOutside;
    }
    default:
        break;
    }
    if (key <= 32 || (key >= Qt::Key_1 && key <= Qt::Key_9) || key > 255)
        return false;
    return true;
}

void CTSpinBox::handleEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_editor->setFocus();
            giveUpFocus();
            m_lastDragPos = mouse->globalPosition().toPoint();
            m_dragging = true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_spinHandle->setDown(false);
        m_dragging = false;
        break;
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        const QPoint pos = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const int d = pos.y() - m_lastDragPos.y();
        if (d > 0) {
            m_value -= m_step * d;
            if (m_value < m_minimum)
                m_value = m_wrapping ? m_maximum : m_minimum;
        } else if (d < 0) {
            m_value += m_step * -d;
            if (m_value > m_maximum)
                m_value = m_wrapping ? m_minimum : m_maximum;
        }
        if (d != 0) {
            m_changed = true;
            // Formatted before the display, so that the editor shows this step, not the last.
            m_valueText = formatValue(m_value, m_decimals);
            updateDisplay();
        }
        m_lastDragPos = pos;
        break;
    }
    default:
        break;
    }
    m_valueText = formatValue(m_value, m_decimals);
}

bool CTSpinBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A shortcut (Ctrl+A, Ctrl+C, ...) types nothing into the number: the field runs it.
            const bool shortcut
                    = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (shortcut && key->key() != Qt::Key_Up && key->key() != Qt::Key_Down
                && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                return false;
            return editorKey(key->key());
        }
        if (event->type() == QEvent::FocusIn)
            m_enteredValue = m_value;
        if (event->type() == QEvent::FocusOut) {
            m_leaveReason = static_cast<QFocusEvent *>(event)->reason();
            leaveField();
            m_leaveReason = Qt::OtherFocusReason;
        }
        return false;
    }
    if (m_spinHandle && watched == m_spinHandle)
        handleEvent(event);
    return QFrame::eventFilter(watched, event);
}

void CTSpinBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutChildren();
}

void CTSpinBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        setFrameStyle((windowsStyle() ? QFrame::WinPanel : QFrame::Panel) | QFrame::Sunken);
        layoutChildren();
    } else if (event->type() == QEvent::EnabledChange) {
        if (!m_valueText.isEmpty())
            updateDisplay();
        else
            updateButtons();
    } else if (event->type() == QEvent::PaletteChange) {
        drawButtonSymbols();
    }
}

bool CTSpinBox::windowsStyle() const
{
    return style()->name().compare(QLatin1StringView("windows"), Qt::CaseInsensitive) == 0;
}

void CTSpinBox::layoutChildren()
{
    const int W = width();
    const int H = height();
    const int f = frameWidth();
    const int h = m_spinHandle ? handleHeight : 0;
    const bool windows = windowsStyle();
    const int e = windows ? f : 0;
    const bool stacked = m_buttonLayout == 0;

    const int bh = qMax(0, stacked ? (H - h) / 2 - e : H - h - e);
    const int bw = bh * 8 / 5;
    if (m_upButton->size() != QSize(bw, bh) || m_downButton->size() != QSize(bw, bh)) {
        m_upButton->resize(bw, bh);
        m_downButton->resize(bw, bh);
        drawButtonSymbols();
    }

    int x;
    if (stacked) {
        x = W - e - bw;
        m_upButton->move(x, e);
        m_downButton->move(x, H - e - bh);
        if (m_spinHandle)
            m_spinHandle->setGeometry(x, e + bh, bw, handleHeight);
    } else {
        x = W - e - 2 * bw;
        m_upButton->move(x, e);
        m_downButton->move(x + bw, e);
        if (m_spinHandle) {
            if (windows)
                m_spinHandle->setGeometry(x - 1, e + bh, 2 * bw + 1, handleHeight + 1);
            else
                m_spinHandle->setGeometry(x, e + bh, 2 * bw, handleHeight);
        }
    }

    if (windows) {
        setFrameRect(QRect());
        m_editor->setGeometry(f, f, x - f, H - 2 * f);
    } else {
        setFrameRect(QRect(0, 0, stacked ? W - bw : W - 2 * bw, H));
        m_editor->setGeometry(contentsRect());
    }
}

void CTSpinBox::drawButtonSymbols()
{
    const int height = m_upButton->height();
    const QString size = QString::number(height);
    QBitmap up;
    QBitmap down;
    if (m_buttonSymbols == 1) {
        int s = height - 4;
        if (s >= 3) {
            if (s == 4)
                s = 3;
            if (s > 6 && s % 2 == 1)
                s -= 1;
            s -= 2 * (s / 8);
            up = cachedSymbol(QStringLiteral("+-") + size + QStringLiteral("$up"),
                              [s] { return plusMinusSymbol(s, true); });
            down = cachedSymbol(QStringLiteral("+-") + size + QStringLiteral("$down"),
                                [s] { return plusMinusSymbol(s, false); });
        }
    } else {
        int w = m_upButton->width() - 4;
        if (w >= 3) {
            if (w % 2 == 0)
                w -= 1;
            w -= 2 * (w / 7);
            up = cachedSymbol(QStringLiteral("^v") + size + QStringLiteral("$up"),
                              [w] { return arrowSymbol(w, true); });
            down = cachedSymbol(QStringLiteral("^v") + size + QStringLiteral("$down"),
                                [w] { return arrowSymbol(w, false); });
        }
    }
    setSymbol(m_upButton, up);
    setSymbol(m_downButton, down);
}
