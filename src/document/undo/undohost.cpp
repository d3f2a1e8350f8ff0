/*
 * Holds the one current host pointer and finds menu actions by id, depth first through submenus.
 */
#include "document/undo/undohost.h"

#include <QAction>
#include <QMenu>

namespace {
UndoHost *s_currentHost = nullptr;
} // namespace

UndoHost *UndoHost::current() { return s_currentHost; }

void UndoHost::setCurrent(UndoHost *host) { s_currentHost = host; }

QAction *findMenuAction(const QMenu *menu, int id)
{
    if (!menu)
        return nullptr;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        bool ok = false;
        // toInt gives 0 for data that is no number; ok keeps that from matching id 0.
        if (action->data().toInt(&ok) == id && ok)
            return action;
        if (QAction *inner = findMenuAction(action->menu(), id))
            return inner;
    }
    return nullptr;
}
