#ifndef PARVANE_TEXTCONTAINER_H
#define PARVANE_TEXTCONTAINER_H

#include "text/linkedlist.h"
#include "text/paragraph.h"

#include <QString>

class CTOpen;
class CTTextBlock;
class CTXmlWriter;

// The text of a chain of linked text blocks, shared by every block of the chain. It knows the
// chain's first and last block (not owned) and owns its paragraphs.
class CTTextContainer
{
public:
    // First and last block are the block; with the flag one default paragraph.
    CTTextContainer(CTTextBlock *block, bool withDefault);
    CTTextContainer(const CTTextContainer &) = delete;
    CTTextContainer &operator=(const CTTextContainer &) = delete;
    ~CTTextContainer();

    CTTextBlock *firstBlock() const { return m_firstBlock; }
    void setFirstBlock(CTTextBlock *block) { m_firstBlock = block; }
    CTTextBlock *lastBlock() const { return m_lastBlock; }
    void setLastBlock(CTTextBlock *block) { m_lastBlock = block; }

    CTLinkedList<Paragraph> &paragraphs() { return m_paragraphs; }
    const CTLinkedList<Paragraph> &paragraphs() const { return m_paragraphs; }

    // Every run text in order, paragraph ends (13) included.
    QString plainText() const;
    // Paragraphs cut after each 13; a text ending in 13 leaves an empty paragraph after it.
    // Characters beyond ISO 8859-1 become "?".
    void appendPlainText(const QString &text);

    // "TextContainer" with one "Paragraph" per paragraph.
    void writeXml(CTXmlWriter *writer, bool flag) const;
    // Appends a paragraph for every element child of the current "TextContainer" element.
    void readXml(CTOpen *reader, bool flag);

    // Cuts each run's text to its count; a count beyond the text becomes the text's length.
    static void trimRunTexts(Paragraph *paragraph);

private:
    static void writeParagraph(CTXmlWriter *writer, const Paragraph *paragraph);
    static void writeTitbit(CTXmlWriter *writer, const Titbit *run);
    static void writeWord(CTXmlWriter *writer, const Word *word);
    static void readParagraph(CTOpen *reader, Paragraph *paragraph);
    static void readTitbit(CTOpen *reader, Titbit *run);
    static void readWord(CTOpen *reader, Word *word);

    CTTextBlock *m_firstBlock;
    CTTextBlock *m_lastBlock;
    CTLinkedList<Paragraph> m_paragraphs;
};

#endif
