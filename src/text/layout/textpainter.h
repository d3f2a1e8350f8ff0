#ifndef PARVANE_TEXTPAINTER_H
#define PARVANE_TEXTPAINTER_H

#include <QByteArray>
#include <QList>
#include <QObject>

class CTTextBlock;
class CTTextLine;
class Paragraph;
class QPainter;
struct CTTextFlowState;
struct Titbit;
template<typename T>
class CTLinkedList;

// The painter of laid-out text shared by every text block: the runs of each line with their
// fonts, colours and backgrounds, justified blanks, tab leaders, drop capitals and, when shown,
// the formatting marks. Glyphs are placed by the widths the layout used.
class CTTextPainter : public QObject
{
    Q_OBJECT
public:
    static CTTextPainter *instance();

    // Points the painter at the block's flow state, lines and paragraphs.
    void setBlock(CTTextBlock *block, int wrapState);
    // Draws the lines of the block in block coordinates; nothing for a block no text reaches
    // (-2) or one without lines.
    void paintBlock(QPainter *painter, CTTextBlock *block, int wrapState, int arg);

    CTTextBlock *block() const { return m_block; }
    // Tab arrows, line break and paragraph end symbols are not drawn while marks are hidden.
    bool hideMarks() const { return m_hideMarks; }
    void setHideMarks(bool hide) { m_hideMarks = hide; }

private:
    template<typename T>
    friend T *runInstance();
    explicit CTTextPainter(QObject *parent);

    struct LineState;

    void setRunFont(QPainter *painter, const Titbit *run);
    // The paragraph's lines begin with the line of that index.
    void drawDropCap(QPainter *painter, const Paragraph *paragraph, qsizetype firstLine);
    void drawChunk(QPainter *painter, const CTTextLine &line, const Titbit *run, int from,
                   int count, int width, LineState &state);
    void drawChunkBackground(QPainter *painter, const CTTextLine &line, const Titbit *run,
                             int width, const LineState &state);
    void drawTabLeader(QPainter *painter, const CTTextLine &line, const Paragraph *paragraph);
    void drawTabArrow(QPainter *painter, int x, int gap, int y);
    void drawMark(QPainter *painter, char c, int x, int y);
    bool showsMarks() const;

    CTTextBlock *m_block = nullptr;
    const CTTextFlowState *m_flow = nullptr;
    CTLinkedList<Paragraph> *m_paragraphs = nullptr;
    QList<CTTextLine> *m_lines = nullptr;
    bool m_hideMarks = true;
    int m_baselineShift = 0;
    QByteArray m_capitals; // upper-case copy of the current run's text
    bool m_useCapitals = false;
};

#endif
