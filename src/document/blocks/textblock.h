#ifndef PARVANE_TEXTBLOCK_H
#define PARVANE_TEXTBLOCK_H

#include "document/blocks/block.h"
#include "text/model/textflowstate.h"
#include "text/model/textline.h"

#include <QList>

#include <memory>

class CTTextContainer;
class Paragraph;
template<typename T>
class CTLinkedList;

// A block carrying text. Linked text blocks form a chain that shares one text container: the
// layout fills the first block, continues in the next, and so on. A text block may also hold
// child blocks, drawn above it and transformed with it.
class CTTextBlock : public CTBlock
{
    Q_OBJECT
public:
    // A sample block with a container of its own, without page or outline.
    explicit CTTextBlock(int flags);
    // Without a container: a reader or a paste gives it one.
    CTTextBlock(CTPage *page, int flags);
    // A child without a container; it appends itself to the parent's children.
    CTTextBlock(CTTextBlock *parent, int flags);
    // With an outline and a container of its own.
    CTTextBlock(std::unique_ptr<CTGShape> outline, CTPage *page, int flags);
    // With a container of its own, appended to the parent's children (cells and tables).
    CTTextBlock(std::unique_ptr<CTGShape> outline, CTTextBlock *parent, int flags);
    ~CTTextBlock() override;

    // Chain and text.
    CTTextContainer *textContainer() const { return m_container.get(); }
    // Whether the block shows the overflow mark: text runs on past the chain's last block, or a
    // table reaches out past its right edge; what does not fit is not drawn.
    bool cutsOffContents() const;
    const std::shared_ptr<CTTextContainer> &sharedContainer() const { return m_container; }
    // With null a new container with one default paragraph, of which this block is first and
    // last block.
    void setTextContainer(std::shared_ptr<CTTextContainer> container);
    void resetFlowState();
    CTTextFlowState &flowState() { return m_flowState; }
    const CTTextFlowState &flowState() const { return m_flowState; }
    int wrapState() const { return m_wrapState; }
    int textHeight() const { return m_textHeight; }
    // The number of characters laid out in the block; positions read it from the flow state.
    void setTextHeight(int height)
    {
        m_textHeight = height;
        m_flowState.charCount = height;
    }
    CTLinkedList<Paragraph> *paragraphs() const;
    QList<CTTextLine> &lines() { return m_lines; }
    int textBottom() const;
    // How far the text reaches as last laid out: past its last line by the line's spacing and the
    // paragraph's bottom margin. A block that grows with its text grows to its last line, but
    // its layout shrinks it no lower than this.
    int spaceTakenByText() const { return std::max(m_laidOutEnd, textBottom()); }
    void setLaidOutEnd(int y) { m_laidOutEnd = y; }
    void rewrap(int arg, int mode);
    // Returns the previous state.
    virtual int setWrapState(int state, int mode);

    CTTextBlock *nextLinked(bool skipEmpty) const;
    CTTextBlock *prevLinked(bool skipEmpty) const;
    unsigned int prevId() const { return m_prevId; }
    unsigned int nextId() const { return m_nextId; }
    bool linkAfter() const { return m_linkAfter; }
    bool isAttached() const { return m_attached; }

    bool canLinkTo(CTBlock *target) const;
    void linkTo(CTTextBlock *target);
    void insertAfter(CTTextBlock *other);
    void insertBefore(CTTextBlock *other, bool layout);
    void appendToChain(CTTextBlock *other, bool layout);
    void unlink(bool dropLone);
    void detach(bool layout);
    void resolveNextLink();
    // Ends the chain after this block: the blocks after it form a chain of their own, sharing a
    // new container with a default paragraph.
    void splitChainAfter();
    // Links the chain that begins with head after the last block of this chain; its blocks take
    // this chain's container.
    void joinChain(CTTextBlock *head);

    // Inner margins: left, right and two values nothing reads yet.
    int margin(int i) const { return i >= 0 && i < 4 ? m_margins[i] : 0; }
    void setMargin(int i, int value);
    int columns() const { return m_columns; }
    void setColumns(int columns) { m_columns = columns; }
    int columnGap() const { return m_columnGap; }
    void setColumnGap(int gap) { m_columnGap = gap; }

