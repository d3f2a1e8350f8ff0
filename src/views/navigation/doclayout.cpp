/*
 * Shows the document as a tree of sections, pages and blocks and turns what is done in the tree
 * back into document edits. A document notice makes either the whole tree or just the block items
 * of changed pages anew, judged by the blocks version noted for each page. One hash leads from
 * object to item and another back, and item depth decides which type an object is cast to.
 * Selection runs both ways between tree and view, so m_selectionHandling is switched off while
 * rebuilds and mirroring change the tree's selection.
 */
#include "views/navigation/doclayout.h"

#include "app/messagebox.h"
#include "app/parvane.h"
#include "document/blocks/block.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "document/units.h"
#include "geometry/gshape.h"
#include "tools/select.h"
#include "views/documentview.h"
#include "views/navigation/insertpagesdlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>

#include <utility>

namespace {

// Points to the panel constructed last; a panel's destructor clears it only if it still points to
// that panel.
CTDocLayout *s_panel = nullptr;

enum class Icon {
    Document,
    Section,
    Page,
    RectTextBlock,
    ShapedTextBlock,
    ObjectBlock,
    Move,
    Copy
};

// Small fixed pictures drawn once: a sheet, a stack of sheets, a page with lines, the two text
// block outlines, a picture frame, and the two arrows of the Move/Copy menu.
QIcon layoutIcon(Icon which)
{
    // Each picture is drawn on first use and then kept for the rest of the run. QPixmap needs the
    // GUI application object, so the first call has to come after that exists.
    static QHash<int, QIcon> cache;
    const auto found = cache.constFind(int(which));
    if (found != cache.cend())
        return *found;
    const bool menuIcon = which == Icon::Move || which == Icon::Copy;
    QPixmap picture(16, menuIcon ? 15 : 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    switch (which) {
    case Icon::Document:
        p.setBrush(QColor(255, 255, 200));
        p.drawRect(2, 1, 11, 13);
        p.drawLine(4, 4, 11, 4);
        break;
    case Icon::Section:
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 10, 11);
        p.drawRect(2, 3, 10, 11);
        break;
    case Icon::Page:
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 13);
        for (int y = 4; y <= 10; y += 3)
            p.drawLine(5, y, 11, y);
        break;
    case Icon::RectTextBlock:
        p.setBrush(QColor(200, 220, 255));
        p.drawRect(1, 3, 13, 9);
        p.drawText(QRect(1, 3, 14, 10), Qt::AlignCenter, QStringLiteral("T"));
        break;
    case Icon::ShapedTextBlock:
        p.setBrush(QColor(200, 220, 255));
        p.drawEllipse(1, 2, 13, 11);
        p.drawText(QRect(1, 2, 14, 12), Qt::AlignCenter, QStringLiteral("T"));
        break;
    case Icon::ObjectBlock:
        p.setBrush(QColor(220, 255, 220));
        p.drawRect(1, 2, 13, 11);
        p.drawLine(2, 12, 6, 7);
        p.drawLine(6, 7, 9, 10);
        p.drawLine(9, 10, 13, 5);
        break;
    case Icon::Move:
        p.drawLine(2, 7, 13, 7);
        p.drawLine(13, 7, 9, 3);
        p.drawLine(13, 7, 9, 11);
        break;
    case Icon::Copy:
        p.drawRect(1, 1, 8, 9);
        p.drawRect(6, 5, 8, 9);
        break;
    }
    // Painting ends before the icon takes the pixmap, which should not be copied while a painter
    // is still active on it.
    p.end();
    return cache.insert(int(which), QIcon(picture)).value();
}

QIcon blockIcon(const CTBlock *block)
{
    if (!block->isTextBlock())
        return layoutIcon(Icon::ObjectBlock);
    const CTGShape *outline = block->outline();
    return layoutIcon(outline && outline->isRectShape() ? Icon::RectTextBlock
                                                        : Icon::ShapedTextBlock);
}

QString blockText(const CTBlock *block)
{
    return block->isTextBlock() ? QStringLiteral("Text Block") : QStringLiteral("Object Block");
}

// The child blocks a text block's item lists: all but its tables.
QList<CTBlock *> listedChildren(const CTBlock *block)
{
    QList<CTBlock *> listed;
    // Null and object blocks give an empty list, which lets addBlockItem recurse without asking
    // first. The cast below relies on this check.
    if (!block || !block->isTextBlock())
        return listed;
    for (CTBlock *child : static_cast<const CTTextBlock *>(block)->children())
        if (child->kind() != CTDocObject::KindTable)
            listed.append(child);
    return listed;
}

} // namespace

