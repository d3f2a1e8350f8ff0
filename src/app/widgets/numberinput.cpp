/*
 * Reads typed numbers for chart cells and integer boxes. The spin box strips its prefix and
 * suffix, then hands the bare number to a NumberEntry built on the spot from its current bounds,
 * so a changed range needs no syncing. Typing is only validated; Return, Enter or focus loss runs
 * confirm(), which corrects the display.
 */
#include "app/widgets/numberinput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

DecimalValidator::DecimalValidator(QObject *parent) : QDoubleValidator(parent)
{
    QLocale c = QLocale::c();
    // The options go on the copy before setLocale(), which stores the locale by value.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(c);
}

QValidator::State DecimalValidator::validate(QString &input, int &pos) const
{
    // One character replaces one, so the cursor position stays right.
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleValidator::validate(input, pos);
}

QString WholeSpinBox::typedNumber(const QString &text) const
{
    QString number = text;
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    return number.trimmed();
}

NumberEntry::Reading WholeSpinBox::reading(const QString &text) const
{
    return NumberEntry(minimum(), maximum(), 0, nullptr).read(typedNumber(text));
}

QValidator::State WholeSpinBox::validate(QString &input, int &pos) const
{
    QString number = typedNumber(input);
    // The cursor counts the prefix too: with "$12", position 3 is held to 2, the bare number's
    // length.
    int numberPos = int(std::min<qsizetype>(pos, number.size()));
    const QValidator::State state
            = NumberEntry(minimum(), maximum(), 0, nullptr).validate(number, numberPos);
    if (state != QValidator::Invalid)
        input = prefix() + number + suffix();
    return state;
}

int WholeSpinBox::valueFromText(const QString &text) const
{
    const NumberEntry::Reading r = reading(text);
    // An out-of-range reading already carries the nearer bound; an empty or refused one keeps the
    // current value.
    return r.verdict == NumberEntry::Verdict::Taken || r.verdict == NumberEntry::Verdict::OutOfRange
            ? int(r.value)
            : value();
}

bool WholeSpinBox::confirm()
{
    const NumberEntry::Reading r = reading(lineEdit()->text());
    switch (r.verdict) {
    case NumberEntry::Verdict::Taken:
    case NumberEntry::Verdict::Empty:
        return true;
    case NumberEntry::Verdict::OutOfRange:
        setValue(int(r.value));
        break;
    case NumberEntry::Verdict::NoNumber:
    case NumberEntry::Verdict::RefusedSign:
        // Setting the same value again rewrites the text, dropping the refused entry.
        setValue(value());
        break;
    }
    NumberEntry(minimum(), maximum(), 0, nullptr).tell(this);
    NumberEntry::holdBackClick(this, m_leaveReason);
    return false;
}

void WholeSpinBox::keyPressEvent(QKeyEvent *event)
{
    const bool confirming = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (confirming && !confirm()) {
        // The corrected value is shown first; a dialog's default button waits for the next key.
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void WholeSpinBox::focusOutEvent(QFocusEvent *event)
{
    m_leaveReason = event->reason();
    // Must precede the base handler, which interprets and rewrites the text itself.
    confirm();
    m_leaveReason = Qt::OtherFocusReason;
    QSpinBox::focusOutEvent(event);
}
