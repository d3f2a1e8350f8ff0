#include "document/section.h"

#include "document/blocks/textblock.h"
#include "document/chainplace.h"
#include "document/document.h"
#include "document/docundo.h"
#include "document/fills/fillxml.h"
#include "document/numberedlist.h"
#include "document/page.h"
#include "document/texteditinghost.h"
#include "document/units.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

#include <memory>
#include <utility>

namespace {

CTDocAction pageAction(int code, CTPage *page, int index = 0, CTSection *section = nullptr)
{
    CTDocAction a;
    a.code = code;
    a.page = page;
    a.index = index;
    a.section = section;
    return a;
}

CTTextBlock *defaultTextBlock(const CTPage *page)
{
    CTBlock *block = page->defaultBlock();
    return block && block->isTextBlock() ? static_cast<CTTextBlock *>(block) : nullptr;
}

CTChainPlace chainPlaceOf(CTTextBlock *block)
{
    CTTextBlock *prev = block->prevLinked(false);
    CTTextBlock *next = block->nextLinked(false);
    return CTChainPlace {prev, next, prev != nullptr, next != nullptr};
}

// Puts a page's default block back where it stood in its chain.
void returnDefaultBlock(CTPage *page, const CTChainPlace &place)
{
    CTTextBlock *block = defaultTextBlock(page);
    if (!block || block->prevLinked(false) || block->nextLinked(false))
        return;
    // Unlinked by the user: it stays on its own, with its own text.
    if (!place.hadPrev && !place.hadNext)
        return;
    CTTextBlock *prev = place.prev;
    CTTextBlock *next = place.next;
    const auto inDocument
            = [](const CTTextBlock *b) { return b && b->page() && b->page()->documentIndex() > 0; };
    // Undone in order, the neighbours stand next to each other again; otherwise the page links
    // as a new one would.
    const bool open = (!place.hadPrev || (inDocument(prev) && prev->nextLinked(false) == next))
            && (!place.hadNext || (inDocument(next) && next->prevLinked(false) == prev));
    if (!open)
        page->linkDefaultBlock();
    else if (next)
        next->insertBefore(block, true);
    else
        prev->appendToChain(block, true);
}

} // namespace

CTSection::CTSection(CTDocument *document) : CTDocObject(nullptr, "Section"), m_document(document)
{
    setKind(KindSection);
    if (CTSection *first = document ? document->firstSection() : nullptr) {
        m_pageFormat = first->m_pageFormat;
        m_orientation = first->m_orientation;
        m_width = first->m_width;
        m_height = first->m_height;
        m_doubleSided = first->m_doubleSided;
    }
}

CTSection::~CTSection()
{
    while (!m_pages.isEmpty())
        delete m_pages.takeLast();
}

// ---------------------------------------------------------------------------------------------
// Pages

CTPage *CTSection::appendPage(bool withDefaultBlock)
{
    return insertNewPage(pageCount(), withDefaultBlock);
}

CTPage *CTSection::insertNewPage(int index, bool withDefaultBlock)
{
    if (index < 0 || index > pageCount())
        return nullptr;
    m_document->setUndoName("Append page");
    auto page = std::make_unique<CTPage>(this);
    if (!insertPage(index, page.get()))
        return nullptr;
    CTPage *p = page.release();
    // It took the margins of a right-hand page.
    if (p->hasMirroredMargins())
        p->mirrorMargins();
    // The first page of a new document gets its block once its margins are set.
    if (withDefaultBlock && m_document->pageCount() >= 2)
        p->createDefaultBlock();
    return p;
}

bool CTSection::insertPage(int index, CTPage *page, const CTChainPlace *place)
{
    if (!page || index < 0 || index > pageCount() || contains(page))
        return false;
    m_pages.insert(index, page);
    page->setSection(this);
    if (place)
        returnDefaultBlock(page, *place);
    else
        page->linkDefaultBlock();
    m_document->recordChange(CTDocument::InsertPage, pageAction(CTDocument::RemovePage, page),
                             pageAction(CTDocument::InsertPage, page, index, this));
    m_document->documentChanged(CTDocument::PagesChanged);
    return true;
}