CTDocLayout::CTDocLayout(QWidget *parent)
    : CTTreeView(parent, nullptr, true, true, true, 150, true, nullptr),
      m_style(QStyleFactory::create(QStringLiteral("Windows")))
{
    if (m_style)
        setTreeStyle(m_style.get());
    s_panel = this;
    setColumnCount(0);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setFocusPolicy(Qt::ClickFocus);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    setDragEnabled(true);
    setMinimumWidth(0);
    // Without tracking, itemEntered would come only while a button is held, and the tool tips are
    // set from that signal.
    setMouseTracking(true);

    QAction *insert
            = popupMenu()->addAction(QStringLiteral("Insert"), this, &CTDocLayout::slotInsert);
    insert->setData(0);
    QAction *remove
            = popupMenu()->addAction(QStringLiteral("Delete"), this, &CTDocLayout::slotDelete);
    remove->setData(1);

    m_movePopup = std::make_unique<QMenu>();
    QAction *move = m_movePopup->addAction(layoutIcon(Icon::Move), QStringLiteral("Move"), this,
                                           &CTDocLayout::slotMove);
    move->setData(1);
    QAction *copy = m_movePopup->addAction(layoutIcon(Icon::Copy), QStringLiteral("Copy"), this,
                                           &CTDocLayout::slotCopy);
    copy->setData(2);
    copy->setEnabled(false);

    connect(this, &CTTreeView::signalDragEvent, this, &CTDocLayout::slotDragEvent);
    connect(this, &CTTreeView::signalDropEvent, this, &CTDocLayout::slotDropEvent);
    // In single selection both slots run: the first notes the current item, the second may end a
    // multiple selection and scrolls the view. In extended selection only the first runs, and it
    // moves the view itself.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        slotSelectionChanged();
        // The single-selection form of the notice names the newly selected item.
        if (selectionMode() == QAbstractItemView::SingleSelection) {
            const QList<QTreeWidgetItem *> selected = QTreeWidget::selectedItems();
            if (!selected.isEmpty())
                slotSelectionChanged(selected.first());
        }
    });
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { slotClicked(item); });
    connect(this, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem *item, int) { slotShowItemToolTip(item); });
    connect(this, &CTTreeView::signalEndRenamed, this, &CTDocLayout::slotItemRenamed);
    // Notes each collapsed page or block once. A partial rebuild opens the noted items again
    // through reopenClosedItems; a whole rebuild drops the list, as its new items start open.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        CTDocObject *object = itemLevel(item) >= 3 ? objectOfItem(item) : nullptr;
        if (object && !m_closed.contains(object))
            m_closed.append(object);
    });
}

CTDocLayout::~CTDocLayout()
{
    if (s_panel == this)
        s_panel = nullptr;
    // Items go before the style they are drawn with.
    m_selectionHandling = false;
    clear();
    setTreeStyle(nullptr);
}

CTDocLayout *CTDocLayout::getDocLayout() { return s_panel; }

namespace {

const QString docLayoutCaption = QStringLiteral(" Document Layout ");

} // namespace

int CTDocLayout::captionWidth() const
{
    // Text width plus the header margin and the tree's frame on both sides: a text of 100 with
    // margin 4 and frame 1 gives 100 + 8 + 2 = 110.
    const QHeaderView *h = header();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return h->fontMetrics().horizontalAdvance(docLayoutCaption) + 2 * margin + 2 * frameWidth();
}

QSize CTDocLayout::minimumSizeHint() const
{
    return QSize(0, QTreeWidget::minimumSizeHint().height());
}

// ---- items and objects

int CTDocLayout::itemLevel(const QTreeWidgetItem *item)
{
    // Counts the item and its ancestors: 1 is the document, 2 a section, 3 a page, 4 a block on a
    // page and 5 a child block. The count stops at 5, so deeper child blocks are 5 too; null gives
    // 0.
    if (!item)
        return 0;
    int level = 1;
    for (const QTreeWidgetItem *p = item->parent(); p && level < 5; p = p->parent())
        ++level;
    return level;
}

int CTDocLayout::itemIndex(const QTreeWidgetItem *item)
{
    // Counts from 1 among the siblings; 0 stands for null or the document item. The number is a
    // place in the tree, so it is right only as long as the tree matches the document.
    if (!item || !item->parent())
        return 0;
    return item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(item)) + 1;
}

CTDocObject *CTDocLayout::objectOfItem(QTreeWidgetItem *item) const
{
    // The hash holds guarded pointers, so an item whose object was deleted gives null. So does the
    // document item, which is made without an object.
    return item ? m_objectOf.value(item).data() : nullptr;
}

QTreeWidgetItem *CTDocLayout::findItem(const CTDocObject *object) const
{
    QTreeWidgetItem *item = object ? m_itemOf.value(object) : nullptr;
    // An address reused by a newer object finds the item of the old one, whose pointer is null.
    return item && m_objectOf.value(item) == object ? item : nullptr;
}

QTreeWidgetItem *CTDocLayout::childItem(QTreeWidgetItem *item, int n) const
{
    return item && n >= 1 && n <= item->childCount() ? item->child(n - 1) : nullptr;
}