    // Children, in painting order; the block owns them.
    const QList<CTBlock *> &children() const { return m_children; }
    void addChild(CTBlock *child);
    void insertChild(int index, CTBlock *child);
    void takeChild(CTBlock *child, bool reportDesktop);
    void removeChild(CTBlock *child, bool newFrame, bool record);
    int childIndex(const CTBlock *child) const;
    // Moves a child inside the list, as QList::move does; no notice.
    void moveChild(int from, int to);

    // Fills the context menu without showing it; insertMenuItems shows it.
    void fillContextMenu(QMenu *menu);

    // CTBlock.
    void writeXml(CTXmlWriter &writer, bool flag) override;
    void drawContents(QPainter *painter, const QRect &rect) override;
    void drawChildren(QPainter *painter) override;
    void drawChildren(QPainter *painter, const QRect &clip) override;
    void relayout() override;
    CTBlock *blockAt(int x, int y) override;
    void blocksInRect(const QRect &rect, QList<CTBlock *> *blocks) override;
    bool isTextBlock() const override;
    bool canResize() const override;
    bool canRotate() const override;
    bool canSkew() const override;
    bool setSize(int w, int h) override;
    bool resizeBy(int dw, int dh) override;
    // The children keep their place on the page.
    bool restoreOutline(const CTAutoShape &state) override;
    void invalidate(bool relayout) override;
    QRect repaintArea() const override;
    void insertMenuItems(const QPoint &screenPoint, QMenu *menu) override;
    void activate() override;
    void deactivate() override;
    void keyPress(QKeyEvent *event) override;
    void keyRelease(QKeyEvent *event) override;
    void mouseMove(QMouseEvent *event, int x, int y) override;
    void mousePress(QMouseEvent *event, int x, int y) override;
    void mouseRelease(QMouseEvent *event, int x, int y) override;
    void mouseDoubleClick(QMouseEvent *event, int x, int y) override;
    void copyToClipboard(QString &kind) override;
    void pasteFromText(const QString &payload) override;
    void readXml(CTOpen *reader, bool takeId) override;

    // The clipboard payload of element lines: each as its length, "$" and the line.
    static QString packLines(const QStringList &lines);
    // The lines back; stops at the first length that is not a decimal number or does not fit.
    // complete tells whether the whole payload was read.
    static QStringList unpackLines(const QString &payload, bool *complete = nullptr);

public slots:
    void moveBy(int dx, int dy) override;
    void resize(CTPrlgramm frame, double sx, double sy) override;
    void skew(CTPrlgramm frame, double sx, double sy) override;
    void rotate(QPoint center, double angle) override;
    virtual void slotAttach();
    virtual void slotLinkAfter();
    virtual void slotLinkBefore();
    virtual void slotUnlink();

signals:
    void resized(int w, int h);

private:
    struct PasteContext;

    void initContainer(bool own, CTTextBlock *parent);
    // Takes the block out of its chain without laying anything out; returns the former
    // neighbours.
    std::pair<CTTextBlock *, CTTextBlock *> takeOutOfChain();
    // Puts other between prev and next (either may be null) in this block's container.
    void splice(CTTextBlock *other, CTTextBlock *prev, CTTextBlock *next);
    void readChild(CTOpen *reader, const QString &name);
    // Runs a transform of the outline and carries the children along.
    template<typename Transform>
    void transformWithChildren(Transform transform);
    // After a paste: fresh links inside the pasted tree, and its chains resolved.
    void relinkPasted(PasteContext &context);

    QList<CTBlock *> m_children;
    int m_margins[4] = {0, 0, 0, 0};
    int m_columns = 1;
    int m_columnGap = 20;
    // The two below change only through these, which keep the chain's count of waiting blocks.
    void assignWrapState(int state);
    void assignContainer(std::shared_ptr<CTTextContainer> container);

    std::shared_ptr<CTTextContainer> m_container; // shared by the blocks of a chain
    CTTextFlowState m_flowState;
    int m_textHeight = 0;
    QList<CTTextLine> m_lines;
    int m_laidOutEnd = 0;
    int m_wrapState = -2;
    CTTextBlock *m_prev = nullptr;
    CTTextBlock *m_next = nullptr;
    unsigned int m_prevId = 0; // "PrevID" as read; kept, never used to link
    unsigned int m_nextId = 0; // "NextID" as read, followed by resolveNextLink()
    bool m_attached = false;
    bool m_linkAfter = true;

    static PasteContext *s_paste;
};

#endif
