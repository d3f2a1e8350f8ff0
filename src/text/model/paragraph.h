#ifndef PARVANE_PARAGRAPH_H
#define PARVANE_PARAGRAPH_H

#include "text/model/fontattr.h"
#include "text/model/linkedlist.h"

#include <QByteArray>
#include <QRect>
#include <QStringView>

#include <algorithm>
#include <memory>

class CTTableManager;
class InlineBlock;
class ParagraphStyle;

// The characters with a meaning in the text.
namespace TextChar {
constexpr char tab = 9;
constexpr char lineBreak = 10;
constexpr char paragraphEnd = 13;
constexpr char blank = 32;

// Whether the text has a character that no text of a document holds: one beyond ISO 8859-1.
inline bool beyondLatin1(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xff; });
}
} // namespace TextChar

// One run of a paragraph: characters sharing their attributes, which it owns.
struct Titbit : CTListNode<Titbit>
{
    Titbit() = default;
    // The text, sizes and a copy of the attributes.
    Titbit(const Titbit &other);
    Titbit &operator=(const Titbit &) = delete;

    // The character attributes; null for an inline block's run.
    FontAttr *fontAttr() const;
    InlineBlock *inlineBlock() const;

    QByteArray text; // ISO 8859-1; a complete paragraph's last run ends with 13
    int width = 0; // sum of the character widths
    int count = 0; // number of characters
    std::unique_ptr<BaseAttr> attributes;
};

// One line-breaking piece of a paragraph: a word with its trailing blanks, or one special
// character, whose kind is then also kept in the space field.
struct Word : CTListNode<Word>
{
    enum Kind : int { Ordinary = 0, Tab = -1, LineBreak = -2, ParagraphEnd = -3, Inline = -4 };

    bool isSpecial() const { return kind < 0; }

    int kind = Ordinary;
    int space = 0; // width of the trailing blanks; the kind for special words
    int count = 0; // characters, blanks included
    int width = 0; // width without the trailing blanks
    int ascent = 0;
    int descent = 0;
};

// A paragraph holds its characters twice, cut into runs and into words; both lists cover the
// same characters in the same order.
class Paragraph : public CTListNode<Paragraph>
{
public:
    // With the flag the paragraph holds the one paragraph end of an empty text, measured.
    explicit Paragraph(bool withDefault);
    // Copies of the runs, words, style and drop cap; the table manager is shared.
    Paragraph(const Paragraph &other);
    Paragraph &operator=(const Paragraph &) = delete;
    ~Paragraph();

    CTLinkedList<Titbit> &titbits() { return m_titbits; }
    const CTLinkedList<Titbit> &titbits() const { return m_titbits; }
    CTLinkedList<Word> &words() { return m_words; }
    const CTLinkedList<Word> &words() const { return m_words; }

    ParagraphStyle *style() const { return m_style.get(); }
    void setStyle(const ParagraphStyle &style);
    CTTableManager *tableManager() const { return m_tableManager; }
    // The paragraph keeps the manager it anchors (its copies too).
    void setTableManager(CTTableManager *manager);

    // All run texts in order.
    QByteArray text() const;
    // The sum of the run counts.
    int length() const;
    // Makes the words anew from the run texts, unmeasured.
    void rebuildWords();

    // Drop cap sizes are held within this, made or read: a saved size reads back the same,
    // and the rectangle's corners cannot overflow.
    static constexpr int dropCapSizeLimit = 0x7fff;
    static int heldDropCapSize(long long size)
    {
        return int(std::clamp<long long>(size, -dropCapSizeLimit, dropCapSizeLimit));
    }

    quint32 tableId() const { return m_tableId; }
    void setTableId(quint32 id) { m_tableId = id; }
    QRect &dropCapRect() { return m_dropCapRect; }
    const QRect &dropCapRect() const { return m_dropCapRect; }
    QByteArray dropCapText() const { return m_dropCapText; }
    void setDropCapText(const QByteArray &text) { m_dropCapText = text; }
    FontAttr &dropCapFont() { return m_dropCapFont; }
    const FontAttr &dropCapFont() const { return m_dropCapFont; }
    int dropCapBottom() const { return m_dropCapBottom; }
    // The drop cap's size as its letter, font, line count and line spacing make it; the
    // rectangle's own size without a drop cap text.
    QSize measuredDropCapSize() const;
    // The size of the font whose capital letters stand that tall above the baseline: a drop
    // capital reaches from the top of its first line's capitals to its last line's baseline.
    static int capitalFontSize(FontAttr font, long long capitalHeight);
    // The drop cap as line layout placed it: its rectangle, or the smaller one the bottom shows
    // where the chain's last block had no room for all of it.
    QRect placedDropCap() const;
    void setDropCapBottom(int bottom) { m_dropCapBottom = bottom; }
    bool hasDropCap() const { return m_hasDropCap; }
    void setHasDropCap(bool on) { m_hasDropCap = on; }

    // A special word of kind -1, -2 or -3 for the character 9, 10 or 13.
    static std::unique_ptr<Word> specialWord(char c);

private:
    quint32 m_tableId = 0;
    CTLinkedList<Titbit> m_titbits;
    CTLinkedList<Word> m_words;
    std::unique_ptr<ParagraphStyle> m_style;
    CTTableManager *m_tableManager = nullptr;
    QRect m_dropCapRect {0, 0, 1, 1};
    QByteArray m_dropCapText;
    FontAttr m_dropCapFont;
    int m_dropCapBottom = 0;
    bool m_hasDropCap = false;
};

#endif
