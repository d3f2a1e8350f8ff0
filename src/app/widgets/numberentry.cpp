/*
 * Checks numbers typed into line edits and editable combos, corrects them and reports refusals.
 * While the user types, validate() blocks what can't become a number; read() then judges the whole
 * text, and take() acts on that verdict by writing the value back or restoring the earlier text.
 * The event filter calls take() on Return and keeps m_before, the text to fall back on, up to
 * date. An attached entry is child, validator and event filter of its field at once.
 */
#include "app/widgets/numberentry.h"

#include "app/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

// Accepts ASCII digits only, whereas QChar::isDigit() also takes those of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The parts of a typed number: an optional sign, digits, and one decimal point (already made of
// any comma) with digits after it. False when anything else is in the text.
struct Parts
{
    QChar sign;
    int wholeDigits = 0;
    int fractionDigits = 0;
};

// Checks the shape only: "", "-" and "." pass, so callers must look at the digit counts. "-12.50"
// gives the sign and two digits on each side; "1.2.3" stops at the second point and fails. The
// counts are added to, so parts must come in fresh.
bool splitNumber(const QString &text, Parts *parts)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        parts->sign = text.at(i++);
    while (i < text.size() && isDigit(text.at(i))) {
        ++parts->wholeDigits;
        ++i;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && isDigit(text.at(i))) {
            ++parts->fractionDigits;
            ++i;
        }
    }
    return i == text.size();
}

QString normalised(const QString &text)
{
    QString t = text.trimmed();
    // "1,5" becomes "1.5", while "1,234.5" ends up with two points and is refused later.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

// Keeps one press of a button from becoming a click, then goes.
class ClickHolder : public QObject
{
public:
    explicit ClickHolder(QAbstractButton *button) : QObject(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        // The button never sees the swallowed release, so no click follows, and its pressed look
        // must be undone here.
        static_cast<QAbstractButton *>(watched)->setDown(false);
        deleteLater();
        return true;
    }
};

} // namespace

NumberEntry::NumberEntry(double minimum, double maximum, int decimals, QObject *parent)
    : QValidator(parent), m_minimum(minimum), m_maximum(maximum), m_decimals(decimals)
{
    setObjectName(QStringLiteral("validator"));
}

void NumberEntry::setRange(double minimum, double maximum, int decimals)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_decimals = decimals;
    emit changed();
}

// Invalid makes the field refuse the keystroke, so a number out of range is only Intermediate:
// with 10 to 99, "1" must pass on the way to "15".
QValidator::State NumberEntry::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    Parts parts;
    if (!splitNumber(input, &parts) || parts.sign == QLatin1Char('+'))
        return Invalid;
    // Without decimals a fraction may still be typed; read() cuts it off.
    if (m_decimals > 0 && parts.fractionDigits > m_decimals)
        return Invalid;
    // A whole number never starts with a zero, and a range without 0 has no use for one alone.
    const qsizetype first = parts.sign.isNull() ? 0 : 1;
    if (m_plainField && m_decimals == 0 && (m_minimum > 0 || m_maximum < 0) && input.size() > first
        && input.at(first) == QLatin1Char('0'))
        return Invalid;
    return read(input).verdict == Verdict::Taken ? Acceptable : Intermediate;
}

NumberEntry::Reading NumberEntry::read(const QString &text) const
{
    const QString t = normalised(text);
    if (t.isEmpty())
        return {};
    Parts parts;
    if (!splitNumber(t, &parts) || parts.wholeDigits + parts.fractionDigits == 0)
        return {Verdict::NoNumber, 0};
    const bool negative = parts.sign == QLatin1Char('-');
    // A refused sign is kept apart from a number out of range: with 1 to 100, "-5" brings back the
    // earlier text instead of becoming 1.
    if (negative && m_minimum >= 0)
        return {Verdict::RefusedSign, 0};
    bool ok = false;
    double number = QLocale::c().toDouble(t, &ok);
    // The shape is already checked, so a failed conversion counts as too large a number; as an
    // infinity it ends at the nearest limit.
    if (!ok)
        number = negative ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
    // Cutting comes before the range test, so with a maximum of 10 "10.9" is taken as 10.
    if (m_decimals == 0)
        number = std::trunc(number);
    if (number > m_maximum)
        return {Verdict::OutOfRange, m_maximum};
    if (number < m_minimum)
        return {Verdict::OutOfRange, m_minimum};
    return {Verdict::Taken, number};
}

