#ifndef PARVANE_TEXTPOSITION_H
#define PARVANE_TEXTPOSITION_H

#include "text/model/linkedlist.h"

#include <QList>
#include <QRect>

class CTTextBlock;
class CTTextLine;
class Paragraph;
struct Titbit;
struct Word;

// One character of a chain's text: the character before which the caret stands, or one end
// of a selection. It holds the character's place in the model (paragraph, run and word with
// the offsets inside them) and in the layout (block, line, and the x in run, word and line),
// keeping the run view and the word view in step. Its pointers go stale when the text is
// edited; its indexes survive and rebuild them.
class CTTextPosition
{
public:
    CTTextPosition() = default;

    void clear();

    // Same records, same characters in run and word, same drop-cap stop.
    bool operator==(const CTTextPosition &other) const;
    bool operator!=(const CTTextPosition &other) const { return !(*this == other); }
    // Text order; on the same character the drop-cap stop comes first.
    bool operator<(const CTTextPosition &other) const;

    // From the pointers; 0, doing nothing, without a paragraph list or paragraph.
    int updateIndexes();
    // From the block and the three indexes; an index past the end takes the last element.
    void updatePointers();

    void next();
    void prev();
    void stepForward(int n);
    void stepBack(int n);
    // n characters, whole paragraphs at a time; drop-cap stops are passed without counting.
    void forward(int n);
    void backward(int n);
    bool nextWord();
    bool nextParagraph();

    QRect toParagraphStart();
    void toParagraphOffset(int n);
    int paragraphOffset() const;
    int paragraphLength(bool withDropCap) const;
    bool isAtParagraphStart() const;
    bool isAtTextStart() const;
    bool isAtTextEnd() const;
    void toTextStart();
    void toTextEnd();
    // Characters before the position in the whole text; drop-cap stops do not count.
    int textOffset() const;
    // The exact inverse of textOffset.
    void setTextOffset(int n);

    void toBlockStart();
    void toBlockOffset(int n);
    void toBlockEnd();
    void toLastLine();
    // Block, line and the offsets and x in them; false when no laid-out block holds the
    // position.
    bool locate();
    int blockStartToParagraph() const;

    QList<CTTextLine> *lines = nullptr;
    CTLinkedList<Titbit> *runList = nullptr;
    CTLinkedList<Word> *wordList = nullptr;
    CTLinkedList<Paragraph> *paragraphList = nullptr;
    CTTextBlock *block = nullptr;
    Paragraph *paragraph = nullptr;
    int paragraphIndex = 0;
    Titbit *run = nullptr;
    int runIndex = 0;
    Word *word = nullptr;
    int wordIndex = 0;
    CTTextLine *line = nullptr;
    int lineIndex = 0;
    int offsetInBlock = 0;
    int charInRun = 0;
    int charInLine = 0;
    int charInWord = 0;
    int xInRun = 0;
    int xInLine = 0;
    int xInWord = 0;
    bool beforeDropCap = false;

private:
    bool hasDropCap() const;
    // Characters before the position in its paragraph, the stop not counted.
    int charsBefore() const;
    // To the paragraph (index given) and its character k; both views and their x.
    void enterParagraph(Paragraph *p, int index);
    void place(int k);
    int blockStartToParagraph(CTTextBlock *b) const;
};

#endif
