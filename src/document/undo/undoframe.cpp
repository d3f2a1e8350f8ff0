/*
 * Groups the records of one action so that they are undone and redone as a unit. A frame registers
 * with the current undo stack when constructed and has the stack forget it when destroyed.
 */
#include "document/undo/undoframe.h"

#include "document/undo/undohost.h"
#include "document/undo/undostack.h"
#include "document/undo/undosubframe.h"

CTUndoFrame::CTUndoFrame(const char *name) : m_name(name)
{
    if (UndoHost *host = UndoHost::current())
        m_toolMode = host->toolMode();
    if (CTUndoStack *stack = CTUndoStack::current())
        stack->append(this);
    else
        qWarning("CTUndoFrame: no current undo stack, the frame is not kept");
}

CTUndoFrame::~CTUndoFrame()
{
    if (CTUndoStack *stack = CTUndoStack::current())
        stack->forgetFrame(this);
    // Later records may rely on the state the earlier ones left: free them newest first.
    while (!m_records.isEmpty())
        delete m_records.takeLast();
}

void CTUndoFrame::append(CTUndoSubFrame *record) { m_records.append(record); }

void CTUndoFrame::undo()
{
    // Records A, B, C are undone as C, B, A, so each meets the state it left behind.
    for (qsizetype i = m_records.size() - 1; i >= 0; --i)
        m_records.at(i)->undo();
}

void CTUndoFrame::redo()
{
    for (CTUndoSubFrame *record : std::as_const(m_records))
        record->redo();
}
