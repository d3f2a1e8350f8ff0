// The main window's View, Insert, Format and Tools commands: the bars and rulers, Show All,
// inserting pages and sections, Format > Block, the painting order and alignment of the
// selection, and the pattern and gradient editors.
#include "app/parvane.h"

#include "app/messagebox.h"
#include "app/widgets/dockbar.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/patterndlg.h"
#include "document/blocks/block.h"
#include "document/document.h"
#include "document/undo/undohost.h"
#include "tools/select.h"
#include "views/documentview.h"
#include "views/navigation/insertpagesdlg.h"
#include "views/ruler/ruler.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace {

// These commands change the document, the selection or a bar, and the View ones then set the menu
// check to match. Bars are flipped through toggleDockBar() or their own hidden flag, and the state
// read back afterwards goes to setViewChecked(). Selection commands go through the select tool,
// which activeSelectTool() yields only in tool mode 4, so they do nothing when there is none. Page
// and section commands return early without a document and change it only after their dialog is
// accepted.
constexpr int textDocument = 1;
constexpr int book = 2;
constexpr int selectToolMode = 4;

// Ids of the View menu's items, by which setViewChecked() finds the action to check.
constexpr int viewRulersId = 12050;
constexpr int viewStandardBarId = 12010;
constexpr int viewMainBarId = 12060;
constexpr int viewObjectBarId = 12030;
constexpr int viewStatusBarId = 12020;
constexpr int viewShowAllId = 12070;

} // namespace

void CTParvane::setViewChecked(int id, bool on)
{
    // setChecked() does not emit triggered, so updating the check cannot run the menu command a
    // second time.
    if (QAction *action = findMenuAction(m_viewMenu, id))
        action->setChecked(on);
}

bool CTParvane::isDockBarShown(const CTDockBar *bar)
{
    if (!bar)
        return false;
    const QWidget *shown = bar->isDocked() ? static_cast<QWidget *>(bar->toolBar())
                                           : static_cast<QWidget *>(bar->contentWidget());
    // isHidden() is true only for a widget hidden itself, so a bar still counts as shown while the
    // main window around it is not visible.
    return shown && !shown->isHidden();
}

// The result is the state after the flip, ready to be used as the menu check. False means either
// that the bar is now hidden or that there was no widget to flip.
bool CTParvane::toggleDockBar(CTDockBar *bar)
{
    if (!bar)
        return false;
    QWidget *shown = bar->isDocked() ? static_cast<QWidget *>(bar->toolBar())
                                     : static_cast<QWidget *>(bar->contentWidget());
    if (!shown)
        return false;
    // Passing the hidden flag to setVisible() inverts the state: hidden gives setVisible(true),
    // shown gives setVisible(false).
    shown->setVisible(shown->isHidden());
    return !shown->isHidden();
}

// ---- View

void CTParvane::slotViewStandartToolBar()
{
    statusBar()->showMessage(QStringLiteral("Toggle toolbar..."));
    m_fileToolBar->setVisible(m_fileToolBar->isHidden());
    setViewChecked(viewStandardBarId, !m_fileToolBar->isHidden());
    statusBar()->showMessage(QStringLiteral("Ready."));
}

void CTParvane::slotViewStatusBar()
{
    statusBar()->showMessage(QStringLiteral("Toggle statusbar..."));
    statusBar()->setVisible(statusBar()->isHidden());
    setViewChecked(viewStatusBarId, !statusBar()->isHidden());
    statusBar()->showMessage(QStringLiteral("Ready."));
}

void CTParvane::slotViewObjectBar()
{
    statusBar()->showMessage(QStringLiteral("Toggle objectbar..."));
    // The Object Bar is made on first use; until then the item's check is left untouched.
    if (m_objectBar)
        setViewChecked(viewObjectBarId, toggleDockBar(m_objectBar));
    statusBar()->showMessage(QStringLiteral("Ready."));
}

void CTParvane::slotViewMainDockBar()
{
    statusBar()->showMessage(QStringLiteral("Toggle mainbar..."));
    if (m_mainBar)
        setViewChecked(viewMainBarId, toggleDockBar(m_mainBar));
    statusBar()->showMessage(QStringLiteral("Ready."));
}

