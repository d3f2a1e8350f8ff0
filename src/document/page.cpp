/*
 * Holds the blocks and margins of one page, and paints, stores and reads them. The page deletes
 * the blocks still in its list when it goes, and the order of that list carries meaning: the
 * default block comes first, header and footer have fixed places after it, and later blocks are
 * painted over earlier ones. Size and document come from the section, so a page without one
 * measures 0 by 0 and has no document to tell of changes. Block numbers count from 1, with 0 for
 * none.
 */
#include "document/page.h"

#include "document/blocks/blockundo.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/blocks/textblockundo.h"
#include "document/document.h"
#include "document/docundo.h"
#include "document/fills/fillxml.h"
#include "document/numberedlist.h"
#include "document/paintcontext.h"
#include "document/section.h"
#include "document/texteditinghost.h"
#include "document/viewhost.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/geometryhelpers.h"
#include "geometry/rectshape.h"

#include <QPainter>

#include <atomic>

namespace {

// The cast is valid only after isTextBlock has answered; null comes back for a null block and for
// any other kind.
CTTextBlock *asTextBlock(CTBlock *block)
{
    return block && block->isTextBlock() ? static_cast<CTTextBlock *>(block) : nullptr;
}

} // namespace

CTPage::CTPage(CTSection *section) : CTDocObject(nullptr, "Page"), m_section(section)
{
    setKind(KindPage);
    // Margins are taken from the first page of the section or, while the section has none, from
    // the first page of the document's first section. Without either the members keep their
    // initial values.
    const CTPage *model = section ? section->firstPage() : nullptr;
    if (!model && section && section->document() && section->document()->firstSection())
        model = section->document()->firstSection()->firstPage();
    if (model) {
        m_top = model->m_top;
        m_bottom = model->m_bottom;
        m_left = model->m_left;
        m_right = model->m_right;
    }
}

CTPage::~CTPage()
{
    // Each block leaves the list before it is deleted, so its destructor cannot meet itself there.
    while (!m_blocks.isEmpty())
        delete m_blocks.takeLast();
}

// ---------------------------------------------------------------------------------------------
// Blocks

quint64 CTPage::nextBlocksVersion()
{
    // One counter serves all pages, so two pages never get the same number; the first one given is
    // 1.
    static std::atomic<quint64> last {0};
    return ++last;
}

// Appends the block, which makes it the topmost. On false, for a null block or one already here,
// nothing has changed and the block stays with the caller. On true the page's list holds it and
// the page deletes it in the end.
bool CTPage::insertBlock(CTBlock *block, bool noUndo)
{
    if (!block || contains(block))
        return false;
    m_blocks.append(block);
    block->setParentPage(this);
    noteChildrenOf(block);
    noteBlocksChanged();
    reportOnDesktop(block);
    if (!noUndo)
        new CTBlockUndo(true, "Insert Block", block, CTBlockUndo::Insert); // the stack owns it
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlocksChanged);
    return true;
}

// As insertBlock, but at an index counting from 0 and without an undo record. An index outside the
// list is brought to its nearest end: 2 on a page with one block inserts at 1.
bool CTPage::insertBlockAt(CTBlock *block, int index)
{
    if (!block || contains(block))
        return false;
    m_blocks.insert(qBound(0, index, blockCount()), block);
    block->setParentPage(this);
    noteChildrenOf(block);
    noteBlocksChanged();
    reportOnDesktop(block);
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlocksChanged);
    return true;
}

void CTPage::reportOnDesktop(CTBlock *block)
{
    // A block read with its flags (a paste, say) sticks out of its page already: the views learn
    // of it here, as they do of one that a move takes out.
    if (!block->isDesktopBlock())
        return;
    if (CTDocument *doc = document())
        doc->setBlockOnDesktop(block, true);
}

void CTPage::noteChildrenOf(CTBlock *block)
{
    if (const CTTextBlock *text = asTextBlock(block); text && !text->children().isEmpty())
        noteChildBlocks();
}

