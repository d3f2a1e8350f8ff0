#ifndef PARVANE_DOCLAYOUT_H
#define PARVANE_DOCLAYOUT_H

#include "document/blocks/block.h"
#include "views/navigation/treeview.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

class CTDocument;
class CTDocumentView;
class CTPage;
class CTSelect;
class QMenu;

// The panel beside the document view that shows the document as a tree: the document, its
// sections, their pages and the blocks on each page with their child blocks. It follows the
// document's change notices, inserts and deletes sections and pages, deletes and re-parents
// blocks by drag and drop, and mirrors the selection tool's selection both ways. There is one
// panel in the program, reached through getDocLayout() from its construction in the central
// widget to its destruction.
class CTDocLayout : public CTTreeView
{
    Q_OBJECT
public:
    explicit CTDocLayout(QWidget *parent = nullptr);
    ~CTDocLayout() override;

    static CTDocLayout *getDocLayout();

    // The panel may be made as narrow as the user likes: minimum width 0 also for splitters.
    QSize minimumSizeHint() const override;
    // The width at which the header's caption reads whole.
    int captionWidth() const;

    // The objects of the held multiple selection, else of the current item (not the document
    // item); not owned.
    QList<CTDocObject *> getSelectedObjects();
    // The selection tool's blocks as a held multiple selection.
    void selectBlocks(const QList<CTBlock *> &blocks);
    // Selects the item of one page or block, dropping a held multiple selection.
    void selectBlock(CTDocObject *object);

    // 1 document, 2 section, 3 page, 4 block on a page, 5 child block.
    static int itemLevel(const QTreeWidgetItem *item);
    // 1-based among the parent's children; 0 for the document item.
    static int itemIndex(const QTreeWidgetItem *item);
    CTDocObject *objectOfItem(QTreeWidgetItem *item) const;
    QTreeWidgetItem *findItem(const CTDocObject *object) const;
    QMenu *movePopup() const { return m_movePopup.get(); }
    bool multiMode() const { return m_multiMode; }
    const QList<QTreeWidgetItem *> &heldItems() const { return m_heldItems; }

public slots:
    void slotDocumentChanged(int code);
    // The top item follows the document's name, which a save under a new name changes.
    void slotDocumentRenamed();
    void slotSelectionChanged();
    void slotSelectionChanged(QTreeWidgetItem *item);
    void slotDocViewCreated();
    void slotDelete();
    void slotInsert();
    void slotMove();
    void slotCopy();
    void slotShowItemToolTip(QTreeWidgetItem *item);
    void slotDropEvent();
    void slotDragEvent();
    void slotItemRenamed(CTListViewItem *item);
    void slotClicked(QTreeWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The item appended to the parent's children; without a parent, an item not yet in the
    // tree.
    CTListViewItem *addItem(QTreeWidgetItem *parent, const QString &text, const QIcon &icon,
                            CTDocObject *object);
    CTListViewItem *addBlockItem(CTBlock *block, QTreeWidgetItem *parent);
    // Puts the built document item into the tree and opens the items noted for it.
    void hangIn(QTreeWidgetItem *docItem);
    // The page item's children made afresh; items they open are noted in m_toOpen.
    void rebuildPageItems(CTPage *page, QTreeWidgetItem *pageItem);
    // Notes the items of a kept page that a rebuild would open: those with children.
    void noteOpenItems(QTreeWidgetItem *item);
    void forgetSubtree(QTreeWidgetItem *item);
    void reopenClosedItems();
    void markPageStale(QTreeWidgetItem *item);
    void buildWholeTree();
    bool rebuildBlockItems();
    QTreeWidgetItem *childItem(QTreeWidgetItem *item, int n) const;
    void startMultiSelection();
    void holdSelection();
    void endMultiSelection();
    void dropHeldItems();
    bool isHeldAmongSeveral(QTreeWidgetItem *item) const;
    // The select tool of the current view while the main window's tool mode is 4.
    CTSelect *activeSelectTool() const;
    CTDocumentView *currentView() const;
    QList<CTBlock *> heldBlocks() const;

    std::unique_ptr<QStyle> m_style;
    CTDocument *m_document = nullptr;
    QPointer<CTDocumentView> m_view;
    bool m_multiMode = false;
    bool m_selectionHandling = true;
    QList<QTreeWidgetItem *> m_heldItems;
    QTreeWidgetItem *m_siblingParent = nullptr;
    QTreeWidgetItem *m_dragSource = nullptr;
    QTreeWidgetItem *m_dropTarget = nullptr;
    QTreeWidgetItem *m_lastCurrent = nullptr;
    std::unique_ptr<QMenu> m_movePopup;
    // The index between items and objects, made while building; an object that went away reads
    // as none through its QPointer.
    QHash<const CTDocObject *, QTreeWidgetItem *> m_itemOf;
    QHash<const QTreeWidgetItem *, QPointer<CTDocObject>> m_objectOf;
    QList<QTreeWidgetItem *> m_toOpen; // opened once the built items are in the tree
    // The pages as the tree lists them, in tree order, with the state of their blocks that
    // their items show; a version of 0 asks for the items to be made again.
    struct ListedPage
    {
        const CTPage *page;
        quint64 version;
    };
    std::vector<ListedPage> m_listedPages;
    // Page and block items the user closed since the last rebuild: a rebuild would open them.
    QList<QPointer<CTDocObject>> m_closed;
};

#endif
