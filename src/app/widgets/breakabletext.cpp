/*
 * Splits the text at whitespace, which is copied unchanged, and rebuilds it word by word, adding
 * zero-width spaces only inside words longer than the limit.
 */
#include "app/widgets/breakabletext.h"

namespace {

constexpr QChar zeroWidthSpace(0x200B);

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('_')
            || c == QLatin1Char('-') || c == QLatin1Char('.');
}

} // namespace

QString withLineBreakChances(const QString &text, int longestPiece)
{
    // A limit below 1 would put a break after every character but a word's last.
    if (longestPiece < 1)
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 8);
    qsizetype wordStart = 0;
    const auto flushWord = [&](qsizetype end) {
        const QStringView word = QStringView(text).mid(wordStart, end - wordStart);
        if (word.size() <= longestPiece) {
            result += word;
            return;
        }
        int piece = 0;
        for (qsizetype i = 0; i < word.size(); ++i) {
            result += word.at(i);
            ++piece;
            const bool last = i + 1 == word.size();
            // With a limit of 3, "ab/cdef" breaks after "/" and after "cde"; no break follows the
            // final "f".
            if (!last && (isSeparator(word.at(i)) || piece >= longestPiece)) {
                result += zeroWidthSpace;
                piece = 0;
            }
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace()) {
            flushWord(i);
            result += text.at(i);
            wordStart = i + 1;
        }
    }
    // The last word has no whitespace after it to flush it.
    flushWord(text.size());
    return result;
}
