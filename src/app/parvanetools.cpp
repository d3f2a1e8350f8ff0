// The main window's side of the tools: the tool mode, the end of a drawing, undo and redo, and
// the Object Bar that tools fill. The Mainbar with its tool buttons comes with the tools.
#include "app/parvane.h"

#include "app/widgets/dockbar.h"
#include "document/blocks/block.h"
#include "tools/select.h"
#include "views/documentview.h"

#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int noTool = 100;
constexpr int selectTool = 4;
constexpr int nodeSelectTool = 5;
constexpr int placeholderId = 121212;

} // namespace

void CTParvane::resetDrawingTools()
{
    m_toolMode = noTool;
    if (m_view)
        m_view->resetMode();
}

CTDockBar *CTParvane::getObjectBar(bool clear, bool deleteWidgets)
{
    if (!m_objectBar) {
        m_objectBar = new CTDockBar(this, QStringLiteral("Object Bar"));
        QToolBar *bar = m_objectBar->toolBar();
        bar->setWindowTitle(QStringLiteral(" Object bar "));
        addToolBar(Qt::BottomToolBarArea, bar);
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        bar->setOrientation(Qt::Horizontal);
        bar->show();
        return m_objectBar;
    }
    m_objectBar->removeWidget(placeholderId, true);
    if (clear) {
        m_objectBarWidth = m_objectBar->contentWidget()->width();
        m_objectBarHeight = m_objectBar->contentWidget()->height();
        m_objectBar->clear(clear && deleteWidgets);
    }
    return m_objectBar;
}

void CTParvane::updateObjectBar()
{
    if (!m_objectBar)
        return;
    if (m_objectBar->count() == 0) {
        if (m_objectBarWidth < 20)
            m_objectBarWidth = 300;
        if (m_objectBarHeight < 20)
            m_objectBarHeight = 20;
        auto *placeholder = new QWidget(m_objectBar->contentWidget());
        m_objectBar->addWidget(placeholder, m_objectBarWidth, m_objectBarHeight, placeholderId);
    }
    m_objectBar->updateBar();
}

void CTParvane::slotNewBlock(CTBlock *block) { m_newBlock = block; }

void CTParvane::slotEndDraw()
{
    if (!m_newBlock)
        return;
    CTBlock *block = m_newBlock;
    m_newBlock = nullptr;
    resetDrawingTools();
    if (!m_view)
        return;
    if (block->isTextBlock()) {
        m_view->setActiveBlock(block);
        return;
    }
    auto *select = new CTSelect(m_view);
    m_view->setAgent(select);
    m_toolMode = selectTool;
    select->selectBlock(block, true);
}

void CTParvane::slotUndoRedoFinished(int)
{
    // A select or node tool never outlives an undo or redo; the user picks it again.
    if (m_toolMode == selectTool || m_toolMode == nodeSelectTool) {
        m_toolMode = noTool;
        if (m_view)
            m_view->resetMode();
    }
    if (m_view)
        m_view->slotRepaintViewport();
}

void CTParvane::slotDocumentChanged(int)
{
    if (m_saveButton)
        m_saveButton->setEnabled(true);
}

// Nothing in the program makes a progress bar, so there is nothing to advance.
void CTParvane::slotProgressStarted(int) { }

void CTParvane::slotSetProgress() { }
