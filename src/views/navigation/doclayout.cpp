#include "views/navigation/doclayout.h"

namespace {
CTDocLayout *s_panel = nullptr;
}

CTDocLayout::CTDocLayout(QWidget *parent) : QTreeWidget(parent)
{
    s_panel = this;
    setHeaderHidden(true);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setFocusPolicy(Qt::ClickFocus);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    setMinimumWidth(0);
}

CTDocLayout::~CTDocLayout()
{
    if (s_panel == this)
        s_panel = nullptr;
}

CTDocLayout *CTDocLayout::getDocLayout() { return s_panel; }

QSize CTDocLayout::minimumSizeHint() const
{
    return QSize(0, QTreeWidget::minimumSizeHint().height());
}

// The tree has no items yet, so there is nothing to select or rebuild.
void CTDocLayout::selectBlock(CTBlock *) { }

QList<CTDocObject *> CTDocLayout::getSelectedObjects() const { return {}; }

void CTDocLayout::clearSelection() { QTreeWidget::clearSelection(); }

void CTDocLayout::selectBlocks(const QList<CTBlock *> &blocks)
{
    clearSelection();
    for (CTBlock *block : blocks)
        selectBlock(block);
}

void CTDocLayout::slotDocViewCreated() { }

void CTDocLayout::slotDocumentChanged(int) { }
