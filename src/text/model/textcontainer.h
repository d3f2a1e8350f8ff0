#ifndef PARVANE_TEXTCONTAINER_H
#define PARVANE_TEXTCONTAINER_H

#include "text/model/linkedlist.h"
#include "text/model/paragraph.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>

class CTOpen;
class CTTextBlock;
class CTTextPosition;
class CTXmlWriter;

// The text of a chain of linked text blocks, shared by every block of the chain. It knows the
// chain's first and last block (not owned) and owns its paragraphs. A container without blocks
// carries text between operations; whoever holds it destroys it.
class CTTextContainer
{
public:
    // First and last block are the block; with the flag one default paragraph.
    CTTextContainer(CTTextBlock *block, bool withDefault);
    // Both blocks, no paragraph.
    CTTextContainer(CTTextBlock *firstBlock, CTTextBlock *lastBlock);
    CTTextContainer(const CTTextContainer &) = delete;
    CTTextContainer &operator=(const CTTextContainer &) = delete;
    ~CTTextContainer();

    CTTextBlock *firstBlock() const { return m_firstBlock; }
    void setFirstBlock(CTTextBlock *block) { m_firstBlock = block; }
    CTTextBlock *lastBlock() const { return m_lastBlock; }
    void setLastBlock(CTTextBlock *block) { m_lastBlock = block; }

    CTLinkedList<Paragraph> &paragraphs() { return m_paragraphs; }
    const CTLinkedList<Paragraph> &paragraphs() const { return m_paragraphs; }

    // 0 for the first block of the chain, -1 for a block outside it.
    int blockIndex(const CTTextBlock *block) const;
    // The blocks of the chain whose layout is pending (wrap state 0 or more), as the blocks
    // count them: a layout looking for waiting blocks is done once there are none.
    int waitingBlocks() const { return m_waitingBlocks; }
    // The block in which the paragraph lies, or begins with atStart; the first block when none
    // qualifies. The search starts from the block given as near, when it is one of the chain.
    CTTextBlock *blockOfParagraph(const Paragraph *paragraph, bool atStart,
                                  CTTextBlock *near = nullptr) const;
    // Characters before which the laid-out text ends: those the chain's blocks hold. Less than
    // length() when the text runs on past the chain's last block, where it is not laid out; -1
    // while that is not known: no block laid out yet, or the last one waiting for layout.
    int laidOutLength() const;
    // Every character of the text, paragraph ends included.
    int length() const;
    bool overflows() const;
    // The character at that offset lies past the chain's last block, where it is not laid out.
    bool isPastLayout(int textOffset) const;
    // The blocks of the chain that grow with their text, as the layout met them: it notes each
    // when it lays it out. Blocks that left the chain or stopped growing since may be among them.
    void noteGrowingBlock(CTTextBlock *block);
    const QList<QPointer<CTTextBlock>> &growingBlocks() const { return m_growingBlocks; }
    // The blocks after the block leave the chain and share a new container.
    void splitAfter(CTTextBlock *block);
    // Links the other chain after this one; the other container goes with its last block.
    void join(CTTextContainer *other);

    // Moves the text from start to end out into a new container. The positions lie on run and
    // word boundaries; the range must not take the last paragraph end.
    std::unique_ptr<CTTextContainer> takeRange(const CTTextPosition &start,
                                               const CTTextPosition &end);
    // A container without blocks holding copies of all paragraphs.
    std::unique_ptr<CTTextContainer> copy() const;
    // Splices the container's paragraphs in at the position, which lies on a run and word
    // boundary; answers the position after the inserted text, its indexes to be refreshed. The
    // container keeps its first paragraph, emptied.
    CTTextPosition insertContainer(const CTTextPosition &at, CTTextContainer *container);

    // Every run text in order, paragraph ends (13) included.
    QString plainText() const;
    // Paragraphs cut after each 13; a text ending in 13 leaves an empty paragraph after it.
    // Characters beyond ISO 8859-1 become "?".
    void appendPlainText(const QString &text, const FontAttr &attributes = FontAttr());

    // Run widths and word widths, spaces, ascents and descents from the fonts; true when the
    // last word got a width or a space.
    static bool measureParagraph(Paragraph *paragraph);
    bool measureAll();
    // Joins neighbouring runs with equal attributes; never an inline block's run.
    static void mergeRuns(Paragraph *paragraph);
    void mergeAllRuns();
    // The masked values to every run; a mask of 0 changes nothing.
    void applyFontAttr(const FontAttr &attributes, quint16 mask);
    // The style and drop caps masks of the values in which the paragraphs differ: all of them
    // with whole, else those from a's to b's.
    std::pair<qint32, qint32> paragraphStyleMask(const CTTextPosition &a, const CTTextPosition &b,
                                                 bool whole) const;
    void clear();

    // "TextContainer" with one "Paragraph" per paragraph.
    void writeXml(CTXmlWriter *writer, bool flag) const;
    // Appends a paragraph for every element child of the current "TextContainer" element. With
    // takeIds the table parts and cells take the identifiers stored; a paste keeps the fresh ones.
    void readXml(CTOpen *reader, bool takeIds);

    // Cuts each run's text to its count; a count beyond the text becomes the text's length.
    static void trimRunTexts(Paragraph *paragraph);

    static void writeParagraph(CTXmlWriter *writer, const Paragraph *paragraph);
    static void writeTitbit(CTXmlWriter *writer, const Titbit *run);
    static void writeWord(CTXmlWriter *writer, const Word *word);
    void readParagraph(CTOpen *reader, Paragraph *paragraph, bool takeIds);
    static void readTitbit(CTOpen *reader, Titbit *run);
    static void readWord(CTOpen *reader, Word *word);

private:
    friend class CTTextBlock;

    CTTextBlock *m_firstBlock;
    CTTextBlock *m_lastBlock;
    CTLinkedList<Paragraph> m_paragraphs;
    int m_waitingBlocks = 0;
    QList<QPointer<CTTextBlock>> m_growingBlocks;
};

#endif