// With a null parent the item belongs to no tree and the caller has to hang it in. An object, when
// given, is entered in both hashes, which findItem and objectOfItem depend on.
CTListViewItem *CTDocLayout::addItem(QTreeWidgetItem *parent, const QString &text,
                                     const QIcon &icon, CTDocObject *object)
{
    // Items are built away from the tree and hung in at the end: inserted one by one, each
    // would make the tree lay out its rows again.
    CTListViewItem *item = parent ? new CTListViewItem(parent)
                                  : new CTListViewItem(static_cast<QTreeWidget *>(nullptr));
    item->setText(0, text);
    item->setIcon(0, icon);
    item->setRenameEnabled(false);
    // The parent is noted for opening when it gets its first child; testing for exactly 1 keeps it
    // from being noted again for each further child.
    if (parent && parent->childCount() == 1)
        m_toOpen.append(parent);
    if (object) {
        m_itemOf.insert(object, item);
        m_objectOf.insert(item, object);
    }
    return item;
}

CTListViewItem *CTDocLayout::addBlockItem(CTBlock *block, QTreeWidgetItem *parent)
{
    CTListViewItem *item = addItem(parent, blockText(block), blockIcon(block), block);
    item->setDragEnabled(true);
    item->setDropEnabled(true);
    for (CTBlock *child : listedChildren(block))
        addBlockItem(child, item);
    return item;
}

// Has to run while the items still exist, since it walks their children and uses their addresses
// as keys.
void CTDocLayout::forgetSubtree(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forgetSubtree(item->child(i));
    // For an object already deleted the pointer is null, so its entry in m_itemOf stays behind.
    // findItem turns such an entry away because the hash from item to object no longer agrees.
    if (const CTDocObject *object = m_objectOf.take(item))
        m_itemOf.remove(object);
}

void CTDocLayout::rebuildPageItems(CTPage *page, QTreeWidgetItem *pageItem)
{
    // The old items are taken out, then forgotten, then deleted; deleting them first would leave
    // forgetSubtree walking freed items.
    const QList<QTreeWidgetItem *> old = pageItem->takeChildren();
    for (QTreeWidgetItem *child : old)
        forgetSubtree(child);
    qDeleteAll(old);
    // Made apart and added at once, so that a page item in the tree tells the tree one change.
    QList<QTreeWidgetItem *> items;
    const QList<CTBlock *> &blocks = page->blocks();
    // The leading fixedBlockCount() blocks get no item: of five blocks with two fixed, those at
    // positions 2, 3 and 4 are listed.
    for (qsizetype i = page->fixedBlockCount(); i < blocks.size(); ++i)
        items.append(addBlockItem(blocks[i], nullptr));
    if (!items.isEmpty()) {
        pageItem->addChildren(items);
        // These items were made without a parent, so addItem could not note the page for opening.
        m_toOpen.append(pageItem);
    }
}

void CTDocLayout::noteOpenItems(QTreeWidgetItem *item)
{
    if (item->childCount() == 0)
        return;
    m_toOpen.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        noteOpenItems(item->child(i));
}

void CTDocLayout::reopenClosedItems()
{
    const QList<QPointer<CTDocObject>> closed = std::exchange(m_closed, {});
    for (const QPointer<CTDocObject> &object : closed) {
        QTreeWidgetItem *item = findItem(object.data());
        if (item && item->childCount() > 0)
            item->setExpanded(true);
    }
}

void CTDocLayout::markPageStale(QTreeWidgetItem *item)
{
    // Climbs from a block at any depth to its page. The cap in itemLevel does no harm, since a
    // deep block reads 5 until the climb gets near the page.
    while (item && itemLevel(item) > 3)
        item = item->parent();
    const CTDocObject *page = objectOfItem(item);
    // Resetting the noted version makes rebuildBlockItems see the page as changed.
    for (ListedPage &listed : m_listedPages)
        if (listed.page == page)
            listed.version = 0;
}

void CTDocLayout::hangIn(QTreeWidgetItem *docItem)
{
    // setExpanded has no effect on an item outside a tree, so the document item goes in before the
    // noted items are opened.
    addTopLevelItem(docItem);
    // The tree lays its rows out once, later; opening items until then only notes them.
    for (QTreeWidgetItem *item : std::as_const(m_toOpen))
        item->setExpanded(true);
    m_toOpen.clear();
}

