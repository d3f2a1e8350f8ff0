#include "views/bookview.h"

#include "document/blocks/textblock.h"
#include "document/desktop.h"
#include "document/document.h"
#include "document/page.h"
#include "document/rounding.h"
#include "document/section.h"
#include "document/units.h"
#include "tools/select.h"
#include "views/navigation/doclayout.h"
#include "views/navigation/navbuttonsctrl.h"
#include "views/navigation/navpagesctrl.h"
#include "views/navigation/pagectrl.h"
#include "views/ruler/ruler.h"

#include <QScopedValueRollback>

namespace {
constexpr int unitPoint = 0;
constexpr int unitMillimetre = 3;
constexpr int navigationMinimumWidth = 250;
// A page's name in the strip until the user renames the pages: "-3-".
const QString pageNameBefore = QStringLiteral("-");
const QString pageNameAfter = QStringLiteral("-");

// The section whose page size the spreads use: the first one holding pages, so that a section
// left without pages does not give the book its size.
CTSection *sizingSection(const CTDocument *document)
{
    if (!document)
        return nullptr;
    for (CTSection *section : document->sections())
        if (section->pageCount() > 0)
            return section;
    return document->firstSection();
}

// The page of an object of the layout tree: a page itself, or the page a block lies on.
const CTPage *pageOf(CTDocObject *object)
{
    if (auto *page = qobject_cast<CTPage *>(object))
        return page;
    if (auto *block = qobject_cast<CTBlock *>(object))
        return block->page();
    return nullptr;
}
} // namespace

CTBookView::CTBookView(QWidget *parent, const char *name) : CTDocumentView(parent, name)
{
    m_navigation = new CTNavPagesCtrl(this);
    m_buttons = new CTNavButtonsCtrl(m_navigation);
    m_pageCtrl = new CTPageCtrl(m_navigation, 0, true, false, false, pageNameBefore, pageNameAfter,
                                2, 1);
    m_navigation->attach(m_buttons, m_pageCtrl);
    attachToHorizontalBar(m_navigation, navigationMinimumWidth, true);

    connect(this, &CTBookView::signalPageChanged, m_navigation, &CTNavPagesCtrl::slotGoto);
    connect(m_pageCtrl, &CTPageCtrl::signalPageWasChanged, this, &CTBookView::slotSetVisiblePages);
    connect(m_pageCtrl, &CTPageCtrl::signalPageWasInserted, this, &CTBookView::slotInsertPages);
    connect(m_pageCtrl, &CTPageCtrl::signalPagesWasDeleted, this, &CTBookView::slotRemovePages);
}

CTBookView::~CTBookView() = default;

int CTBookView::facingPageNumber() const
{
    return m_facingPage && document() ? m_currentPageNumber + 1 : -1;
}

CTPage *CTBookView::currentPage() const { return m_currentPage; }

void CTBookView::setCurrentPage(CTPage *page) { m_currentPage = page; }

CTPage *CTBookView::facingPage() const { return m_facingPage; }

void CTBookView::setFacingPage(CTPage *page) { m_facingPage = page; }

bool CTBookView::isShownPage(const CTPage *page) const
{
    return page && (page == m_currentPage || page == m_facingPage);
}

// ---- turning pages

bool CTBookView::slotSetVisiblePages(uint from, uint to)
{
    if (from == to)
        return true;
    CTDocument *doc = document();
    const int n = int(to) + 1;
    m_currentPageNumber = n;
    m_currentPage = doc ? doc->page(uint(n)) : nullptr;
    const bool single = n == 1 && m_firstPageSingle;
    m_facingPage = !doc || single || n >= doc->pageCount() ? nullptr : doc->page(uint(n) + 1);
    updateBookOrigin();
    slotRepaintViewport();
    if (auto *select = dynamic_cast<CTSelect *>(getAgent()))
        select->clearSelection(true);
    // The tree shows the spread by its left page, unless what is chosen there lies on the
    // spread: the right page the user clicked stays the one that Paste and Delete act on. It is
    // selected again, as clearing the selection tool's selection cleared the tree's.
    if (CTDocLayout *tree = CTDocLayout::getDocLayout()) {
        CTDocObject *chosen = tree->objectOfItem(tree->currentItem());
        if (m_currentPage)
            tree->selectBlock(isShownPage(pageOf(chosen)) ? chosen : m_currentPage.data());
    }
    if (m_endEditingOnPageChange && getActiveBlock())
        setActiveBlock(nullptr);
    return true;
}

void CTBookView::updateBookOrigin()
{
    CTRuler *ruler = getHorizontalRuler();
    if (m_currentPageNumber == 1) {
        if (ruler->hasBookOrigin())
            ruler->clearBookOrigin();
        return;
    }
    const CTSection *section = sizingSection(document());
    if (!section)
        return;
    const int origin
            = roundHalfAwayFromZero(convertUnit(unitPoint, section->width(), unitMillimetre));
    // Set again when page setup changed the page width under a set origin.
    if (!ruler->hasBookOrigin() || ruler->bookOrigin() != origin)
        ruler->setBookOrigin(origin);
}

void CTBookView::showPage(const CTPage *page)
{
    if (page && !isShownPage(page))
        emit signalPageChanged(page->documentIndex());
}

void CTBookView::setDocument(CTDocument *document)
{
    // The names given in the strip are the shown document's: another one starts with its own.
    m_pageCtrl->renamePages(pageNameBefore, pageNameAfter);
    CTDocumentView::setDocument(document);
    QScopedValueRollback keepEditing(m_endEditingOnPageChange, false);
    m_pageCtrl->setCurrentPage(0);
}

void CTBookView::scrollToPage(CTPage *page)
{
    showPage(page);
    CTDocumentView::scrollToPage(page);
}

