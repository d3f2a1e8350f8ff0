#ifndef PARVANE_DOCLAYOUT_H
#define PARVANE_DOCLAYOUT_H

#include <QTreeWidget>

class CTBlock;
class CTDocObject;

// The panel beside the document view that shows the document as a tree of sections, pages and
// blocks. There is one panel in the program, reached through getDocLayout() from its
// construction in the central widget to its destruction. For now it is the empty panel.
class CTDocLayout : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CTDocLayout(QWidget *parent = nullptr);
    ~CTDocLayout() override;

    static CTDocLayout *getDocLayout();

    // The panel may be made as narrow as the user likes: minimum width 0 also for splitters.
    QSize minimumSizeHint() const override;

    // Selects the block's item; a page's default text block selects the page's item.
    void selectBlock(CTBlock *block);
    void clearSelection();
    // Shows the selection tool's blocks as the tree's selection; an empty list clears it.
    void selectBlocks(const QList<CTBlock *> &blocks);
    // The sections, pages and blocks selected in the tree, not owned; empty while the tree
    // shows no items.
    QList<CTDocObject *> getSelectedObjects() const;

public slots:
    void slotDocViewCreated();
    void slotDocumentChanged(int code);
};

#endif