void CTDocLayout::buildWholeTree()
{
    // Everything keyed by an item or pointing to one is emptied together with the tree, since
    // clear() deletes the items.
    clear();
    m_itemOf.clear();
    m_objectOf.clear();
    m_toOpen.clear();
    m_listedPages.clear();
    m_closed.clear();
    if (!m_document) {
        setColumnCount(0);
        return;
    }
    if (columnCount() == 0)
        slotDocViewCreated();
    // Room for every item at once, rather than growing step by step through a long document.
    qsizetype items = m_document->sections().size();
    // One section with two pages of three blocks each gives 1 + 2 * (1 + 3) = 9. Child blocks are
    // not counted and fixed blocks are, so this is an estimate; the hashes still grow if it is too
    // small.
    qsizetype pages = 0;
    for (const CTSection *section : m_document->sections()) {
        pages += section->pages().size();
        for (const CTPage *page : section->pages())
            items += 1 + page->blocks().size();
    }
    m_itemOf.reserve(items);
    m_objectOf.reserve(items);
    m_listedPages.reserve(size_t(pages));
    CTListViewItem *docItem
            = addItem(nullptr, m_document->baseName(), layoutIcon(Icon::Document), nullptr);
    const bool sectionsInsertable = m_document->docType() == 1;
    for (CTSection *section : m_document->sections()) {
        CTListViewItem *sectionItem
                = addItem(docItem, section->objectName(), layoutIcon(Icon::Section), section);
        sectionItem->setMenuMask(sectionsInsertable ? 3 : 0);
        for (CTPage *page : section->pages()) {
            CTListViewItem *pageItem
                    = addItem(sectionItem, page->objectName(), layoutIcon(Icon::Page), page);
            pageItem->setMenuMask(3);
            pageItem->setDragEnabled(true);
            pageItem->setDropEnabled(true);
            rebuildPageItems(page, pageItem);
            // Pages are noted in document order. rebuildBlockItems walks sections and pages with a
            // single running index and relies on that order.
            m_listedPages.push_back({page, page->blocksVersion()});
        }
    }
    hangIn(docItem);
}

// Returns false, with the tree still untouched, when sections or pages no longer match the items;
// the caller then builds the whole tree. All checks therefore come before the first change.
bool CTDocLayout::rebuildBlockItems()
{
    QTreeWidgetItem *docItem = topLevelItem(0);
    const QList<CTSection *> &sections = m_document->sections();
    if (!docItem || docItem->childCount() != sections.size())
        return false;
    // Only the pages whose blocks changed since their items were made get new items: a block
    // moved on one page of a thousand costs that page and a look at each page's version.
    struct Changed
    {
        size_t listed;
        CTPage *page;
        QTreeWidgetItem *pageItem;
    };
    std::vector<Changed> changed;
    size_t listed = 0;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        QTreeWidgetItem *sectionItem = docItem->child(int(s));
        const QList<CTPage *> &pages = sections[s]->pages();
        if (sectionItem->childCount() != pages.size())
            return false;
        for (qsizetype p = 0; p < pages.size(); ++p, ++listed) {
            CTPage *page = pages[p];
            // The bounds test comes first, so a document with more pages than were noted is caught
            // before the list is read.
            if (listed == m_listedPages.size() || m_listedPages[listed].page != page)
                return false;
            if (m_listedPages[listed].version == page->blocksVersion())
                continue;
            // A page made where a freed one lay has a version of its own; its item shows the
            // freed page, so the tree is out of step.
            QTreeWidgetItem *pageItem = sectionItem->child(int(p));
            if (objectOfItem(pageItem) != page)
                return false;
            changed.push_back({listed, page, pageItem});
        }
    }
    if (listed != m_listedPages.size())
        return false;

    // Block items are made again, so none of them stays current or selected.
    QTreeWidgetItem *current = itemLevel(currentItem()) <= 3 ? currentItem() : nullptr;
    clearSelection();
    // Has to happen before rebuildPageItems deletes the block items, one of which may be the
    // tree's current item.
    setCurrentItem(current);
    m_toOpen.clear();
    // Past a few pages the document item goes out while they are made, so that the tree hears
    // one change rather than one per page.
    constexpr size_t pagesInPlace = 16;
    if (changed.size() <= pagesInPlace) {
        for (const Changed &c : changed)
            rebuildPageItems(c.page, c.pageItem);
        for (QTreeWidgetItem *item : std::as_const(m_toOpen))
            item->setExpanded(true);
        m_toOpen.clear();
    } else {
        // The open state of the document, section and empty page items stays; the tree forgets
        // it while they are out, so it is noted first. Items with children open as when made.
        if (docItem->isExpanded())
            m_toOpen.append(docItem);
        std::vector<bool> made(m_listedPages.size(), false);
        for (const Changed &c : changed)
            made[c.listed] = true;
        // n follows the same page order as m_listedPages, so made[n] belongs to the page item at
        // hand.
        size_t n = 0;
        for (int s = 0; s < docItem->childCount(); ++s) {
            QTreeWidgetItem *sectionItem = docItem->child(s);
            if (sectionItem->isExpanded())
                m_toOpen.append(sectionItem);
            for (int p = 0; p < sectionItem->childCount(); ++p, ++n) {
                QTreeWidgetItem *pageItem = sectionItem->child(p);
                if (pageItem->isExpanded())
                    m_toOpen.append(pageItem);
                // Unchanged pages keep their old items, so these are noted here. The items of a
                // changed page are about to be deleted and must not be noted; their replacements
                // are noted when made.
                if (!made[n])
                    noteOpenItems(pageItem);
            }
        }
        // Taking the item out does not delete it; hangIn gives it back to the tree.
        takeTopLevelItem(0);
        for (const Changed &c : changed)
            rebuildPageItems(c.page, c.pageItem);
        hangIn(docItem);
        // The tree lost its current item when the document item went out. The pointer is still
        // good because current is a page or higher, and those items are not remade.
        setCurrentItem(current);
    }
    // Versions are noted only once the items exist, so the next comparison starts from what the
    // tree shows.
    for (const Changed &c : changed)
        m_listedPages[c.listed].version = c.page->blocksVersion();
    reopenClosedItems();
    return true;
}

