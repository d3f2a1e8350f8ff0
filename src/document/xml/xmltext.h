#ifndef PARVANE_XMLTEXT_H
#define PARVANE_XMLTEXT_H

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <string_view>

// The separators both readers split on.
constexpr QChar xmlBlank = QLatin1Char(' ');
constexpr QChar xmlQuote = QLatin1Char('"');

// Text helpers of the XML and DTD readers. With quote mode 1, separators inside quotes do not
// split; the quote characters stay part of the field or span.

// Field number index (from 0) of the text split at separator; "" when there are fewer fields.
QString fieldAt(const QString &text, int index, QChar separator, int quoteMode = 0,
                QChar openQuote = QLatin1Char('"'), QChar closeQuote = QLatin1Char('"'));
// The same field as a view into the text, for a reader that only looks at it (a number, say).
QStringView fieldViewAt(QStringView text, int index, QChar separator, int quoteMode = 0,
                        QChar openQuote = QLatin1Char('"'), QChar closeQuote = QLatin1Char('"'));
// Every field of the text, in one pass; fieldAt(text, i, ...) == splitFields(text, ...).value(i).
QStringList splitFields(QStringView text, QChar separator, int quoteMode = 0,
                        QChar openQuote = QLatin1Char('"'), QChar closeQuote = QLatin1Char('"'));

// Span number index (from 0) between an opening and a closing char; "" when there are fewer.
QString enclosedAt(const QString &text, int index, QChar opening, QChar closing, int quoteMode = 0,
                   QChar openQuote = QLatin1Char('"'), QChar closeQuote = QLatin1Char('"'));
// Every finished span of the text, in one pass.
QStringList enclosedSpans(QStringView text, QChar opening, QChar closing, int quoteMode = 0,
                          QChar openQuote = QLatin1Char('"'), QChar closeQuote = QLatin1Char('"'));

// TABs and stray CRs become blanks, runs of blanks outside quotes become one, leading blanks
// go, and blanks next to "=" go (inside quotes too).
void normaliseTag(QString &text);
void removeBlanks(QString &text);

// Position of c at or after from; -1 when there is none. A plain loop: on the short texts of
// tags and lines it is faster than the library's search, which costs more to set up than to run.
inline qsizetype indexOfChar(QStringView text, QChar c, qsizetype from = 0)
{
    if (from >= text.size())
        return -1;
    const QChar *begin = text.data();
    const QChar *end = begin + text.size();
    const QChar *at = std::find(begin + from, end, c);
    return at == end ? -1 : at - begin;
}

// Position of occurrence number n (from 0) of c; -1 when there are fewer.
int findNth(const QString &text, QChar c, int n);
int countChar(const QString &text, QChar c);

// Replaces "&#38;", "&#60;", "&#62;", "&#34;" and "&#13;" by "&", "<", ">", a double quote and a
// carriage return, and a hexadecimal reference ("&#xD;", "&#x20;") by its ISO 8859-1 character,
// left to right in one pass, so that a decoded "&" never starts another reference.
void decodeCharacterEntities(QString &text);
// Latin-1 text as a string, its references decoded as decodeCharacterEntities() does.
QString decodedLatin1(std::string_view text);

// Letters, digits, "-", ".", ":" and "_": the characters of an entity name.
bool isXmlNameChar(QChar c);

// Replaces each marker + name + ";" whose name lookup knows (non-null) by its value, in one pass:
// inserted values are not scanned again. A reference that would make the text longer than
// maxLength stays as it is.
void expandReferences(QString &text, QChar marker, qsizetype maxLength,
                      const std::function<const QString *(const QString &name)> &lookup);

// message + " Line:   " + line (unless -1) + "   Position:   " + position (unless -1).
QString appendPosition(const QString &message, int line, int position);
// Prefixes each string with "(" + its index + ")".
void numberLines(QStringList &lines);

#endif