// Only takes the block out of the list and tells the document: links, undo and desktop state are
// the business of removeBlock. The block is not deleted, so the caller has to see to it.
CTBlock *CTPage::takeBlock(CTBlock *block)
{
    if (!m_blocks.removeOne(block))
        return nullptr;
    noteBlocksChanged();
    if (CTDocument *doc = document())
        doc->documentChanged(CTDocument::BlocksChanged);
    return block;
}

CTBlock *CTPage::takeBlock(uint number) { return takeBlock(block(number)); }

// Removes a block as an action that can be undone. The record is made while the block is still in
// the list, and the block is taken out last, without being deleted.
bool CTPage::removeBlock(CTBlock *b, bool newFrame)
{
    if (!b || !contains(b))
        return false;
    // Editing in the block ends: a caret left there would format, and record undo against, a
    // block the document no longer holds while its chain's text stays behind.
    TextEditingHost::endEditingIn(b);
    new CTBlockUndo(newFrame, "Remove Block", b, CTBlockUndo::Remove); // the stack owns it
    CTTextBlock *text = asTextBlock(b);
    if (text && (text->prevLinked(false) || text->nextLinked(false))) {
        // Recorded before detach, while the links are still there, and with false so that it joins
        // the frame of the removal.
        new CTTextBlockUndo(false, "Unlink", text, nullptr, CTTextBlockUndo::Unlink);
        text->detach(true);
    }
    if (b->isDesktopBlock()) {
        if (CTDocument *doc = document())
            doc->setBlockOnDesktop(b, false);
    }
    return takeBlock(b) != nullptr;
}

bool CTPage::removeBlock(uint number, bool newFrame)
{
    // Number 0 or one past the end yields a null block, which is refused.
    return removeBlock(block(number), newFrame);
}

void CTPage::removeAllBlocks()
{
    CTDocument *doc = document();
    // Only the first removal may open an undo frame; the others join it, so one undo brings all
    // the blocks back.
    bool newFrame = doc ? doc->newFrame() : true;
    if (doc)
        doc->beginUpdate();
    // The default text block stays: it comes back with the page.
    while (blockCount() > 1) {
        // From the end: with four blocks, numbers 4, 3 and 2 go, header and footer among them.
        removeBlock(m_blocks.last(), newFrame);
        newFrame = false;
    }
    if (doc)
        doc->endUpdate();
}

CTTextBlock *CTPage::createTextBlock(std::unique_ptr<CTGShape> outline)
{
    // The new block is inserted without an undo record; a caller that wants the creation undoable
    // has to record it. The returned pointer is for use only, as the page's list now holds the
    // block.
    auto block = std::make_unique<CTTextBlock>(std::move(outline), this, 0);
    insertBlock(block.get(), true);
    return block.release();
}

CTBlock *CTPage::createObjectBlock(std::unique_ptr<CTGShape> outline)
{
    auto block = std::make_unique<CTObjectBlock>(std::move(outline), this, 0);
    insertBlock(block.get(), true);
    return block.release();
}

CTBlock *CTPage::block(uint number) const { return itemAt(m_blocks, number); }

int CTPage::blockIndex(const CTBlock *block) const { return numberOf(m_blocks, block); }

bool CTPage::contains(const CTBlock *block) const { return block && m_blocks.contains(block); }

// Goes by place alone, whatever flags the first block has.
CTBlock *CTPage::defaultBlock() const { return m_blocks.isEmpty() ? nullptr : m_blocks.first(); }

CTBlock *CTPage::headerBlock() const
{
    // A page without a header may have an ordinary block in second place, so the flag is checked
    // as well.
    CTBlock *b = block(2);
    return b && b->isHeader() ? b : nullptr;
}

CTBlock *CTPage::footerBlock() const
{
    CTBlock *b = block(3);
    // The footer counts only in third place behind a header; a footer block elsewhere in the list
    // is not found.
    return headerBlock() && b && b->isFooter() ? b : nullptr;
}

int CTPage::fixedBlockCount() const
{
    if (m_blocks.isEmpty())
        return 0;
    return 1 + (headerBlock() ? 1 : 0) + (footerBlock() ? 1 : 0);
}

