#ifndef PARVANE_PAGE_H
#define PARVANE_PAGE_H

#include "document/docobject.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>

class CTBlock;
class CTDocument;
class CTGShape;
class CTOpen;
class CTSection;
class CTTextBlock;
class QPainter;

// One page: four margins and its top-level blocks in painting order (the last lies on top). The
// list starts with the fixed blocks: the default text block, then the header and the footer
// when the page has them. Margins are in document units.
class CTPage : public CTDocObject
{
    Q_OBJECT
public:
    // Takes its margins from the first page of its section, else of the document's first
    // section. The page is not yet in the section's list.
    explicit CTPage(CTSection *section);
    ~CTPage() override;

    // Block numbers count from 1, indices from 0.
    bool insertBlock(CTBlock *block, bool noUndo);
    bool insertBlockAt(CTBlock *block, int index);
    CTBlock *takeBlock(CTBlock *block);
    CTBlock *takeBlock(uint number);
    bool removeBlock(CTBlock *block, bool newFrame);
    bool removeBlock(uint number, bool newFrame);
    void removeAllBlocks();
    CTTextBlock *createTextBlock(std::unique_ptr<CTGShape> outline);
    // Null while no object block maker is installed.
    CTBlock *createObjectBlock(std::unique_ptr<CTGShape> outline);
    CTBlock *block(uint number) const;
    int blockIndex(const CTBlock *block) const;
    bool contains(const CTBlock *block) const;
    const QList<CTBlock *> &blocks() const { return m_blocks; }
    int blockCount() const { return int(m_blocks.size()); }
    bool isEmpty() const { return m_blocks.isEmpty(); }
    // The blocks that stick out of the page, drawn beside it with what they carry: the page's
    // own ones and carried ones whose carrier lies inside, in painting order.
    QList<CTBlock *> desktopBlocks() const;

    CTBlock *defaultBlock() const;
    CTBlock *headerBlock() const;
    CTBlock *footerBlock() const;
    int fixedBlockCount() const;
    CTBlock *nextBlock(CTBlock *block) const;
    void createDefaultBlock();
    CTTextBlock *createHeader();
    CTTextBlock *createFooter();
    void linkDefaultBlock();
    void fitDefaultBlock();
    // Puts the blocks that stick out of the page onto the desktop and takes those that no longer
    // do off it, after the page's size changed.
    void updateDesktopStates();
    void mirrorMargins();
    // An even page of a double-sided section: a left-hand page, whose inside margin is its
    // right one.
    bool hasMirroredMargins() const;

    // Each value -1 keeps the margin; true when anything changed.
    bool setMargins(int top, int bottom, int left, int right);
    void setTopMargin(int margin) { setMargins(margin, -1, -1, -1); }
    void setBottomMargin(int margin) { setMargins(-1, margin, -1, -1); }
    void setLeftMargin(int margin) { setMargins(-1, -1, margin, -1); }
    void setRightMargin(int margin) { setMargins(-1, -1, -1, margin); }
    int topMargin() const { return m_top; }
    int bottomMargin() const { return m_bottom; }
    int leftMargin() const { return m_left; }
    int rightMargin() const { return m_right; }

    // In page coordinates.
    QRect contentRect() const;
    // In document coordinates.
    QRect rect() const;
    // The page and whatever its blocks hold beyond its edges (a wide table's columns), in
    // document coordinates: where painting the page draws. Blocks lying beside the page are the
    // view's to paint.
    QRect paintedRect() const;
    // A block of the page got child blocks, which may reach out of the page. Never cleared:
    // until then paintedRect need not look at the blocks.
    void noteChildBlocks() { m_holdsChildBlocks = true; }
    // Renewed whenever the blocks the page holds change: one added to or taken from its list, a
    // child block added, taken or moved under one of them, an outline replaced. Every page draws
    // from one count, so no two states of any pages share a value and a reader that noted one can
    // tell whether it still holds.
    quint64 blocksVersion() const { return m_blocksVersion; }
    void noteBlocksChanged() { m_blocksVersion = nextBlocksVersion(); }
    int width() const;
    int height() const;
    int pageFormat() const;
    int orientation() const;
    CTSection *section() const;
    void setSection(CTSection *section);
    CTDocument *document() const;
    void setPosition(int x, int y) { m_position = QPoint(x, y); }
    QPoint position() const { return m_position; }
    void setPageNumber(int number);
    int pageNumber() const { return m_pageNumber; }
    int documentIndex() const;

    // A point in document coordinates.
    CTBlock *blockAt(int x, int y) const;
    void blocksInRect(const QRect &rect, QList<CTBlock *> *blocks) const;
    // The page through a painter whose window is the page: its frame, the grid and its blocks.
    void paint(const QRect &rect, QPainter *painter);
    // The page's blocks in list order, then those sticking out of it with what they carry, then
    // the parts of other pages' blocks that lie over its sheet: what its printed sheet shows, and
    // its part of the screen. Where its own blocks reach past the page the caller's clip decides:
    // the sheet's edge, or on screen whatever no other page covers.
    void drawBlocks(const QRect &rect, QPainter *painter);

    void writeXml(CTXmlWriter &writer, bool flag) override;
    void readXml(CTOpen *reader);

private:
    static quint64 nextBlocksVersion();
    void noteChildrenOf(CTBlock *block);
    void reportOnDesktop(CTBlock *block);
    // Links a fixed block into the chain of its kind: before the block of the next page, or,
    // on the last page, at the end of the anchor page's chain.
    void linkIntoChain(CTTextBlock *block, CTBlock *(CTPage::*blockOf)() const,
                       CTPage *lastPageAnchor);

    int m_top = 0;
    int m_bottom = 0;
    int m_left = 0;
    int m_right = 0;
    // A QPointer: a page held by an undo record may outlive a section that another record freed.
    QPointer<CTSection> m_section;
    QList<CTBlock *> m_blocks; // owned
    QPoint m_position;
    int m_pageNumber = 0;
    bool m_holdsChildBlocks = false;
    quint64 m_blocksVersion = nextBlocksVersion();
};

#endif
