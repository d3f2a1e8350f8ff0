#include "document/xml/numbertext.h"

#include <QByteArray>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText {

namespace {

template<typename T>
QString format(T value, auto... style)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, style...);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

template<typename T>
T parse(QStringView text, bool *ok)
{
    // Numbers are short: the Latin-1 copy lives on the stack. A character outside Latin-1
    // becomes "?", as toLatin1 makes it, which no number holds.
    QVarLengthArray<char, 64> bytes(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bytes[i] = c > 0xff ? '?' : char(c);
    }
    const char *end = bytes.constData() + bytes.size();
    T value {};
    const auto result = std::from_chars(bytes.constData(), end, value);
    const bool good = !bytes.isEmpty() && result.ec == std::errc() && result.ptr == end;
    if (ok)
        *ok = good;
    return good ? value : T {};
}

} // namespace

QString fromInt(int value) { return format(value); }

QString fromUInt(uint value) { return format(value); }

QString fromDouble(double value)
{
    // to_chars with a precision is defined as printf's "%.6g" in the C locale.
    return format(value, std::chars_format::general, 6);
}

QString fromDoubleInFull(double value)
{
    // Without a precision, to_chars gives the fewest digits that read back exactly; "%g" with
    // that many digits, and never fewer than fromDouble's six, writes the same digits in the
    // form fromDouble chooses: 10 stays "10".
    char buffer[32];
    const auto shortest
            = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // "%g" writes a number this small in exponent form whatever its precision, and six digits
    // of it are not those typed: 1e-320 is held as 9.99988671826831e-321.
    if (value != 0 && std::fabs(value) < std::numeric_limits<double>::min())
        return QString::fromLatin1(buffer, shortest.ptr - buffer);
    int digits = 0;
    for (const char *c = buffer; c < shortest.ptr && *c != 'e'; ++c)
        digits += *c >= '0' && *c <= '9' ? 1 : 0;
    return format(value, std::chars_format::general, std::max(digits, 6));
}

double asWritten(double value) { return toDouble(fromDouble(value)); }

int toInt(QStringView text, bool *ok) { return parse<int>(text, ok); }

uint toUInt(QStringView text, bool *ok) { return parse<uint>(text, ok); }

double toDouble(QStringView text, bool *ok)
{
    bool good = false;
    double value = parse<double>(text, &good);
    if (good && !std::isfinite(value)) {
        good = false;
        value = 0;
    }
    if (ok)
        *ok = good;
    return value;
}

QString joined(const QList<int> &numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << fromInt(n);
    return parts.join(QLatin1Char(','));
}

} // namespace NumberText
