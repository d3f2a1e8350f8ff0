#include "document/freetext.h"

namespace {

bool needsCode(QChar c)
{
    const char16_t u = c.unicode();
    return u < 32 || u == '&' || u == '<' || u == '>' || u == '"' || u == '=';
}

} // namespace

QString encodeAttributeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (needsCode(c))
            result += QLatin1String("&#") + QString::number(c.unicode()) + QLatin1Char(';');
        else
            result += c;
    }
    return result;
}

QString decodeAttributeText(const QString &value)
{
    QString result;
    result.reserve(value.size());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (value[i] == QLatin1Char('&') && i + 2 < n && value[i + 1] == QLatin1Char('#')) {
            qsizetype j = i + 2;
            int code = 0;
            while (j < n && j < i + 5 && value[j].isDigit() && value[j].unicode() < 128)
                code = code * 10 + (value[j++].unicode() - '0');
            if (j > i + 2 && j < n && value[j] == QLatin1Char(';') && code <= 255) {
                result += QChar(code);
                i = j;
                continue;
            }
        }
        result += value[i];
    }
    return result;
}