// Steps through the blocks and, after the last, starts again behind the fixed ones. With default
// block, header, footer and two more, number 5 is followed by number 4. Null comes back for a
// block of another page, or when only fixed blocks are left to start from.
CTBlock *CTPage::nextBlock(CTBlock *block) const
{
    const int i = blockIndex(block);
    if (i == 0)
        return nullptr;
    // The number counts from 1, so used as an index it already means the block after this one.
    if (i < blockCount())
        return m_blocks.at(i);
    const int first = fixedBlockCount();
    return first < blockCount() ? m_blocks.at(first) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Fixed blocks

void CTPage::createDefaultBlock()
{
    // The block is appended, so the page must still be empty for it to become the default block.
    // It has to be in the list before linkDefaultBlock, which looks it up there.
    auto block = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(contentRect()), this,
                                               CTBlock::DefaultFlag | CTBlock::TransparentFlag);
    insertBlock(block.release(), true);
    linkDefaultBlock();
}

void CTPage::linkDefaultBlock()
{
    CTTextBlock *block = asTextBlock(defaultBlock());
    // A block already in a chain is left alone, so calling this again does no harm.
    if (!block || block->prevLinked(false) || block->nextLinked(false))
        return;
    CTDocument *doc = document();
    linkIntoChain(block, &CTPage::defaultBlock, doc ? doc->page(1) : nullptr);
}

CTTextBlock *CTPage::createHeader()
{
    // A QRect made of two points includes both corners, hence the -1. With width 600, side margins
    // of 50 and a top margin of 40 it spans x 50 to 549 and y 0 to 39, so 500 by 40.
    const QRect r(QPoint(m_left, 0), QPoint(width() - m_right - 1, m_top - 1));
    auto block = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(r), this,
                                               CTBlock::HeaderFlag | CTBlock::DownResizableFlag
                                                       | CTBlock::DefaultFlag);
    CTTextBlock *header = block.get();
    // Index 1 is the second place, where headerBlock looks; linking comes after, as it may ask
    // this page for its header.
    insertBlockAt(block.release(), 1);
    linkIntoChain(header, &CTPage::headerBlock, m_section ? m_section->firstPage() : nullptr);
    return header;
}

CTTextBlock *CTPage::createFooter()
{
    // With height 800 and a bottom margin of 60 the footer takes y 740 to 799.
    const QRect r(QPoint(m_left, height() - m_bottom), QPoint(width() - m_right - 1, height() - 1));
    auto block = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(r), this,
                                               CTBlock::FooterFlag | CTBlock::DefaultFlag);
    CTTextBlock *footer = block.get();
    // Index 2 is the third place, provided the header is already there.
    insertBlockAt(block.release(), 2);
    linkIntoChain(footer, &CTPage::footerBlock, m_section ? m_section->firstPage() : nullptr);
    return footer;
}

// Puts the block into the text chain at the place its page has in the document. blockOf picks the
// same sort of block on another page. The last page appends to the chain of the anchor page's
// block; any other page goes in before the block of the page that follows, so page 3 of 5 goes
// before page 4.
void CTPage::linkIntoChain(CTTextBlock *block, CTBlock *(CTPage::*blockOf)() const,
                           CTPage *lastPageAnchor)
{
    const int n = documentIndex();
    CTDocument *doc = document();
    const int total = doc ? doc->pageCount() : 0;
    // A page of a section out of the document joins no chain until the section is back.
    if (n == 0 || total <= 1)
        return;
    if (n == total) {
        CTTextBlock *head = lastPageAnchor ? asTextBlock((lastPageAnchor->*blockOf)()) : nullptr;
        // The anchor can be this very page, as when a section's first page is also the last of the
        // document; a block is not linked to itself.
        if (head && head != block)
            head->appendToChain(block, true);
    } else {
        CTTextBlock *next = asTextBlock((doc->page(uint(n) + 1)->*blockOf)());
        if (next && next != block)
            next->insertBefore(block, true);
    }
}

