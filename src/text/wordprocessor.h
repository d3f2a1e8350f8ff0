#ifndef PARVANE_WORDPROCESSOR_H
#define PARVANE_WORDPROCESSOR_H

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class CTTextBlock;
class QKeyEvent;
class QMouseEvent;
class QPainter;

// The text-editing tool of a document; the newest one is the current word processor. Until the
// text engine edits text, it keeps the block it entered and the calls it received, in order.
class CTWordProcessor : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        QString name; // the operation called
        CTTextBlock *block = nullptr;
        QPoint point; // activateBlock's point, or the event position
        QRect rect; // drawSelection's rectangle
        bool flag = false;
        int key = 0; // blockKeyPress's key code
    };

    CTWordProcessor();
    ~CTWordProcessor() override;

    static CTWordProcessor *current();

    // Enters the block for editing and shows the caret.
    void activateBlock(CTTextBlock *block, QPoint point, bool relayout);
    // Leaves editing, erasing a shown selection and stopping the caret.
    void deactivateBlock(bool erase);
    void updateCaret(bool show);
    void blockKeyPress(QKeyEvent *event, CTTextBlock *block);
    void blockMousePress(QMouseEvent *event, int x, int y, CTTextBlock *block);
    void blockMouseMove(QMouseEvent *event, int x, int y, CTTextBlock *block);
    void blockMouseDoubleClick(QMouseEvent *event, int x, int y, CTTextBlock *block);
    // Paints the part of the selection in the block, clipped to the rectangle (block units).
    void drawSelection(CTTextBlock *block, QPainter *painter, const QRect &rect);
    // Hides (true) or shows the formatting symbols of the text.
    void setHideStatus(bool hide);

    // The Edit commands. No text is selected yet, so there is nothing to cut or copy: they
    // return no text and add no clipboard entry.
    bool hasSelection() const { return false; }
    QString cut();
    QString copy();
    void cutSelection();
    // The packed lines of a "Text" entry, and plain text from the system clipboard.
    void paste(const QString &packedText);
    void pastePlainText(const QString &text);
    void selectAll();

    // The block being edited, null when none.
    CTTextBlock *activeBlock() const { return m_activeBlock; }
    const QList<Call> &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

signals:
    // A run of text layout has ended.
    void endWrape();
    // The caret moved: its block and its top and bottom points relative to the block. The view
    // sets visible to whether the caret is not covered by another block; direct connections only.
    void CarretePosChanged(CTTextBlock *block, QPoint top, QPoint bottom, bool &visible);

private:
    void record(const Call &call) { m_calls.append(call); }

    CTTextBlock *m_activeBlock = nullptr;
    QList<Call> m_calls;
};

#endif
