#include "charts/axislabels.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace {

// Past this many characters a fixed label is a run of digits rather than a number to read.
constexpr qsizetype longestFixedLabel = 16;

// Room for the fixed notation of the largest long double.
constexpr int labelBuffer = 5100;

template<typename T>
QString formatted(T value, std::chars_format form, int precision)
{
    std::vector<char> buffer(labelBuffer);
    const auto result
            = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, form, precision);
    if (result.ec != std::errc())
        return QString();
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // A small negative value rounded to nothing is written without its sign.
    if (text.startsWith(QLatin1Char('-'))) {
        bool digit = false;
        for (QChar c : std::as_const(text)) {
            if (c == QLatin1Char('e'))
                break;
            digit = digit || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
        }
        if (!digit)
            text.remove(0, 1);
    }
    return text;
}

template<typename T>
T readBack(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    T value = 0;
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return value;
}

bool neighboursDiffer(const QStringList &labels)
{
    for (qsizetype i = 1; i < labels.size(); ++i) {
        if (labels.at(i) == labels.at(i - 1))
            return false;
    }
    return true;
}

template<typename T>
QStringList labelsFor(T min, T step, int count, bool twoDecimals)
{
    std::vector<T> values;
    values.reserve(size_t(std::max(count, 0)) + 1);
    for (int i = 0; i <= count; ++i) {
        T v = min + step * T(i);
        // What is left of a sum that should be 0, or a value far below what the axis shows.
        if (std::fabs(v) <= std::fabs(step) * T(1e-9))
            v = 0;
        values.push_back(v);
    }
    const auto written = [&values](std::chars_format form, int precision) {
        QStringList labels;
        labels.reserve(qsizetype(values.size()));
        for (T v : values)
            labels << formatted(v, form, precision);
        return labels;
    };

    QStringList labels = written(std::chars_format::fixed, twoDecimals ? 2 : 0);
    bool readable = step == 0 || neighboursDiffer(labels);
    for (const QString &label : std::as_const(labels))
        readable = readable && label.size() <= longestFixedLabel;
    for (int digits = 1; !readable && digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        labels = written(std::chars_format::general, digits);
        readable = true;
        for (size_t i = 0; i < values.size() && readable; ++i)
            readable = std::fabs(readBack<T>(labels.at(qsizetype(i))) - values[i])
                    <= std::fabs(step) / 100;
    }
    for (QString &label : labels)
        label += QLatin1Char(' ');
    return labels;
}

} // namespace

QStringList axisLabels(double min, double step, int count, bool twoDecimals)
{
    return labelsFor(min, step, count, twoDecimals);
}

QStringList axisLabels(long double min, long double step, int count, bool twoDecimals)
{
    return labelsFor(min, step, count, twoDecimals);
}
