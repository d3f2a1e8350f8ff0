// The main window's menu state: each menu enables and checks its items just before it opens,
// and enables them all again when it closes.
#include "app/parvane.h"

#include "app/clipboardclient.h"
#include "app/widgets/dockbar.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/gridsettings.h"
#include "document/undo/undohost.h"
#include "text/editing/wordprocessor.h"
#include "views/documentview.h"
#include "views/navigation/doclayout.h"
#include "views/ruler/ruler.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

constexpr int textDocument = 1;
// The same number as the constant in the Edit commands; the two must agree, or Select All would be
// enabled by another rule than it runs by.
constexpr int selectToolMode = 4;

constexpr int undoId = 11010;
constexpr int cellsId = 13090;
constexpr int insertTableId = 13010;

void enable(const QMenu *menu, int id, bool on)
{
    // An id the menu does not hold is passed over silently, so a menu may lack some of the items
    // named for it.
    if (QAction *action = findMenuAction(menu, id))
        action->setEnabled(on);
}

void enable(const QMenu *menu, std::initializer_list<int> ids, bool on)
{
    for (const int id : ids)
        enable(menu, id, on);
}

void check(const QMenu *menu, int id, bool on)
{
    if (QAction *action = findMenuAction(menu, id))
        action->setChecked(on);
}

struct ObjectItem
{
    const char *text;
    bool enabled;
};

// Edit > Object by the kind of object an object block holds.
ObjectItem objectItemFor(int heldKind)
{
    switch (heldKind) {
    case CTObjectBlock::Nothing:
        return {"Object", false};
    case CTObjectBlock::Picture:
        return {"&Image", false};
    case CTObjectBlock::Chart:
        return {"C&hart", true};
    case CTObjectBlock::Calendar:
        return {"Ca&lendar", true};
    case 4: // an equation; none is ever made here
        return {"E&quation", false};
    case CTObjectBlock::ArtText:
        return {"&Arttext", true};
    // A kind not listed above still gets an enabled item under the general name.
    default:
        return {"Object", true};
    }
}

} // namespace

void CTParvane::updateFileMenu()
{
    enable(m_fileMenu, 10050, m_document && m_document->isModified());
    enable(m_fileMenu, {10060, 10070, 10090, 10080}, m_document != nullptr);
}

void CTParvane::updateEditMenu()
{
    CTTextBlock *textBlock = activeTextBlock();
    const bool blockSelected = hasSelectedBlocks()
            || (textBlock && CTWordProcessor::of(m_document.get())
                && CTWordProcessor::of(m_document.get())->hasSelection());
    enable(m_editMenu, {11040, 11030, 11060}, blockSelected);

    // The menu opens at once with what the system clipboard offers; the shared clipboard's
    // answer, which a busy or stopped server may hold back, follows while it is open.
    enable(m_editMenu, 11050,
           m_clipboard && pasteEnabledFor(CTClipboardClient::contentKindFrom(0)));
    // A query from an earlier opening may still be running; it ends before a new question is asked
    // and a new deadline set.
    m_pasteQuery->stop();
    if (m_clipboard && m_clipboard->askContentKind()) {
        m_pasteDeadline = QDeadlineTimer(CTClipboardClient::waitLimit());
        m_pasteQuery->start();
    }
    enable(m_editMenu, {11080, 11090}, textBlock != nullptr);
    // Follows the two branches of slotEditSelectAll(): with the select tool there must be blocks
    // to select, otherwise a text block must be active.
    enable(m_editMenu, 11070,
           m_toolMode == selectToolMode ? m_document && !m_document->userBlocks().isEmpty()
                                        : textBlock != nullptr);

    QAction *object = findMenuAction(m_editMenu, 11100);
    if (!object)
        return;
    // Stays like this, disabled, unless the select tool has a single selected block.
    ObjectItem item {"Object", false};
    if (CTBlock *block = singleSelectedBlock())
        item = block->isTextBlock()
                ? ObjectItem {"Text", true}
                : objectItemFor(static_cast<CTObjectBlock *>(block)->heldKind());
    object->setText(QString::fromLatin1(item.text));
    object->setEnabled(item.enabled);
}

