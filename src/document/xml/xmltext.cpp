/*
 * Splits tag and line text into fields or delimited spans, tidies tags, and turns character
 * references back into characters. The splitting functions share two walkers, forEachField and
 * forEachSpan, which hand each piece to a callback from pickAt or collectAll; its return value
 * decides whether the walk goes on, and a QuoteTracker tells which separators lie inside quotes.
 * Decoding is one template over QChar and Latin-1 bytes, so both kinds of input follow the same
 * rules. Nothing is remembered between calls.
 */
#include "document/xml/xmltext.h"

#include "document/xml/tagtext.h"

#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

constexpr QChar blank = QLatin1Char(' ');
constexpr QChar doubleQuote = QLatin1Char('"');

// Tracks whether a walk is inside quotes. fieldAt lets a double quote toggle even when other
// quote chars are given; enclosedAt does not.
class QuoteTracker
{
public:
    // Only mode 1 turns tracking on; with any other value feed() returns false and inside() stays
    // false, so quotes are ordinary characters.
    QuoteTracker(int quoteMode, QChar open, QChar close, bool doubleQuoteAlways)
        : m_active(quoteMode == 1),
          m_open(open),
          m_close(close),
          m_doubleQuoteAlways(doubleQuoteAlways)
    { }

    // Returns true when c acted as a quote char.
    bool feed(QChar c)
    {
        if (!m_active)
            return false;
        if (m_open == m_close) {
            if (c == m_open || (m_doubleQuoteAlways && c == doubleQuote)) {
                m_inside = !m_inside;
                return true;
            }
            return false;
        }
        if (m_doubleQuoteAlways && c == doubleQuote) {
            m_inside = !m_inside;
            return true;
        }
        // Distinct quote chars do not nest: a second opening one changes nothing, and one closing
        // char ends the quotes however many came before.
        if (c == m_open) {
            m_inside = true;
            return true;
        }
        if (c == m_close) {
            m_inside = false;
            return true;
        }
        return false;
    }
    bool inside() const { return m_inside; }

private:
    bool m_active;
    QChar m_open;
    QChar m_close;
    bool m_doubleQuoteAlways;
    bool m_inside = false;
};

// Calls f(index, field) for each field until f returns false.
template<typename F>
void forEachField(QStringView text, QChar separator, int quoteMode, QChar openQuote,
                  QChar closeQuote, F &&f)
{
    QuoteTracker quotes(quoteMode, openQuote, closeQuote, true);
    qsizetype start = 0;
    int index = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // feed() comes first because it must see each character to keep the state right. It also
        // catches the closing quote, after which inside() is already false.
        if (quotes.feed(c) || quotes.inside() || c != separator)
            continue;
        if (!f(index, text.mid(start, i - start)))
            return;
        ++index;
        start = i + 1;
    }
    // The rest after the last separator is a field too, even when empty: "a,b," split at "," gives
    // "a", "b" and "", and an empty text gives one empty field.
    f(index, text.mid(start));
}

// Calls f(index, span) for each finished span until f returns false.
template<typename F>
void forEachSpan(QStringView text, QChar opening, QChar closing, int quoteMode, QChar openQuote,
                 QChar closeQuote, F &&f)
{
    const bool doubleQuoteAlways = openQuote == doubleQuote && closeQuote == doubleQuote;
    QuoteTracker quotes(quoteMode, openQuote, closeQuote, doubleQuoteAlways);
    bool open = false;
    qsizetype start = 0;
    int index = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quotes.feed(c) || quotes.inside())
            continue;
        // Closing is tested before opening so that equal delimiters can end a span: "|a|b|" gives
        // "a" and "b".
        if (open && c == closing) {
            if (!f(index, text.mid(start, i - start)))
                return;
            ++index;
            // Equal delimiters: the closing char opens the next span at once.
            open = opening == closing;
            start = i + 1;
        } else if (c == opening) {
            // With distinct delimiters, an opening char inside an open span starts it afresh:
            // "(a(b)" gives only "b". A span still open at the end of the text is not reported.
            open = true;
            start = i + 1;
        }
    }
}

// Walk callbacks: keep item number index and stop there, or keep every item.
template<typename Text>
auto pickAt(int index, Text &result)
{
    return [index, &result](int i, QStringView item) {
        if (i != index)
            return true;
        // A string is copied out, but a view only points into the walked text and must not outlive
        // it.
        if constexpr (std::is_same_v<Text, QString>)
            result = item.toString();
        else
            result = item;
        return false;
    };
}

