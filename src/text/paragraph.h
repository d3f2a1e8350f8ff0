#ifndef PARVANE_PARAGRAPH_H
#define PARVANE_PARAGRAPH_H

#include "text/linkedlist.h"

#include <QByteArray>
#include <QRect>

// One run of a paragraph: characters sharing their formatting.
struct Titbit
{
    QByteArray text; // ISO 8859-1; a paragraph's last run ends with 13
    int width = 0; // sum of the character widths, 0 until measured
    int count = 0; // number of characters
    Titbit *prev = nullptr;
    Titbit *next = nullptr;
};

// One line-breaking piece of a paragraph: a word with its trailing blanks, or one special
// character, whose kind is then also kept in the space field.
struct Word
{
    enum Kind : qint16 { Ordinary = 0, Tab = -1, LineBreak = -2, ParagraphEnd = -3, Inline = -4 };

    qint16 kind = Ordinary;
    qint16 space = 0; // width of the trailing blanks; the kind for special words
    quint16 count = 0; // characters, blanks included
    quint16 width = 0; // width without the trailing blanks
    quint8 ascent = 0;
    quint8 descent = 0;
    Word *prev = nullptr;
    Word *next = nullptr;
};

// A paragraph holds its characters twice, cut into runs and into words; both lists cover the
// same characters in the same order.
class Paragraph
{
public:
    // With the flag the paragraph holds the one paragraph end of an empty text.
    explicit Paragraph(bool withDefault);
    Paragraph(const Paragraph &) = delete;
    Paragraph &operator=(const Paragraph &) = delete;

    CTLinkedList<Titbit> &titbits() { return m_titbits; }
    const CTLinkedList<Titbit> &titbits() const { return m_titbits; }
    CTLinkedList<Word> &words() { return m_words; }
    const CTLinkedList<Word> &words() const { return m_words; }

    // All run texts in order.
    QByteArray text() const;
    // Makes the words anew from the run texts, unmeasured.
    void rebuildWords();

    quint32 tableId() const { return m_tableId; }
    void setTableId(quint32 id) { m_tableId = id; }
    QRect &dropCapRect() { return m_dropCapRect; }
    const QRect &dropCapRect() const { return m_dropCapRect; }
    QByteArray dropCapText() const { return m_dropCapText; }
    void setDropCapText(const QByteArray &text) { m_dropCapText = text; }
    bool hasDropCap() const { return m_hasDropCap; }
    void setHasDropCap(bool on) { m_hasDropCap = on; }

    Paragraph *prev = nullptr;
    Paragraph *next = nullptr;

private:
    quint32 m_tableId = 0;
    CTLinkedList<Titbit> m_titbits;
    CTLinkedList<Word> m_words;
    QRect m_dropCapRect {0, 0, 1, 1};
    QByteArray m_dropCapText;
    bool m_hasDropCap = false;
};

#endif