void CTDocLayout::slotDocumentChanged(int code)
{
    // Codes from BlockChanged upwards leave the tree alone. The test relies on the order of the
    // codes, so the value given to a new code decides whether the tree reacts.
    if (code >= CTDocument::BlockChanged)
        return;
    CTParvane *window = CTParvane::instance();
    m_document = window ? window->document() : CTDocumentView::currentDocument();
    // The editor, the held items, the drag pointers and the sibling parent all refer to items that
    // the rebuild may delete, so they are let go first.
    closeEdit();
    dropHeldItems();
    m_dragSource = m_dropTarget = m_lastCurrent = nullptr;
    m_siblingParent = nullptr;
    forgetItems();
    // Restoring the old value later, rather than setting true, lets calls nest: an inner one
    // leaves the flag off for the outer.
    const bool handling = std::exchange(m_selectionHandling, false);
    // Sections and pages stay as they are for a change of blocks, unless they went out of step.
    if (code != CTDocument::BlocksChanged || !m_document || !rebuildBlockItems())
        buildWholeTree();
    m_selectionHandling = handling;
    // The item current before, a page perhaps, is chosen again by the rebuild: what the view has
    // selected is what the tree shows chosen.
    if (CTSelect *select = activeSelectTool()) {
        const QList<CTBlock *> blocks = select->selectedBlocks();
        if (blocks.size() == 1)
            selectBlock(blocks.first());
        else if (!blocks.isEmpty())
            selectBlocks(blocks);
    }
}

void CTDocLayout::slotDocumentRenamed()
{
    if (m_document && topLevelItemCount() > 0)
        topLevelItem(0)->setText(0, m_document->baseName());
}

void CTDocLayout::slotDocViewCreated()
{
    m_view = CTDocumentView::current();
    if (columnCount() == 0) {
        setColumnCount(1);
        setHeaderLabel(docLayoutCaption);
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    }
}

CTDocumentView *CTDocLayout::currentView() const
{
    return m_view ? m_view.data() : CTDocumentView::current();
}

CTSelect *CTDocLayout::activeSelectTool() const
{
    // Gives null unless the window is in tool mode 4 and the view's agent is a CTSelect, so each
    // caller has to test the result.
    CTParvane *window = CTParvane::instance();
    CTDocumentView *view = currentView();
    if (!window || window->toolMode() != 4 || !view)
        return nullptr;
    return dynamic_cast<CTSelect *>(view->getAgent());
}

// ---- queries and mirroring

QList<CTDocObject *> CTDocLayout::getSelectedObjects()
{
    // Held items take precedence; the current item counts only when nothing is held. Items without
    // an object, such as the document item, are left out.
    QList<CTDocObject *> objects;
    if (!m_heldItems.isEmpty()) {
        for (QTreeWidgetItem *item : std::as_const(m_heldItems))
            if (CTDocObject *object = objectOfItem(item))
                objects.append(object);
        return objects;
    }
    if (CTDocObject *object = objectOfItem(currentItem()))
        objects.append(object);
    return objects;
}

QList<CTBlock *> CTDocLayout::heldBlocks() const
{
    QList<CTBlock *> blocks;
    // Held pages and sections are passed over, so the select tool receives blocks only.
    for (QTreeWidgetItem *item : m_heldItems)
        if (itemLevel(item) >= 4)
            if (auto *block = qobject_cast<CTBlock *>(objectOfItem(item)))
                blocks.append(block);
    return blocks;
}

void CTDocLayout::dropHeldItems()
{
    // Returns to single selection and forgets the held items but leaves their marks in the tree; a
    // caller that wants the marks gone calls deselectItems first.
    if (m_multiMode || selectionMode() != QAbstractItemView::SingleSelection) {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setRenameEnabled(true, true);
    }
    m_multiMode = false;
    m_heldItems.clear();
}