auto collectAll(QStringList &result)
{
    return [&result](int, QStringView item) {
        result.append(item.toString());
        return true;
    };
}

} // namespace

QString fieldAt(const QString &text, int index, QChar separator, int quoteMode, QChar openQuote,
                QChar closeQuote)
{
    return fieldViewAt(text, index, separator, quoteMode, openQuote, closeQuote).toString();
}

QStringView fieldViewAt(QStringView text, int index, QChar separator, int quoteMode,
                        QChar openQuote, QChar closeQuote)
{
    QStringView result;
    forEachField(text, separator, quoteMode, openQuote, closeQuote, pickAt(index, result));
    return result;
}

QStringList splitFields(QStringView text, QChar separator, int quoteMode, QChar openQuote,
                        QChar closeQuote)
{
    QStringList result;
    forEachField(text, separator, quoteMode, openQuote, closeQuote, collectAll(result));
    return result;
}

QString enclosedAt(const QString &text, int index, QChar opening, QChar closing, int quoteMode,
                   QChar openQuote, QChar closeQuote)
{
    QString result;
    forEachSpan(text, opening, closing, quoteMode, openQuote, closeQuote, pickAt(index, result));
    return result;
}

QStringList enclosedSpans(QStringView text, QChar opening, QChar closing, int quoteMode,
                          QChar openQuote, QChar closeQuote)
{
    QStringList result;
    forEachSpan(text, opening, closing, quoteMode, openQuote, closeQuote, collectAll(result));
    return result;
}

void normaliseTag(QString &text)
{
    const TagText::View<char16_t> view = TagText::viewOf(text);
    // A tag already in normal form is left alone. Otherwise the new form is built in a buffer of
    // its own, because view refers to the characters of text, which is replaced last.
    if (TagText::isNormal(view))
        return;
    std::u16string normal;
    TagText::normalise(view, normal);
    text = TagText::toQString(TagText::View<char16_t>(normal));
}

void removeBlanks(QString &text) { text.remove(blank); }

int findNth(const QString &text, QChar c, int n)
{
    if (n < 0)
        return -1;
    int seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // seen grows only on a match, as && skips its right side otherwise: in "a,b,c" with n = 1,
        // the comma at 1 raises seen to 1 and the one at 3 is returned.
        if (text[i] == c && seen++ == n)
            return int(i);
    }
    return -1;
}

int countChar(const QString &text, QChar c) { return int(text.count(c)); }