CTPage *CTSection::takePage(int number)
{
    if (number <= 0 || number > pageCount())
        return nullptr;
    if (m_document->undoEnabled() && pageCount() == 1 && m_document->sectionCount() == 1)
        return nullptr;
    m_document->beginUpdate();
    CTPage *page = m_pages.at(number - 1);
    CTDocAction back = pageAction(CTDocument::InsertPage, page, number - 1, this);
    CTTextBlock *block = defaultTextBlock(page);
    // The chains need not follow the pages: the user may have unlinked a page's block, and the
    // page's block then must not join that one when the page comes back.
    if (block)
        back.chainPlace = chainPlaceOf(block);
    // Recorded while the page is still in: the new record drops the redo list, whose records
    // free a page they hold once it is out of the document, as this one is about to be.
    m_document->recordChange(CTDocument::RemovePage, back,
                             pageAction(CTDocument::RemovePage, page));
    m_pages.removeAt(number - 1);
    // Editing in a block of the page ends with it: what was typed next went into a text the
    // document no longer shows, or into a chain's text past the blocks laid out.
    for (CTBlock *b : page->blocks())
        TextEditingHost::endEditingIn(b);
    // Not recorded: putting the page back links it again. A block on its own keeps its text
    // for that.
    if (block && (block->prevLinked(false) || block->nextLinked(false)))
        block->detach(true);
    if (m_document->undoEnabled() && m_pages.isEmpty())
        m_document->removeSection(this);
    m_document->documentChanged(CTDocument::PagesChanged);
    m_document->endUpdate();
    return page;
}

CTPage *CTSection::takePage(CTPage *page) { return takePage(pageIndex(page)); }

bool CTSection::removePage(int number)
{
    m_document->beginUpdate();
    CTPage *page = takePage(number);
    if (page && m_document->undoEnabled())
        page->removeAllBlocks();
    m_document->endUpdate();
    return page != nullptr;
}

bool CTSection::removePage(CTPage *page) { return removePage(pageIndex(page)); }

bool CTSection::movePage(CTPage *page, int index)
{
    if (!page || !contains(page) || index < 0 || index > pageCount())
        return false;
    // Taken out, a section's only page would take the section out of the document with it.
    if (pageCount() == 1)
        return true;
    m_document->beginUpdate();
    m_document->setUndoName("Move page");
    if (takePage(page)) {
        // Taking the page out may have removed the section from the document as well; the
        // page then goes back to where the index points in what is left.
        insertPage(qMin(index, pageCount()), page);
    }
    m_document->endUpdate();
    return true;
}

CTPage *CTSection::page(uint number) const { return itemAt(m_pages, number); }

int CTSection::pageIndex(const CTPage *page) const { return numberOf(m_pages, page); }

bool CTSection::contains(const CTPage *page) const { return page && m_pages.contains(page); }

CTPage *CTSection::firstPage() const { return m_pages.isEmpty() ? nullptr : m_pages.first(); }

CTPage *CTSection::lastPage() const { return m_pages.isEmpty() ? nullptr : m_pages.last(); }

// ---------------------------------------------------------------------------------------------
// Page settings

template<typename T>
bool CTSection::changeValue(int action, T &field, T value)
{
    if (field == value)
        return false;
    CTDocAction undo;
    undo.code = action;
    undo.section = this;
    undo.value = int(field);
    CTDocAction redo = undo;
    redo.value = int(value);
    m_document->recordChange(action, undo, redo);
    field = value;
    m_document->documentChanged(CTDocument::PagesChanged);
    return true;
}

bool CTSection::setWidth(int width)
{
    if (width < 1 || width > maxStoredLength || !changeValue(CTDocument::SetWidth, m_width, width))
        return false;
    fitDefaultBlocks();
    return true;
}

bool CTSection::setHeight(int height)
{
    if (height < 1 || height > maxStoredLength
        || !changeValue(CTDocument::SetHeight, m_height, height))
        return false;
    fitDefaultBlocks();
    return true;
}

bool CTSection::setPageFormat(int format)
{
    return changeValue(CTDocument::SetPageFormat, m_pageFormat, format);
}