void CTDocLayout::selectBlocks(const QList<CTBlock *> &blocks)
{
    const bool handling = std::exchange(m_selectionHandling, false);
    if (m_heldItems.isEmpty())
        clearSelection();
    else
        deselectItems(m_heldItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_multiMode = true;
    closeEdit();
    setRenameEnabled(false, false);
    for (CTBlock *block : blocks)
        if (QTreeWidgetItem *item = findItem(block))
            item->setSelected(true);
    m_selectionHandling = handling;
    // Leaves the same state as releasing the key after a multiple selection: single mode,
    // m_multiMode still on and the items kept in m_heldItems. A later click on another item then
    // ends it.
    m_heldItems = selectedItems();
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CTDocLayout::selectBlock(CTDocObject *object)
{
    QTreeWidgetItem *item = findItem(object);
    if (!item)
        return;
    const bool handling = std::exchange(m_selectionHandling, false);
    // The marks are removed before dropHeldItems empties the list that names them.
    deselectItems(m_heldItems);
    dropHeldItems();
    setCurrentItem(item);
    item->setSelected(true);
    m_selectionHandling = handling;
}

// ---- multiple selection

void CTDocLayout::startMultiSelection()
{
    // The parent of the current item fixes which siblings may join; slotSelectionChanged starts
    // over when the current item moves to another parent.
    m_siblingParent = currentItem() ? currentItem()->parent() : nullptr;
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_multiMode = true;
    closeEdit();
    setRenameEnabled(false, false);
}

void CTDocLayout::holdSelection()
{
    if (selectionMode() != QAbstractItemView::ExtendedSelection)
        return;
    m_heldItems = selectedItems();
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool CTDocLayout::isHeldAmongSeveral(QTreeWidgetItem *item) const
{
    return m_heldItems.size() > 1 && m_heldItems.contains(item);
}

void CTDocLayout::endMultiSelection()
{
    const bool handling = std::exchange(m_selectionHandling, false);
    m_multiMode = false;
    deselectItems(m_heldItems);
    if (currentItem())
        currentItem()->setSelected(true);
    m_heldItems.clear();
    setRenameEnabled(true, true);
    m_selectionHandling = handling;
}

void CTDocLayout::slotSelectionChanged()
{
    m_lastCurrent = currentItem();
    if (!m_selectionHandling || selectionMode() != QAbstractItemView::ExtendedSelection)
        return;
    // The changes below send further selection notices. With the flag off those return early and
    // leave m_heldItems alone while the loop runs over it.
    const bool handling = std::exchange(m_selectionHandling, false);
    QTreeWidgetItem *current = currentItem();
    m_heldItems = selectedItems();
    if (!m_heldItems.isEmpty()) {
        QTreeWidgetItem *parent = current ? current->parent() : nullptr;
        // A selection begun on one page and continued with a block on another starts over with
        // that block alone.
        if (parent != m_siblingParent) {
            deselectItems(m_heldItems);
            m_siblingParent = parent;
            if (current)
                current->setSelected(true);
            m_heldItems = selectedItems();
        }
        // A multiple selection only ever holds siblings.
        for (QTreeWidgetItem *item : std::as_const(m_heldItems))
            if (item->parent() != m_siblingParent)
                item->setSelected(false);
        m_heldItems = selectedItems();
    }
    m_selectionHandling = handling;

    CTDocumentView *view = currentView();
    CTSelect *select = activeSelectTool();
    // With no current item the level is 0, so block stays null and the select tool's selection is
    // cleared below.
    auto *block
            = itemLevel(current) >= 4 ? qobject_cast<CTBlock *>(objectOfItem(current)) : nullptr;
    if (!m_heldItems.isEmpty() && block) {
        if (view)
            view->centerOnBlock(block);
        if (select)
            select->setSelection(heldBlocks(), false);
    } else if (select) {
        select->clearSelection(false);
    }
}

void CTDocLayout::slotClicked(QTreeWidgetItem *item)
{
    // A click that leaves the selection unchanged sends no selection notice, so a multiple
    // selection is ended here too.
    if (!m_multiMode || selectionMode() != QAbstractItemView::SingleSelection
        || isHeldAmongSeveral(item))
        return;
    endMultiSelection();
}

void CTDocLayout::slotSelectionChanged(QTreeWidgetItem *item)
{
    if (!m_selectionHandling)
        return;
    if (m_multiMode && selectionMode() == QAbstractItemView::SingleSelection
        && !isHeldAmongSeveral(item))
        endMultiSelection();
    CTDocumentView *view = currentView();
    CTDocObject *object = objectOfItem(item);
    if (!view || !object)
        return;
    // The level picks the cast, which is unchecked: the tree is built with a section at 2, a page
    // at 3 and blocks from 4 on.
    switch (itemLevel(item)) {
    case 2:
        if (CTPage *first = static_cast<CTSection *>(object)->firstPage())
            view->scrollToPage(first);
        break;
    case 3:
        view->scrollToPage(static_cast<CTPage *>(object));
        break;
    case 4:
    case 5:
        view->centerOnBlock(static_cast<CTBlock *>(object));
        break;
    default:
        break;
    }
}

// ---- keys and focus

void CTDocLayout::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        slotDelete();
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        // While a name is edited these keys belong to the editor, where Shift may just type a
        // capital.
        if (!isEditing())
            startMultiSelection();
        break;
    default:
        break;
    }
    CTTreeView::keyPressEvent(event);
}

void CTDocLayout::keyReleaseEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control) && !isEditing())
        holdSelection();
    CTTreeView::keyReleaseEvent(event);
}