namespace {

char16_t unitOf(QChar c) { return c.unicode(); }
// Goes by way of unsigned char because a plain char may be signed: byte 0xE9 has to become U+00E9,
// not U+FFE9.
char16_t unitOf(char c) { return static_cast<unsigned char>(c); }

qsizetype findAmpersand(const QChar *text, qsizetype n, qsizetype from)
{
    return indexOfChar(QStringView(text, n), QLatin1Char('&'), from);
}

qsizetype findAmpersand(const char *text, qsizetype n, qsizetype from)
{
    const void *found = std::memchr(text + from, '&', std::size_t(n - from));
    return found ? static_cast<const char *>(found) - text : -1;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The character of the reference at in[at] ("&" is there), with its length; none when it is no
// reference this reader decodes. Decimal ones are those the writer makes ("&#38;" and the
// like, five characters each). Hexadecimal ones, which tools that rewrite a file make of them,
// are decoded for every ISO 8859-1 character: an "x" never occurs in uuencoded picture data, so
// they cannot be met there by chance.
template<typename Char>
bool referenceAt(const Char *in, qsizetype n, qsizetype at, QChar *c, qsizetype *length)
{
    // The shortest reference accepted is five characters long, so in[at + 4] must exist; the fixed
    // offsets read below then need no checks of their own.
    if (at + 4 >= n || unitOf(in[at + 1]) != u'#')
        return false;
    if (unitOf(in[at + 2]) == u'x') {
        int code = 0;
        qsizetype end = at + 3;
        // Takes at most two digits, so code stays within 255. "&#x20;" gives 2 * 16 + 0 = 32 and
        // length 6; in "&#xD;" the loop stops at the ";" and the length is 5.
        for (; end < n && end < at + 5; ++end) {
            const int digit = hexDigit(unitOf(in[end]));
            if (digit < 0)
                break;
            code = code * 16 + digit;
        }
        if (end == at + 3 || end >= n || unitOf(in[end]) != u';' || code == 0)
            return false;
        *c = QChar(char16_t(code));
        *length = end + 1 - at;
        return true;
    }
    if (unitOf(in[at + 4]) != u';')
        return false;
    const char16_t tens = unitOf(in[at + 2]);
    const char16_t units = unitOf(in[at + 3]);
    if (tens == u'3' && units == u'8')
        *c = QLatin1Char('&');
    else if (tens == u'6' && units == u'0')
        *c = QLatin1Char('<');
    else if (tens == u'6' && units == u'2')
        *c = QLatin1Char('>');
    else if (tens == u'3' && units == u'4')
        *c = doubleQuote;
    else if (tens == u'1' && units == u'3')
        *c = QLatin1Char('\r');
    else
        return false;
    *length = 5;
    return true;
}

// The text with its references ("&#38;", "&#xD;" and the like) turned back into their
// characters, written into decoded; false, with decoded untouched, when the text holds none.
template<typename Char>
bool decodeReferences(const Char *in, qsizetype n, QString &decoded)
{
    QChar *out = nullptr;
    qsizetype copied = 0;
    const auto copy = [&out, in](qsizetype from, qsizetype to) {
        out = std::transform(in + from, in + to, out, [](Char c) { return QChar(unitOf(c)); });
    };
    // In "a&#38;#60;" the reference at 1 makes copy() write "a", "&" is added, copied becomes 6
    // and next 5. The search goes on from 6, finds no other "&", and the tail "#60;" is copied as
    // it is, giving "a&#60;", 6 characters instead of 10.
    for (qsizetype next = findAmpersand(in, n, 0); next >= 0;
         next = findAmpersand(in, n, next + 1)) {
        QChar c;
        qsizetype length = 0;
        if (!referenceAt(in, n, next, &c, &length))
            continue;
        if (!out) {
            decoded = QString(n, Qt::Uninitialized); // decoding only ever shortens
            out = decoded.data();
        }
        copy(copied, next);
        *out++ = c;
        copied = next + length;
        next += length - 1; // a decoded "&" does not start another reference
    }
    if (!out)
        return false;
    copy(copied, n);
    decoded.truncate(out - decoded.constData());
    return true;
}

} // namespace

void decodeCharacterEntities(QString &text)
{
    QString decoded;
    if (decodeReferences(text.constData(), text.size(), decoded))
        text = std::move(decoded);
}

QString decodedLatin1(std::string_view text)
{
    // Widened and decoded in one pass: one string made, not two.
    QString decoded;
    if (decodeReferences(text.data(), qsizetype(text.size()), decoded))
        return decoded;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

bool isXmlNameChar(QChar c)
{
    return c.isLetter() || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')
            || c == QLatin1Char(':') || c == QLatin1Char('_');
}

void expandReferences(QString &text, QChar marker, qsizetype maxLength,
                      const std::function<const QString *(const QString &name)> &lookup)
{
    qsizetype next = text.indexOf(marker);
    if (next < 0)
        return;
    QString expanded;
    // The text before this position is already dealt with in expanded. A reference that is left
    // alone does not move it, and so goes out with the next literal stretch.
    qsizetype copied = 0;
    while (next >= 0) {
        qsizetype end = next + 1;
        while (end < text.size() && isXmlNameChar(text[end]))
            ++end;
        const QString *value = nullptr;
        // lookup is asked only for a name of at least one character that is closed by ";", so "&;"
        // and "&a b" never reach it.
        if (end > next + 1 && end < text.size() && text[end] == QLatin1Char(';'))
            value = lookup(text.mid(next + 1, end - next - 1));
        // Counts the output with this value in it and the remaining text unexpanded, so that many
        // short references with long values cannot together take the result past maxLength.
        const qsizetype length = expanded.size() + (next - copied) + (value ? value->size() : 0)
                + text.size() - end;
        if (value && length <= maxLength) {
            expanded.append(QStringView(text).mid(copied, next - copied));
            expanded.append(*value);
            copied = end + 1;
        }
        // A known name is passed over whole, even when its value was refused for its length.
        // Otherwise the search resumes just behind the marker, so that in "&&a;" the second "&" is
        // still tried.
        next = text.indexOf(marker, value ? end : next + 1);
    }
    if (copied == 0)
        return;
    expanded.append(QStringView(text).mid(copied));
    text = expanded;
}

QString appendPosition(const QString &message, int line, int position)
{
    QString result = message;
    if (line != -1)
        result += QStringLiteral(" Line:   ") + QString::number(line);
    if (position != -1)
        result += QStringLiteral("   Position:   ") + QString::number(position);
    return result;
}

void numberLines(QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].prepend(QLatin1Char('(') + QString::number(i) + QLatin1Char(')'));
}
