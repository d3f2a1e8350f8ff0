/*
 * Replays a whole-table undo step: undo and redo hand their stored action to perform, which passes
 * it to the table manager with undo recording switched off.
 */
#include "tables/tablemanagerundosubframe.h"

#include "tables/tablemanager.h"

CTTableManagerUndoSubFrame::CTTableManagerUndoSubFrame(bool newFrame, const char *name,
                                                       CTTableManager *manager, Action undoAction,
                                                       Action redoAction)
    : CTUndoSubFrame(newFrame, name),
      m_manager(manager),
      m_anchorPlace(manager->anchorPlace()),
      m_undoAction(undoAction),
      m_redoAction(redoAction)
{
    // Paired with the release in the destructor, so the manager outlasts the record that may still
    // replay on it.
    m_manager->hold();
    if (undoAction == HoldFlow || redoAction == HoldFlow)
        m_partMeasures = manager->partMeasures();
}

CTTableManagerUndoSubFrame::~CTTableManagerUndoSubFrame() { m_manager->release(); }

void CTTableManagerUndoSubFrame::undo() { perform(m_undoAction); }

void CTTableManagerUndoSubFrame::redo() { perform(m_redoAction); }

void CTTableManagerUndoSubFrame::perform(Action action)
{
    // Replaying records nothing.
    const bool recording = m_manager->testFlags(CTTableManager::RecordUndo);
    m_manager->setFlags(CTTableManager::RecordUndo, false);
    if (action == Restore)
        m_manager->restoreTable(m_anchorPlace);
    else if (action == Delete)
        m_manager->deleteTable();
    else if (action == HoldFlow) {
        // Holding comes first: the measures were taken in the held state and belong to it.
        m_manager->holdFlow();
        m_manager->restorePartMeasures(m_partMeasures);
    }
    else if (action == ReleaseFlow)
        m_manager->releaseFlow();
    // The earlier value goes back rather than true, so a replay begun with recording off leaves it
    // off.
    m_manager->setFlags(CTTableManager::RecordUndo, recording);
}