// Brings the first block back to the content area after the margins have changed; its old size and
// place are lost.
void CTPage::fitDefaultBlock()
{
    CTBlock *block = defaultBlock();
    if (!block)
        return;
    const QRect content = contentRect();
    block->setSize(content.width(), content.height());
    block->moveTo(content.left(), content.top());
    block->invalidate(true);
}

void CTPage::updateDesktopStates()
{
    // Works through a queue that each text block extends with its children, so nested blocks are
    // reached at any depth. Tables and cells are not updated themselves, but those that are text
    // blocks still pass on their children.
    QList<CTBlock *> pending = m_blocks;
    while (!pending.isEmpty()) {
        CTBlock *block = pending.takeFirst();
        // Table parts and cells live in their frame, however far a long table overhangs.
        if (block->kind() != KindTable && block->kind() != KindTableCell)
            block->updateDesktopState();
        if (block->isTextBlock())
            pending += static_cast<CTTextBlock *>(block)->children();
    }
}

// Swaps the side margins on pages with an even number in the section, so a second call undoes the
// first. Whether the section is double-sided is not asked here.
void CTPage::mirrorMargins()
{
    if (m_section && m_section->pageIndex(this) % 2 == 0)
        std::swap(m_left, m_right);
    fitDefaultBlock();
}

bool CTPage::hasMirroredMargins() const
{
    return m_section && m_section->isDoubleSided() && m_section->pageIndex(this) % 2 == 0;
}