QString NumberEntry::format(double value) const { return QString::number(value, 'f', m_decimals); }

QString NumberEntry::refusal() const
{
    return QStringLiteral("Enter a number from %1 to %2.")
            .arg(format(m_minimum), format(m_maximum));
}

void NumberEntry::tell(QWidget *field) const
{
    const QString text = refusal();
    QPointer<QWidget> shown(field);
    // The warning waits for the event loop, so the event being handled finishes first. The text is
    // copied, and the field may be gone by then.
    QTimer::singleShot(0, field, [shown, text] {
        if (shown)
            MessageBox::warning(shown->window(), QStringLiteral("Warning"), text);
    });
}

// Reads the current focus widget, so it works only once the focus has moved to the pressed button.
// The holder then swallows that button's release.
void NumberEntry::holdBackClick(QWidget *field, Qt::FocusReason reason)
{
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    QWidget *window = field->window();
    if (reason == Qt::MouseFocusReason && button && button != field && button->window() == window
        && qobject_cast<QDialog *>(window))
        new ClickHolder(button);
}

NumberEntry *NumberEntry::attach(QLineEdit *field, double minimum, double maximum, int decimals)
{
    auto *entry = new NumberEntry(minimum, maximum, decimals, field);
    field->setValidator(entry);
    field->installEventFilter(entry);
    // Gives take() a text to restore even before the field first gets the focus.
    entry->m_before = field->text();
    entry->m_plainField = true;
    return entry;
}

// The combo must be editable, as its line edit is used at once.
NumberEntry *NumberEntry::attach(QComboBox *box, double minimum, double maximum)
{
    NumberEntry *entry = attach(box->lineEdit(), minimum, maximum);
    entry->m_box = box;
    // Keys typed into the combo reach its field without passing the field's filters.
    box->installEventFilter(entry);
    return entry;
}

NumberEntry *NumberEntry::of(const QLineEdit *field)
{
    return field ? qobject_cast<NumberEntry *>(const_cast<QValidator *>(field->validator()))
                 : nullptr;
}

// An empty text changes nothing and gives no warning. With 1 to 100, "250" is replaced by "100",
// yet the result is false, the user is warned and value stays untouched.
bool NumberEntry::take(QLineEdit *field, double *value)
{
    const Reading reading = read(field->text());
    switch (reading.verdict) {
    case Verdict::Empty:
        return false;
    case Verdict::Taken:
    case Verdict::OutOfRange:
        field->setText(format(reading.value));
        break;
    case Verdict::NoNumber:
    case Verdict::RefusedSign:
        field->setText(m_before);
        break;
    }
    m_typing = false;
    m_before = field->text();
    if (reading.verdict != Verdict::Taken) {
        tell(field);
        return false;
    }
    if (value)
        *value = reading.value;
    return true;
}

// The cast drops any fraction: with two decimals, "3.75" stays in the field but gives 3.
bool NumberEntry::takeWhole(QLineEdit *field, int *value)
{
    double taken = 0;
    if (!take(field, &taken))
        return false;
    *value = int(taken);
    return true;
}

bool NumberEntry::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (m_box && watched == m_box)
        field = m_box->lineEdit();
    if (!field)
        return false;
    if (event->type() == QEvent::FocusIn) {
        m_typing = false;
        m_before = field->text();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Read before take() rewrites the text, after which a number out of range would look
            // like a good one.
            const Verdict verdict = read(field->text()).verdict;
            if (verdict == Verdict::Empty) {
                if (!m_box)
                    return false;
                // An empty entry leaves the value as it was.
                field->setText(m_before);
                m_typing = false;
                return true;
            }
            // Only a number taken as typed lets the key go on; in a combo, one held to the
            // range too.
            return !take(field) && !(m_box && verdict == Verdict::OutOfRange);
        }
        if (key == Qt::Key_Escape && m_box) {
            // Escape undoes the typing but still travels on, so whatever else handles it can act.
            field->setText(m_before);
            m_typing = false;
            return false;
        }
        // The filter runs before the key changes the text. Only the first key stores it, so typing
        // "5" and "0" over "40" still falls back to "40".
        if (!m_typing) {
            m_before = field->text();
            m_typing = true;
        }
    }
    return false;
}