void CTBookView::centerOnBlock(CTBlock *block)
{
    if (block)
        showPage(block->page());
    CTDocumentView::centerOnBlock(block);
}

bool CTBookView::ensureBlockVisible(CTBlock *block, int dx, int dy)
{
    if (block) {
        QScopedValueRollback keepEditing(m_endEditingOnPageChange, false);
        showPage(block->page());
    }
    return CTDocumentView::ensureBlockVisible(block, dx, dy);
}

void CTBookView::slotCarettePosChanged(CTTextBlock *block, QPoint top, QPoint bottom, bool &visible)
{
    // A hidden page may lie exactly where the shown one is: the caret's points then look
    // visible, yet the page must be turned to.
    if (block && !isShownPage(block->page()))
        ensureBlockVisible(block, top.x(), top.y());
    CTDocumentView::slotCarettePosChanged(block, top, bottom, visible);
}

// ---- pages added or removed on either side

void CTBookView::slotInsertPages(uint after, uint count)
{
    CTDocument *doc = document();
    if (!doc || m_pageCtrl->pageCount() <= doc->pageCount())
        return;
    doc->insertPages(after, count);
    // Refused by the document: the strip goes back to the document's pages.
    if (m_pageCtrl->pageCount() != doc->pageCount())
        slotDocumentChanged(CTDocument::PagesChanged);
}

void CTBookView::slotRemovePages(uint first, uint count)
{
    CTDocument *doc = document();
    if (!doc || m_pageCtrl->pageCount() >= doc->pageCount())
        return;
    doc->removePages(first, count);
    if (m_pageCtrl->pageCount() != doc->pageCount())
        slotDocumentChanged(CTDocument::PagesChanged);
}

void CTBookView::matchStripToDocument()
{
    const int pages = document()->pageCount();
    const int tabs = m_pageCtrl->pageCount();
    if (pages > tabs)
        m_pageCtrl->insertPages(tabs == 0 ? 0 : 1, pages - tabs);
    else if (pages < tabs)
        m_pageCtrl->deletePages(1, tabs - pages);
}

// ---- layout and painting

void CTBookView::slotDocumentChanged(int code)
{
    CTDocument *doc = document();
    if (code <= CTDocument::MarginsChanged && doc) {
        const CTSection *sizing = sizingSection(doc);
        const int w = sizing ? sizing->width() : 0;
        const int h = sizing ? sizing->height() : 0;
        const int m = int(50 / zoom());
        // Every page of the book, whatever section holds it, so that each one the strip turns
        // to has its place.
        int i = 0;
        for (CTSection *section : doc->sections()) {
            for (CTPage *page : section->pages()) {
                ++i;
                page->setPosition(i == 1 || i % 2 == 0 ? m : m + w, m);
            }
        }
        setLayoutSize(2 * w + 2 * m, h + 2 * m);
        matchStripToDocument();
        const int k = qMax(m_pageCtrl->currentPage(), 0);
        {
            // A relayout (a page added while text flows, page setup) keeps the block being
            // edited as long as its page stays in sight.
            QScopedValueRollback keepEditing(m_endEditingOnPageChange, false);
            slotSetVisiblePages(uint(k) + 1, uint(k));
        }
        if (getActiveBlock() && !isShownPage(getActiveBlock()->page()))
            setActiveBlock(nullptr);
    }
    CTDocumentView::slotDocumentChanged(code);
}

void CTBookView::drawPages(QPainter *painter, const QRect &area, int bufferX, int bufferY)
{
    for (CTPage *page : {m_currentPage.data(), m_facingPage.data()})
        paintPage(painter, page, area, bufferX, bufferY);
}

// ---- hit tests

CTPage *CTBookView::pageAt(const QPoint &point, bool contentsPoint)
{
    if (!document() || zoom() == 0)
        return nullptr;
    const QPoint c = contentsPoint ? point : viewportToContents(point);
    const QPoint p(int(c.x() / zoom()), int(c.y() / zoom()));
    for (CTPage *page : {m_currentPage.data(), m_facingPage.data()})
        if (page && page->rect().contains(p))
            return page;
    return nullptr;
}

CTBlock *CTBookView::blockAt(const QPoint &viewportPoint)
{
    const QPoint p = documentPoint(viewportPoint);
    if (desktop())
        if (CTBlock *block = desktop()->blockAt(p))
            if (isShownPage(block->page()))
                return block;
    CTPage *page = pageAt(viewportPoint);
    return page ? page->blockAt(p.x(), p.y()) : nullptr;
}

QList<CTBlock *> *CTBookView::blocksInRect(const QRect &rect)
{
    auto *blocks = new QList<CTBlock *>;
    for (CTPage *page : {m_currentPage.data(), m_facingPage.data()})
        if (page && page->rect().intersects(rect))
            page->blocksInRect(rect, blocks);
    if (desktop())
        desktop()->blocksInRect(rect, blocks);
    blocks->removeIf([this](CTBlock *block) { return !isShownPage(block->page()); });
    return blocks;
}

bool CTBookView::isPageVisible(const CTPage *page)
{
    return isShownPage(page) && CTDocumentView::isPageVisible(page);
}

bool CTBookView::paintsDesktopBlock(CTBlock *block) { return block && isShownPage(block->page()); }

bool CTBookView::liesBeside(const CTPage *page, const CTPage *other) const
{
    if (!page || !other || page == other || !document())
        return false;
    // The first page stands alone; from the second on, an even page on the left faces the odd
    // one after it, as the layout places them.
    const int a = qMin(page->documentIndex(), other->documentIndex());
    const int b = qMax(page->documentIndex(), other->documentIndex());
    return a >= 2 && a % 2 == 0 && b == a + 1;
}