// Sets the margins, with -1 leaving one as it is: setMargins(-1, -1, 30, -1) touches only the
// left. When nothing differs it returns false and records nothing.
bool CTPage::setMargins(int top, int bottom, int left, int right)
{
    CTDocAction undo;
    undo.code = CTDocument::SetMargins;
    undo.page = this;
    // The old margins are saved before the loop below overwrites them; all four are kept, changed
    // or not.
    undo.margins[0] = m_top;
    undo.margins[1] = m_bottom;
    undo.margins[2] = m_left;
    undo.margins[3] = m_right;
    bool changed = false;
    int *const fields[] = {&m_top, &m_bottom, &m_left, &m_right};
    const int values[] = {top, bottom, left, right};
    for (int i = 0; i < 4; ++i) {
        if (values[i] != -1 && values[i] != *fields[i]) {
            *fields[i] = values[i];
            changed = true;
        }
    }
    if (!changed)
        return false;
    fitDefaultBlock();
    // Copied for the code and the page; only the margins differ.
    CTDocAction redo = undo;
    for (int i = 0; i < 4; ++i)
        redo.margins[i] = *fields[i];
    if (CTDocument *doc = document()) {
        doc->recordChange(CTDocument::SetMargins, undo, redo);
        doc->documentChanged(CTDocument::MarginsChanged);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Geometry

QRect CTPage::contentRect() const
{
    // Relative to the page's own corner, unlike rect(), which lies at the page's position. A page
    // of 600 by 800 with margins of 50 gives 500 by 700 at (50, 50).
    return QRect(m_left, m_top, width() - m_left - m_right, height() - m_top - m_bottom);
}

QRect CTPage::rect() const { return QRect(m_position, QSize(width(), height())); }

QRect CTPage::paintedRect() const
{
    // A block in the page lies inside it: only what a text block holds can reach out.
    QRect area = rect();
    if (!m_holdsChildBlocks)
        return area;
    for (CTBlock *b : m_blocks) {
        const CTTextBlock *text = asTextBlock(b);
        // Hidden blocks and desktop blocks are passed over together with what they hold.
        if (!text || text->children().isEmpty() || b->isDesktopBlock() || !b->isVisible())
            continue;
        for (const CTBlock *child : text->children()) {
            if (child->isVisible())
                area = area.united(child->repaintArea());
        }
    }
    return area;
}

int CTPage::width() const { return m_section ? m_section->width() : 0; }

int CTPage::height() const { return m_section ? m_section->height() : 0; }

int CTPage::pageFormat() const { return m_section ? m_section->pageFormat() : 0; }

int CTPage::orientation() const { return m_section ? m_section->orientation() : 0; }

CTSection *CTPage::section() const { return m_section; }

void CTPage::setSection(CTSection *section)
{
    // Null is ignored, so a page that has a section cannot lose it this way.
    if (section)
        m_section = section;
}

CTDocument *CTPage::document() const { return m_section ? m_section->document() : nullptr; }

void CTPage::setPageNumber(int number)
{
    // 0 is ignored and the old number stays.
    if (number != 0)
        m_pageNumber = number;
}

// The page's number in the whole document, counting from 1: with sections of 3 and 4 pages, the
// second page of the second section is 3 + 2 = 5. 0 means that its section is not in the document.
int CTPage::documentIndex() const
{
    CTDocument *doc = document();
    if (!doc || !doc->containsSection(m_section))
        return 0;
    int n = 0;
    for (const CTSection *s : doc->sections()) {
        if (s == m_section)
            return n + s->pageIndex(this);
        n += s->pageCount();
    }
    return 0;
}

CTBlock *CTPage::blockAt(int x, int y) const
{
    // The blocks are asked in page coordinates. They are tried from the last to the first, as the
    // last is painted on top and must be hit first.
    const QPoint p = QPoint(x, y) - m_position;
    for (qsizetype i = m_blocks.size() - 1; i >= 0; --i) {
        if (CTBlock *hit = m_blocks.at(i)->blockAt(p.x(), p.y()))
            return hit;
    }
    return nullptr;
}

void CTPage::blocksInRect(const QRect &rect, QList<CTBlock *> *blocks) const
{
    // Topmost first, the same order as blockAt.
    for (qsizetype i = m_blocks.size() - 1; i >= 0; --i)
        m_blocks.at(i)->blocksInRect(rect, blocks);
}

// ---------------------------------------------------------------------------------------------
// Painting

void CTPage::paint(const QRect &rect, QPainter *painter)
{
    // With a window 600 wide the side lines run at x -1 and 601; the pen of width 2 covers -2 to 0
    // and 600 to 602, so no stroke falls on the sheet.
    const QRect frame = painter->window().adjusted(-1, -1, 1, 1);
    painter->save();
    QPen pen(Qt::black, 2);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::white);
    // Its lines lie wholly outside the page: the page's last column and row show what its
    // sheet shows there.
    painter->drawRect(frame);
    painter->restore();
    CTBlock *first = defaultBlock();
    // The grid is for the screen only. It comes after the white sheet, which would cover it, and
    // before the blocks, which lie over it.
    if (first && !PaintContext::printing()) {
        if (CTDocument *doc = document())
            ViewHost::current()->drawGrid(painter, doc->gridSettings(), first->boundingRect());
    }
    drawBlocks(rect, painter);
}

// Finds the outermost desktop blocks at any depth. Below one of them the search stops, since it is
// painted together with its contents and would otherwise have parts drawn twice.
QList<CTBlock *> CTPage::desktopBlocks() const
{
    QList<CTBlock *> found;
    QList<CTBlock *> pending = m_blocks;
    while (!pending.isEmpty()) {
        CTBlock *block = pending.takeFirst();
        if (block->isDesktopBlock())
            found.append(block);
        else if (block->isTextBlock())
            pending = static_cast<CTTextBlock *>(block)->children() + pending;
    }
    return found;
}

void CTPage::drawBlocks(const QRect &rect, QPainter *painter)
{
    for (CTBlock *b : std::as_const(m_blocks))
        b->draw(painter, rect);
    // Those sticking out go over the rest, with what they carry.
    for (CTBlock *block : desktopBlocks()) {
        painter->save();
        block->translatePainter(painter);
        block->paint(painter);
        painter->restore();
    }
    // Then what the pages beside it reach over its sheet: a block lying across two sheets shows
    // on each its part, on screen and in print alike.
    const QList<CTBlock *> reaching = ViewHost::current()->blocksOverPage(this);
    if (reaching.isEmpty())
        return;
    painter->save();
    // Intersecting keeps a clip the caller may have set and cuts the foreign blocks off at this
    // sheet.
    painter->setClipRect(QRect(0, 0, width(), height()), Qt::IntersectClip);
    for (CTBlock *block : reaching) {
        const CTPage *home = block->page();
        if (!home)
            continue;
        painter->save();
        // The painter stands at this page's corner, the block is placed relative to its own page.
        // With this page at y 1000 and the other at y 0, the origin moves up by 1000.
        painter->translate(home->position() - m_position);
        block->translatePainter(painter);
        block->paint(painter);
        painter->restore();
    }
    painter->restore();
}

// ---------------------------------------------------------------------------------------------
// Storage

void CTPage::writeXml(CTXmlWriter &writer, bool)
{
    // readXml takes these values by place, 0 for the identifier and 1 to 4 for the margins, so the
    // order here must match it.
    auto element = FillXml::element("Page",
                                    {{"ID", NumberText::fromUInt(id())},
                                     {"TopMargin", NumberText::fromInt(m_top)},
                                     {"BottomMargin", NumberText::fromInt(m_bottom)},
                                     {"LeftMargin", NumberText::fromInt(m_left)},
                                     {"RightMargin", NumberText::fromInt(m_right)}});
    writer.writeStartTag(writer.addElement(std::move(element)));
    CTDocument *doc = document();
    // Written in list order, because reading appends: default block, header and footer are known
    // by their places.
    for (CTBlock *b : std::as_const(m_blocks)) {
        b->writeXml(writer, true);
        if (doc)
            emit doc->signalProgress();
    }
    writer.writeEndTag();
}

void CTPage::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    // An attribute that is absent changes nothing: the identifier stays, and a margin keeps what
    // the constructor gave it.
    if (values.has(0))
        setId(NumberText::toUInt(values.text(0)));
    // Straight into the fields: no undo, and the default block is not fitted.
    int *const margins[] = {&m_top, &m_bottom, &m_left, &m_right};
    for (int i = 0; i < 4; ++i) {
        // Bounded on both sides, so that a file cannot bring in lengths too large to reckon with.
        if (values.has(i + 1))
            *margins[i] = qBound(-CTSection::maxStoredLength, values.number(i + 1),
                                 CTSection::maxStoredLength);
    }

    CTDocument *doc = document();
    const CTParserTreeItemList *children = reader->children();
    for (int k = 0; children && k < int(children->size()); ++k) {
        reader->child(k);
        const CTParserTreeItem *item = (*children)[size_t(k)].get();
        if (!CTOpen::isElement(item) || !CTOpen::isNotClosingTag(item))
            continue;
        // Any element but a text block is read as an object block.
        std::unique_ptr<CTBlock> block;
        if (CTOpen::name(item) == QLatin1String("TextBlock"))
            block = std::make_unique<CTTextBlock>(this, 0);
        else
            block = std::make_unique<CTObjectBlock>(this, 0);
        // Read before it is inserted, so that insertBlock sees the flags and children from the
        // file.
        block->readXml(reader, true);
        if (doc)
            emit doc->signalProgress();
        // An object block that read no outline has nothing to show or hold on to.
        if (block->kind() == CTDocObject::KindObjectBlock && !block->outline()) {
            // Must come before the continue, which destroys the block.
            static_cast<CTObjectBlock *>(block.get())->returnReadPictures();
            continue;
        }
        // Without an undo record, as reading a page is no action of the user.
        if (!contains(block.get()))
            insertBlock(block.get(), true);
        // From here on the page's list holds the block, and read is only used to adjust it.
        CTBlock *read = block.release();
        // A default block whose rectangle was refused takes the content area, as a new page's
        // default block does; its text is laid out once the chains are linked.
        const CTGShape *outline = read->outline();
        if (read == defaultBlock() && read->isDefBlock() && outline && outline->isRectShape()
            && static_cast<const CTRectShape *>(outline)->rect().isNull()) {
            // Set as in fitDefaultBlock, but without invalidating the block.
            const QRect content = contentRect();
            read->setSize(content.width(), content.height());
            read->moveTo(content.left(), content.top());
        }
    }
    reader->up();
}