void CTParvane::slotViewRulers()
{
    statusBar()->showMessage(QStringLiteral("Toggle rulers..."));
    if (!m_view) {
        // Without a view there are no rulers, so the check is cleared.
        setViewChecked(viewRulersId, false);
    } else if (!m_view->getHorizontalRuler()->isHidden()) {
        // The horizontal ruler alone decides the state for both rulers.
        m_view->hideRulers();
        setViewChecked(viewRulersId, false);
    } else {
        m_view->showRulers();
        setViewChecked(viewRulersId, true);
    }
    statusBar()->showMessage(QStringLiteral("Ready."));
}

void CTParvane::slotViewShowAll()
{
    if (!m_document)
        return;
    // The flag must flip first, because applyShowAll() reads it.
    m_showAll = !m_showAll;
    applyShowAll();
    setViewChecked(viewShowAllId, m_showAll);
    if (CTSelect *select = activeSelectTool())
        select->setShowAnchor(m_showAll);
}

// ---- Insert

void CTParvane::slotInsertPage()
{
    if (!m_document)
        return;
    CTInsertPagesDlg dialog(m_document->pageCount(), 1, m_document->docType() == book ? 2 : 1, true,
                            nullptr, nullptr);
    if (MessageBox::exec(&dialog) == QDialog::Accepted)
        m_document->insertPages(uint(dialog.after()), uint(dialog.count()));
}

void CTParvane::slotInsertSection()
{
    // Only document type 1 takes sections; a book, type 2, is turned away here.
    if (!m_document || m_document->docType() != textDocument)
        return;
    CTInsertPagesDlg dialog(m_document->sectionCount(), 1, 1, true, nullptr, nullptr);
    // The dialog is the one used for pages, so its title is replaced.
    dialog.setWindowTitle(QStringLiteral("Insert Sections"));
    if (MessageBox::exec(&dialog) == QDialog::Accepted)
        m_document->insertSections(uint(dialog.after()), uint(dialog.count()));
}

// ---- Format

void CTParvane::slotFormatBlock()
{
    // The block is fetched before the tool switch below and kept in a local, so the selection does
    // not depend on what is active afterwards.
    CTBlock *block = activeBlock();
    if (!block || !block->isSelectable())
        return;
    // Pressed again, the Select button would take the tool away.
    if (m_toolMode != selectToolMode)
        slotControlSel();
    // Asked for after the switch, since slotControlSel() may have just put a new select tool into
    // the view.
    if (CTSelect *select = activeSelectTool())
        select->selectBlock(block, true);
}

// Takes the order command as a member pointer, so the four slots below share one check. With two
// blocks selected singleSelectedBlock() is null and nothing moves.
void CTParvane::reorderSelectedBlock(void (CTBlock::*order)(int))
{
    if (CTBlock *block = singleSelectedBlock())
        (block->*order)(1);
}

void CTParvane::slotLayoutBehind() { reorderSelectedBlock(&CTBlock::slotSendBack); }

// The names cross here: Front runs slotBringForward, while Forward runs slotLevelForward.
void CTParvane::slotLayoutFront() { reorderSelectedBlock(&CTBlock::slotBringForward); }

void CTParvane::slotLayoutBackward() { reorderSelectedBlock(&CTBlock::slotLevelBack); }

void CTParvane::slotLayoutForward() { reorderSelectedBlock(&CTBlock::slotLevelForward); }

void CTParvane::slotLayoutAligment()
{
    // Blocks count as selected only while the select tool is on, which is why the tool pointer is
    // used without a null check.
    if (hasSelectedBlocks())
        activeSelectTool()->slotAlign();
}

// ---- Tools

void CTParvane::slotPattern()
{
    // The dialog lives on the stack for the length of exec, and its result is not read here.
    CTPatternDlg dialog(this, false, nullptr);
    MessageBox::exec(&dialog);
}

void CTParvane::slotGradient()
{
    CTGradientDlg dialog(this, false, nullptr, nullptr);
    MessageBox::exec(&dialog);
}