bool CTSection::setOrientation(int orientation)
{
    return changeValue(CTDocument::SetOrientation, m_orientation, orientation);
}

bool CTSection::setDoubleSided(bool on)
{
    if (!changeValue(CTDocument::SetDoubleSided, m_doubleSided, on))
        return false;
    mirrorPages();
    return true;
}

void CTSection::fitDefaultBlocks()
{
    // A new size may leave blocks sticking out of their page, or bring them back in: they are
    // judged as a move would judge them, so that the pages draw as they do when read again.
    for (CTPage *p : std::as_const(m_pages)) {
        p->fitDefaultBlock();
        p->updateDesktopStates();
    }
}

void CTSection::mirrorPages()
{
    for (CTPage *p : std::as_const(m_pages))
        p->mirrorMargins();
}

void CTSection::detachDefaultBlocks()
{
    m_detachedPlaces.clear();
    for (CTPage *p : std::as_const(m_pages)) {
        CTTextBlock *block = defaultTextBlock(p);
        m_detachedPlaces.append(block ? chainPlaceOf(block) : CTChainPlace());
        if (block && (block->prevLinked(false) || block->nextLinked(false)))
            block->detach(true);
    }
}

void CTSection::relinkDefaultBlocks()
{
    // From the last page back: each page links before the page after it, which must already be
    // in the chain; coming back, each block finds the chain as it left it.
    const QList<CTChainPlace> places = std::exchange(m_detachedPlaces, {});
    for (qsizetype i = m_pages.size() - 1; i >= 0; --i) {
        if (places.size() == m_pages.size())
            returnDefaultBlock(m_pages.at(i), places.at(i));
        else
            m_pages.at(i)->linkDefaultBlock();
    }
}

// ---------------------------------------------------------------------------------------------
// Storage

void CTSection::writeXml(CTXmlWriter &writer, bool)
{
    auto element = FillXml::element("Section",
                                    {{"ID", NumberText::fromUInt(id())},
                                     {"PageSize", pageFormatName(m_pageFormat)},
                                     {"Orientation", orientationName(m_orientation)},
                                     {"Width", NumberText::fromInt(m_width)},
                                     {"Height", NumberText::fromInt(m_height)},
                                     {"DoubleSided", NumberText::fromInt(m_doubleSided ? 1 : 0)}});
    writer.writeStartTag(writer.addElement(std::move(element)));
    for (CTPage *p : std::as_const(m_pages))
        p->writeXml(writer, true);
    writer.writeEndTag();
}

void CTSection::readXml(CTOpen *reader)
{
    const FillXml::Values values(reader->openElement());
    if (values.has(0))
        setId(NumberText::toUInt(values.text(0)));
    if (values.has(1)) {
        // "Custom" has no size of its own: a section stored with it keeps the format it had.
        for (int format = 0; format < customPageFormat; ++format) {
            if (values.text(1) == pageFormatName(format)) {
                setPageFormat(format);
                break;
            }
        }
    }
    if (values.has(2)) {
        for (int orientation = 0; orientation < 2; ++orientation) {
            if (values.text(2) == orientationName(orientation))
                setOrientation(orientation);
        }
    }
    // A size that is no number or out of range leaves the section's own.
    bool ok = false;
    if (const int width = NumberText::toInt(values.text(3), &ok); values.has(3) && ok)
        setWidth(width);
    if (const int height = NumberText::toInt(values.text(4), &ok); values.has(4) && ok)
        setHeight(height);
    if (values.has(5))
        setDoubleSided(values.number(5) != 0);

    const CTParserTreeItemList *children = reader->children();
    for (int k = 0; children && k < int(children->size()); ++k) {
        reader->child(k);
        const CTParserTreeItem *item = (*children)[size_t(k)].get();
        if (!CTOpen::isElement(item) || !CTOpen::isNotClosingTag(item))
            continue;
        // Every child element is read as a page, whatever its name.
        auto page = std::make_unique<CTPage>(this);
        m_document->setUndoName("Append page");
        if (!insertPage(pageCount(), page.get()))
            continue;
        page.release()->readXml(reader);
    }
    reader->up();
}
