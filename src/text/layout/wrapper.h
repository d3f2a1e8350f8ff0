#ifndef PARVANE_WRAPPER_H
#define PARVANE_WRAPPER_H

#include "document/layouthost.h"
#include "text/model/textline.h"
#include "text/model/textposition.h"

#include <QList>
#include <QPointer>

class CTShapeOutline;
class CTTextBlock;
class Paragraph;
class ParagraphStyle;

// The line-layout engine shared by every text block; made, it is the current layout host. It
// fills each block of a chain with lines inside the block's outline, starting where the block's
// share of the text begins, and hands the place where the text continues to the next block.
class CTWrapper : public LayoutHost
{
    Q_OBJECT
public:
    ~CTWrapper() override;

    static CTWrapper *instance();

    // Modes: 0 from the laid-out block before this one, 1 this block alone (with the argument),
    // 2 the whole chain, 3 from this block on, 4 from the block before up to this one.
    void wrap(CTTextBlock *block, int arg, int mode) override;
    void wrapWhenFree(CTTextBlock *block, int arg, int mode) override;
    // Lays out one block and updates the next; true when the text ended in this block.
    bool wrapBlock(CTTextBlock *block, int arg);
    // The room the paragraph's line spacing leaves below a line of this height.
    static int lineSpaceExtra(const ParagraphStyle &style, int height);

private:
    template<typename T>
    friend T *runInstance();
    explicit CTWrapper(QObject *parent);

    // The six numbers a line grows by, word by word.
    struct Metrics
    {
        int blankSum = 0;
        int width = 0;
        int lastBlank = 0;
        int tabGap = 0;
        int descent = 0;
        int ascent = 0;
    };
    // The free span of the current line.
    struct Span
    {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
        int width() const { return right - left + 1; }
        int height() const { return bottom - top + 1; }
    };

    // Lays out from the first block whose state passes the test, stopping when one answers
    // true; true when one did.
    template<typename Test>
    bool wrapFrom(CTTextBlock *from, CTTextBlock *last, Test test);
    void wrapWaitingFrom(CTTextBlock *from);
    bool layoutBlock(CTTextBlock *block);
    bool layoutParagraphLines(Paragraph *paragraph);
    // The row bands of the paragraph's table from the block's starting band; false when one
    // did not fit.
    bool placeTableRows(Paragraph *paragraph);
    // The tables of the paragraphs from `from` on, which the chain's last block has no room
    // for: below its bottom.
    void placeTablesPastTheEnd(Paragraph *from);
    bool computeIndent(Paragraph *paragraph);
    // The tallest drop cap, scaled with its letter, that the outline has room for at y with
    // `beside` more beside it, and its span; 0 when not even the first line's height fits.
    int smallerDropCapHeight(const Paragraph *paragraph, qint64 beside, Span *span);
    void addWord();
    bool fitLine();
    bool askSpan(int top, int height, int minWidth, Span *span);
    bool tallerWord();
    bool splitWord();
    void closeTabPiece();
    void emitLine();
    void setupKeepLines(Paragraph *paragraph);
    void takeBackKeptLines();
    void autoSizeLine(int height, int width);
    void widenBlock();
    void fitBlockToText();
    void updateNextBlock(CTTextBlock *block, bool ended);
    void moveToNextWord();
    void setY(long long y);

    // The layout cursor and the position where the current line began.
    CTTextPosition m_cursor;
    CTTextPosition m_lineStart;

    CTTextBlock *m_block = nullptr;
    CTShapeOutline *m_outline = nullptr;
    int m_y = 1;
    Span m_span;
    Metrics m_pending;
    Metrics m_committed;
    int m_tabDistance = 0;
    int m_tabState = 5; // 0 left, 1 right, 2 centred, 5 no tab open
    int m_centreSum = 0;
    int m_indent = 0;
    int m_lineSpaceExtra = 0;
    double m_alignFactor = 0;
    int m_chars = 0; // characters laid out in the block so far
    int m_lineStartChars = 0;
    int m_pieceFirstChar = 0;
    int m_pieceX = 0;
    QList<CTTextLine> m_pieces;
    int m_keepMode = 0; // 0 off, 1 all lines, 2 a range of lines
    int m_firstKept = 0;
    int m_lastKept = 0;
    int m_paragraphLines = 0;
    CTTextPosition m_keepPoint;
    int m_keepLineIndex = 0;
    int m_tableRow = 0;
    bool m_endedByBreak = false;
    bool m_wordSplit = false;
    bool m_running = false;
    // Layouts asked for while one ran.
    struct Deferred
    {
        QPointer<CTTextBlock> block;
        int arg = 0;
        int mode = 0;
    };
    QList<Deferred> m_deferred;
};

#endif
