#ifndef PARVANE_TEXTPAINTER_H
#define PARVANE_TEXTPAINTER_H

#include <QList>
#include <QObject>

class CTTextBlock;
class QPainter;

// The painter of laid-out text shared by every text block. Until the text engine draws text,
// it keeps what it was asked to paint, in order.
class CTTextPainter : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        bool paint = false; // paintBlock, else setBlock
        CTTextBlock *block = nullptr;
        int wrapState = 0;
        int arg = 0;
    };

    static CTTextPainter *instance();

    // Points the painter at the block's flow state, lines and paragraphs.
    void setBlock(CTTextBlock *block, int wrapState);
    // Draws the block's lines in block coordinates; nothing for a block no text reaches (-2).
    void paintBlock(QPainter *painter, CTTextBlock *block, int wrapState, int arg);

    CTTextBlock *block() const { return m_block; }
    const QList<Call> &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    template<typename T>
    friend T *runInstance();
    explicit CTTextPainter(QObject *parent);

    CTTextBlock *m_block = nullptr;
    QList<Call> m_calls;
};

#endif