void CTParvane::pollPasteState()
{
    // Closing the menu enables its items again, so an answer that comes afterwards must not
    // disable Paste.
    if (!m_clipboard || !m_editMenu->isVisible()) {
        m_pasteQuery->stop(); // a late answer is drained by the next question
        return;
    }
    const int kind = m_clipboard->polledContentKind(m_pasteDeadline);
    // A negative kind means there is no answer yet: the timer runs on and asks again.
    if (kind < 0)
        return;
    m_pasteQuery->stop();
    enable(m_editMenu, 11050, pasteEnabledFor(kind));
}

// The kinds are those slotEditPaste() switches on: 2 and 3 go into the active text block, 1 and 4
// onto a page found through the layout tree's selection. Any other kind disables Paste.
bool CTParvane::pasteEnabledFor(int kind) const
{
    switch (kind) {
    case 2:
    case 3:
        return activeTextBlock() != nullptr;
    case 1:
    case 4: {
        CTDocLayout *tree = CTDocLayout::getDocLayout();
        return tree && !tree->getSelectedObjects().isEmpty();
    }
    default:
        return false;
    }
}

void CTParvane::updateViewMenu()
{
    const bool document = m_document != nullptr;
    enable(m_viewMenu, {12040, 12050, 12060, 12070}, document);
    enable(m_viewMenu, 12030, m_objectBar != nullptr);
    check(m_viewMenu, 12040, document && m_document->gridSettings()->display);
    // isHidden() tells whether the ruler itself was hidden; isVisible() would also be false while
    // a parent window is not shown.
    check(m_viewMenu, 12050, m_view && !m_view->getHorizontalRuler()->isHidden());
    check(m_viewMenu, 12060, isDockBarShown(m_mainBar));
    check(m_viewMenu, 12030, isDockBarShown(m_objectBar));
    check(m_viewMenu, 12070, m_showAll);
}

void CTParvane::updateFormatMenu()
{
    const bool textBlock = activeTextBlock() != nullptr;
    enable(m_formatMenu, {15010, 15020, 15030, 15040, 15050}, textBlock);
    CTBlock *active = activeBlock();
    enable(m_formatMenu, 15060, active && active->isSelectable());
    // This item accepts any number of selected blocks; those on the next line need a single one.
    enable(m_formatMenu, 22010, hasSelectedBlocks());
    enable(m_formatMenu, {22020, 22030, 22040, 22050}, singleSelectedBlock() != nullptr);
}

void CTParvane::updateInsertMenu()
{
    enable(m_insertMenu, 14050, m_document != nullptr);
    enable(m_insertMenu, 14060, m_document && m_document->docType() == textDocument);
    enable(m_insertMenu, {14010, 14020, 14030, 14040}, singleSelectedObjectBlock() != nullptr);
}

void CTParvane::updateTableMenu()
{
    enable(m_tableMenu, insertTableId, tableInsertionBlock() != nullptr);
}

void CTParvane::updateToolsMenu() { enable(m_toolsMenu, {20030, 20040}, m_document != nullptr); }

// Watches the menu bar for keys and focus, and the menus for closing. Events are only observed
// here: each one is still passed to the base class.
bool CTParvane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == menuBar()) {
        // Checked once the bar has handled the event and left or kept its keyboard mode.
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::FocusIn)
            QTimer::singleShot(0, this, &CTParvane::returnFocusFromMenuBar);
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Hide)
        if (auto *menu = qobject_cast<QMenu *>(watched))
            reEnableItems(menu);
    return QMainWindow::eventFilter(watched, event);
}

// Undoes the disabling done when a menu opened. A disabled QAction also ignores its shortcut, and
// the update methods run only on opening, so an item left disabled would stay dead to the keyboard
// after its condition had changed. The commands therefore have to check their own preconditions.
void CTParvane::reEnableItems(QMenu *menu)
{
    const QList<QAction *> items = menu->actions();
    // The table menu is known by its fifth item, hence the size check first. Only its insert item
    // is enabled again; the others keep their state.
    if (items.size() > 4 && items.at(4)->data().toInt() == cellsId) {
        enable(menu, insertTableId, true);
        return;
    }
    // A menu that begins with the undo item keeps the state of its first two items: the loop
    // starts at index 2 there and at 0 in other menus. An empty menu gives 0 and no pass.
    const qsizetype from = !items.isEmpty() && items.at(0)->data().toInt() == undoId ? 2 : 0;
    for (qsizetype i = from; i < items.size(); ++i)
        items.at(i)->setEnabled(true);
}