void CTDocLayout::focusOutEvent(QFocusEvent *event)
{
    // The key may be released while another widget has the focus, and that release would not
    // arrive here.
    holdSelection();
    CTTreeView::focusOutEvent(event);
}

// ---- tool tips and renaming

void CTDocLayout::slotShowItemToolTip(QTreeWidgetItem *item)
{
    if (!item)
        return;
    CTDocObject *object = objectOfItem(item);
    QString text;
    switch (itemLevel(item)) {
    case 1:
        text = m_document ? m_document->objectName() : QString();
        break;
    case 2: {
        auto *section = static_cast<CTSection *>(object);
        if (!section || !m_document)
            return;
        const int unit = m_document->unit();
        text = QString::asprintf(" Section:          %u \n Height:            %.2f %s \n"
                                 " Width:             %.2f %s\n Page format:    %s \n"
                                 " Orientation:     %s ",
                                 unsigned(itemIndex(item)), convertUnit(0, section->height(), unit),
                                 qPrintable(unitAbbreviation(unit)),
                                 convertUnit(0, section->width(), unit),
                                 qPrintable(unitAbbreviation(unit)),
                                 qPrintable(pageFormatName(section->pageFormat())),
                                 qPrintable(orientationName(section->orientation())));
        break;
    }
    case 3:
        // The second section's third page shows as 2.3.
        text = QString::asprintf(" Page:  %d.%d ", itemIndex(item->parent()), itemIndex(item));
        break;
    case 4:
        text = QString::asprintf(" Block %d ", itemIndex(item));
        break;
    default:
        text = QString::asprintf(" Child Block %d ", itemIndex(item));
        break;
    }
    item->setToolTip(0, text);
}

void CTDocLayout::slotItemRenamed(CTListViewItem *item)
{
    if (!item)
        return;
    // The document item cannot be renamed from here; its label goes back to the base name.
    if (itemLevel(item) == 1) {
        item->setText(0, m_document ? m_document->baseName() : QString());
        return;
    }
    if (CTDocObject *object = objectOfItem(item))
        object->setObjectName(item->text(0));
    // A block item shows what its block is, whatever it is called: the next rebuild says so.
    if (itemLevel(item) >= 4)
        markPageStale(item);
}

// ---- insert and delete

void CTDocLayout::slotInsert()
{
    QTreeWidgetItem *item = currentItem();
    CTDocObject *object = objectOfItem(item);
    if (!m_document || !object)
        return;
    const int level = itemLevel(item);
    if (level == 2 && m_document->docType() == 1) {
        CTInsertPagesDlg dialog(m_document->sectionCount(), itemIndex(item), 1, true, this,
                                nullptr);
        dialog.setWindowTitle(QStringLiteral("Insert Sections"));
        if (MessageBox::exec(&dialog) == QDialog::Accepted)
            m_document->insertSections(uint(dialog.after()), uint(dialog.count()));
    } else if (level == 3) {
        auto *section = static_cast<CTPage *>(object)->section();
        if (!section)
            return;
        CTInsertPagesDlg dialog(section->pageCount(), itemIndex(item),
                                m_document->docType() == 2 ? 2 : 1, true, this, nullptr);
        if (MessageBox::exec(&dialog) != QDialog::Accepted)
            return;
        // The dialog counts pages within the section, insertPages across the document;
        // documentIndex converts one into the other. An after of 0 names no page and passes 0 on.
        CTPage *after = dialog.after() > 0 ? section->page(uint(dialog.after())) : nullptr;
        const int n = after ? after->documentIndex() : 0;
        m_document->insertPages(uint(n), uint(dialog.count()));
    }
}

