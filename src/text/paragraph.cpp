/*
 * Keeps a paragraph's characters in runs and derives its words from them. The constructor can seed
 * both lists with a single paragraph end, text() joins the runs, and rebuildWords() cuts that
 * joined text into words again. Nothing here links the two lists afterwards, so a change to the
 * runs needs a rebuild to keep the words in step.
 */
#include "text/paragraph.h"

namespace {

constexpr char tab = 9;
constexpr char lineBreak = 10;
constexpr char paragraphEnd = 13;
constexpr char blank = 32;

std::unique_ptr<Word> specialWord(char c)
{
    auto word = std::make_unique<Word>();
    word->kind = c == tab ? Word::Tab : c == lineBreak ? Word::LineBreak : Word::ParagraphEnd;
    word->space = word->kind;
    word->count = 1;
    return word;
}

} // namespace

Paragraph::Paragraph(bool withDefault)
{
    if (!withDefault)
        return;
    auto run = std::make_unique<Titbit>();
    run->text = QByteArray(1, paragraphEnd);
    run->count = 1;
    m_titbits.append(std::move(run));
    m_words.append(specialWord(paragraphEnd));
}

QByteArray Paragraph::text() const
{
    QByteArray text;
    for (const Titbit *run : m_titbits)
        text += run->text;
    return text;
}

// A word is its non-blank characters and the blanks after them; blanks at the start, or after
// a special word, make a word of their own.
void Paragraph::rebuildWords()
{
    m_words.clear();
    auto word = std::make_unique<Word>();
    bool inBlanks = false;
    const auto finish = [&] {
        if (word->count > 0) {
            m_words.append(std::move(word));
            word = std::make_unique<Word>();
        }
        inBlanks = false;
    };
    // Run boundaries play no part, as the runs are joined first. "ab  c" followed by 13 gives
    // words of 4, 1 and 1 characters; "  a" gives 2 and 1, because the first non-blank after
    // blanks closes the word.
    for (const char c : text()) {
        if (c == tab || c == lineBreak || c == paragraphEnd) {
            finish();
            m_words.append(specialWord(c));
        } else if (c == blank) {
            ++word->count;
            inBlanks = true;
        } else {
            if (inBlanks)
                finish();
            ++word->count;
        }
    }
    finish();
}
