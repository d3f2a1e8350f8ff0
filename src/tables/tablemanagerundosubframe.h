#ifndef PARVANE_TABLEMANAGERUNDOSUBFRAME_H
#define PARVANE_TABLEMANAGERUNDOSUBFRAME_H

#include "document/undo/undosubframe.h"
#include "tables/table.h"
#include "text/model/textposition.h"

#include <QList>

class CTTableManager;

// A table operation as the user named it. Inserting and deleting the whole table are undone
// here; for every other operation the record only names the frame, and the records of the
// table parts that join it do the undoing. The record keeps its manager.
class CTTableManagerUndoSubFrame : public CTUndoSubFrame
{
public:
    enum Action { Nothing = 0, Restore = 1, Delete = 2, HoldFlow = 3, ReleaseFlow = 4 };

    CTTableManagerUndoSubFrame(bool newFrame, const char *name, CTTableManager *manager,
                               Action undoAction, Action redoAction);
    ~CTTableManagerUndoSubFrame() override;

    void undo() override;
    void redo() override;

    Action undoAction() const { return m_undoAction; }
    Action redoAction() const { return m_redoAction; }

private:
    void perform(Action action);

    CTTableManager *m_manager;
    // Where the anchoring paragraph stood when the record was made: undo and redo bring the text
    // back to that state, so a restored table finds its paragraph there.
    CTTextPosition m_anchorPlace;
    Action m_undoAction;
    Action m_redoAction;
    // The parts' measures while the flow was held, given back when the flow is held again.
    QList<PartMeasures> m_partMeasures;
};

#endif