void CTDocLayout::slotDelete()
{
    if (!m_document)
        return;
    CTDocumentView *view = currentView();
    if (m_multiMode) {
        if (m_heldItems.isEmpty())
            return;
        // Held items are siblings or blocks mirrored by selectBlocks, so the first one's level
        // decides for all.
        const int level = itemLevel(m_heldItems.first());
        // Every held item is resolved before the first removal: the tree and the numbers move
        // under each removal.
        QList<QPointer<CTDocObject>> held;
        for (QTreeWidgetItem *item : std::as_const(m_heldItems))
            held.append(objectOfItem(item));
        if (level == 2 || level == 3) {
            // beginUpdate and endUpdate have to stay paired, so the loop skips dead objects with
            // continue instead of returning.
            m_document->beginUpdate();
            for (const QPointer<CTDocObject> &object : std::as_const(held)) {
                if (!object)
                    continue;
                if (level == 2) {
                    auto *section = static_cast<CTSection *>(object.data());
                    CTPage *first = section->firstPage();
                    if (first && m_document->containsSection(section))
                        m_document->removePages(uint(first->documentIndex()),
                                                uint(section->pageCount()));
                } else {
                    // Read anew for each page because earlier removals shift the numbers: with
                    // pages 2 and 4 held, page 4 is number 3 once page 2 is gone.
                    const int number = static_cast<CTPage *>(object.data())->documentIndex();
                    if (number > 0)
                        m_document->removePages(uint(number), 1);
                }
            }
            m_document->endUpdate();
        } else if (level >= 4 && view) {
            auto *blocks = new QList<CTBlock *>;
            for (const QPointer<CTDocObject> &object : std::as_const(held))
                if (auto *block = qobject_cast<CTBlock *>(object.data()))
                    blocks->append(block);
            view->removeBlocks(blocks); // takes the list
        }
        return;
    }
    QTreeWidgetItem *item = currentItem();
    CTDocObject *object = objectOfItem(item);
    if (!object)
        return;
    switch (itemLevel(item)) {
    case 2:
        m_document->removeSection(uint(itemIndex(item)));
        break;
    case 3: {
        CTSection *section = static_cast<CTPage *>(object)->section();
        if (!section)
            return;
        CTInsertPagesDlg dialog(section->pageCount(), itemIndex(item), 1, false, this, nullptr);
        if (MessageBox::exec(&dialog) != QDialog::Accepted || dialog.after() <= 0)
            return;
        CTPage *first = section->page(uint(dialog.after()));
        if (first)
            m_document->removePages(uint(first->documentIndex()), uint(dialog.count()));
        break;
    }
    default:
        if (view)
            view->removeBlocks(new QList<CTBlock *> {static_cast<CTBlock *>(object)});
        break;
    }
}

// ---- drag and drop

void CTDocLayout::slotDragEvent()
{
    // Only the current item is dragged, even when several are held; the marks of the held items
    // go, and the source is marked again.
    m_dragSource = currentItem();
    const bool handling = std::exchange(m_selectionHandling, false);
    deselectItems(m_heldItems);
    m_selectionHandling = handling;
    if (m_dragSource)
        m_dragSource->setSelected(true);
}

void CTDocLayout::slotDropEvent()
{
    // The item current at the drop is the target. Source and target stay in their members while
    // the menu is open, for slotMove to read.
    m_dropTarget = currentItem();
    if (!m_dropTarget || m_dropTarget == m_dragSource)
        return;
    runPopup(m_movePopup.get(), QCursor::pos());
}

void CTDocLayout::slotMove()
{
    QTreeWidgetItem *target = m_dropTarget;
    QTreeWidgetItem *source = m_dragSource;
    CTDocObject *targetObject = objectOfItem(target);
    CTDocObject *sourceObject = objectOfItem(source);
    if (!targetObject || !sourceObject || target == source)
        return;
    const int targetLevel = itemLevel(target);
    const int sourceLevel = itemLevel(source);
    if (targetLevel == 3) {
        auto *page = static_cast<CTPage *>(targetObject);
        if (sourceLevel == 3) {
            // Pages move only within their section. movePage gets a place counted from 0: dropped
            // on the third page, the source gets 2.
            if (source->parent() == target->parent())
                page->section()->movePage(static_cast<CTPage *>(sourceObject),
                                          itemIndex(target) - 1);
        } else if ((sourceLevel == 4 && source->parent() != target) || sourceLevel == 5) {
            // A block already directly on the page stays put, while a child block is taken out of
            // its parent, even when that parent is on this same page.
            static_cast<CTBlock *>(sourceObject)->moveToPage(page, false);
        }
        return;
    }
    auto *targetBlock = qobject_cast<CTTextBlock *>(targetObject);
    if (!targetBlock || !targetBlock->isTextBlock() || sourceLevel < 4)
        return;
    if (targetLevel == 4) {
        // A child block dropped on its own direct parent is already there. A target at level 4 has
        // no block above it, so no cycle can arise.
        if (sourceLevel == 4 || source->parent() != target)
            static_cast<CTBlock *>(sourceObject)->moveIntoBlock(targetBlock, false);
    } else if (targetLevel == 5) {
        // A block never goes into its own descendant.
        for (QTreeWidgetItem *p = target->parent(); p && itemLevel(p) > 3; p = p->parent())
            if (p == source)
                return;
        static_cast<CTBlock *>(sourceObject)->moveIntoBlock(targetBlock, false);
    }
}

void CTDocLayout::slotCopy() { }
