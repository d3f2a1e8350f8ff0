#include "app/widgets/numberinput.h"

#include <QLocale>

#include <algorithm>

namespace {

bool isDecimalSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }

bool isDecimalDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The text without its fraction (the first point or comma and the digits after it); false when
// a second separator follows.
bool takeOutFraction(const QString &text, QString *whole)
{
    const auto point = std::find_if(text.begin(), text.end(), isDecimalSeparator);
    if (point == text.end()) {
        *whole = text;
        return true;
    }
    const auto end = std::find_if_not(point + 1, text.end(), isDecimalDigit);
    *whole = QStringView(text.begin(), point).toString();
    whole->append(QStringView(end, text.end()));
    return std::none_of(end, text.end(), isDecimalSeparator);
}

} // namespace

DecimalValidator::DecimalValidator(QObject *parent) : QDoubleValidator(parent)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(c);
}

DecimalValidator::DecimalValidator(double minimum, double maximum, int decimals, QObject *parent)
    : DecimalValidator(parent)
{
    setRange(minimum, maximum, decimals);
}

QValidator::State DecimalValidator::validate(QString &input, int &pos) const
{
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    // A minus in a range without negatives stays in the text, which then never stands: the
    // entry is refused whole, instead of its digits standing alone for another number.
    if (bottom() >= 0 && input.startsWith(QLatin1Char('-'))) {
        QString rest = input.sliced(1);
        int restPos = int(std::max<qsizetype>(0, pos - 1));
        if (rest.isEmpty())
            return Intermediate;
        return validateUnsigned(rest, restPos) == Invalid ? Invalid : Intermediate;
    }
    return validateUnsigned(input, pos);
}

QValidator::State DecimalValidator::validateUnsigned(QString &input, int &pos) const
{
    if (decimals() > 0 || !input.contains(QLatin1Char('.')))
        return QDoubleValidator::validate(input, pos);
    QString whole;
    if (!takeOutFraction(input, &whole))
        return Invalid;
    int wholePos = int(std::min<qsizetype>(pos, whole.size()));
    const State state = QDoubleValidator::validate(whole, wholePos);
    return whole.isEmpty() ? Intermediate : state;
}

QValidator::State WholeSpinBox::validate(QString &input, int &pos) const
{
    // As in the number field: a minus without room for negatives keeps the entry from standing,
    // so that leaving the box gives back the value from before.
    const qsizetype sign = prefix().size();
    if (minimum() >= 0 && input.startsWith(prefix()) && input.indexOf(QLatin1Char('-')) == sign) {
        QString rest = input;
        rest.remove(sign, 1);
        int restPos = int(std::max<qsizetype>(0, pos - 1));
        if (rest == prefix() + suffix())
            return QValidator::Intermediate;
        return validate(rest, restPos) == QValidator::Invalid ? QValidator::Invalid
                                                                : QValidator::Intermediate;
    }
    QString whole;
    if (!takeOutFraction(input, &whole))
        return QValidator::Invalid;
    if (whole.size() == input.size())
        return QSpinBox::validate(input, pos);
    int wholePos = int(std::min<qsizetype>(pos, whole.size()));
    return QSpinBox::validate(whole, wholePos);
}

int WholeSpinBox::valueFromText(const QString &text) const
{
    QString whole;
    takeOutFraction(text, &whole);
    return QSpinBox::valueFromText(whole);
}
