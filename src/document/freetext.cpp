/*
 * Turns text into a form that can stand in an attribute value and back again. Encoding replaces
 * the characters picked by needsCode with decimal references. Decoding walks the value once, asks
 * referenceAt at each place and copies whatever is not a complete reference, so a stray "&"
 * survives.
 */
#include "document/freetext.h"

namespace {

bool needsCode(char32_t u)
{
    // Beyond ISO 8859-1 too: the file is written in it, and a path may hold any character.
    return u < 32 || u == '&' || u == '<' || u == '>' || u == '"' || u == '=' || u > 0xFF;
}

constexpr char32_t largestCode = 0x10FFFF;

bool isCharacterCode(char32_t code)
{
    // 0xD800 to 0xDFFF are the halves of UTF-16 pairs, no characters of their own.
    return code <= largestCode && (code < 0xD800 || code > 0xDFFF);
}

// The character of the reference "&#N;" or "&#xH;" that starts at i, with end set to its ";";
// none when there is no such reference there.
bool referenceAt(const QString &value, qsizetype i, char32_t *code, qsizetype *end)
{
    const qsizetype n = value.size();
    if (value[i] != QLatin1Char('&') || i + 2 >= n || value[i + 1] != QLatin1Char('#'))
        return false;
    const bool hex = value[i + 2] == QLatin1Char('x');
    const int base = hex ? 16 : 10;
    const qsizetype first = i + (hex ? 3 : 2);
    // Six hex or seven decimal digits reach 0x10FFFF, which is 1114111, and keep the sum far below
    // the 32-bit limit.
    const qsizetype longest = hex ? 6 : 7;
    char32_t result = 0;
    qsizetype j = first;
    for (; j < n && j < first + longest; ++j) {
        const char16_t c = value[j].unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        result = result * char32_t(base) + char32_t(digit);
    }
    // An eighth decimal digit ends the loop too; it is not ";", so the reference is refused.
    if (j == first || j >= n || value[j] != QLatin1Char(';') || !isCharacterCode(result))
        return false;
    *code = result;
    *end = j;
    return true;
}

} // namespace

QString encodeAttributeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // Going through UCS-4 gives a character beyond 0xFFFF one reference instead of two for its
    // halves.
    for (const char32_t u : text.toUcs4()) {
        if (needsCode(u))
            result += QLatin1String("&#") + QString::number(uint(u)) + QLatin1Char(';');
        else
            result += QChar(char16_t(u));
    }
    return result;
}

QString decodeAttributeText(const QString &value)
{
    QString result;
    result.reserve(value.size());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t code = 0;
        qsizetype end = 0;
        if (referenceAt(value, i, &code, &end)) {
            result += QString::fromUcs4(&code, 1);
            // The loop's own step then passes the ";". Decoded text is not looked at again:
            // "&#38;#60;" becomes "&#60;", not "<".
            i = end;
            continue;
        }
        result += value[i];
    }
    return result;
}
