#include "undohistory.h"

#include "document/document.h"
#include "document/undo/undostack.h"

void UndoHistory::look(CTDocument &document)
{
    const CTUndoStack *stack = document.undoStack();
    m_done = stack->doneCount();
    m_frames = stack->frameCount();
    m_records = stack->recordCount();
    m_lastFrame = m_done > 0 ? stack->frame(m_done - 1) : nullptr;
}

void UndoHistory::reset(CTDocument &document, const DocumentChecker::View &now)
{
    look(document);
    m_states.clear();
    m_states.resize(m_done + 1);
    m_states[m_done] = now;
}

QString UndoHistory::followAction(CTDocument &document, const DocumentChecker::View &now)
{
    const CTUndoStack *stack = document.undoStack();
    const int done = stack->doneCount();
    const void *lastFrame = done > 0 ? stack->frame(done - 1) : nullptr;
    QString fault;
    if (done == m_done && lastFrame == m_lastFrame) {
        const bool changed
                = m_states.value(done).has_value() && m_states.value(done)->bytes != now.bytes;
        // With a frame done, the change may have joined it (typing goes on in one record);
        // the undo of that frame tells. With none, nothing can take the change back.
        if (changed && done == 0) {
            fault = QStringLiteral("the document changed without an undo record: ")
                    + DocumentChecker::firstDifference(m_states.value(done)->bytes, now.bytes);
        }
    } else if (done > 0 && lastFrame != m_lastFrame) {
        // New frames: the states below done stay, the oldest may have fallen off a full stack.
        const int added = done - m_done;
        if (added <= 0) {
            // The stack was full: its oldest frame is gone and the rest moved down by one.
            m_states.removeFirst();
            if (!m_states.isEmpty())
                m_states.first().reset();
        }
    }
    m_states.resize(done + 1);
    // Several frames at once: the states between are not known.
    for (int d = m_done + 1; d < done; ++d)
        m_states[d].reset();
    m_states[done] = now;
    look(document);
    return fault;
}

QString UndoHistory::checkReplay(CTDocument &document, const DocumentChecker::View &now)
{
    const int done = document.undoStack()->doneCount();
    const int records = document.undoStack()->recordCount();
    QString fault;
    if (records != m_records)
        fault = QStringLiteral("undoing or redoing recorded %1 new records")
                        .arg(records - m_records);
    else if (done < m_states.size() && m_states.at(done).has_value())
        fault = DocumentChecker::compare(*m_states.at(done), now);
    if (m_states.size() < done + 1)
        m_states.resize(done + 1);
    if (!m_states.at(done).has_value())
        m_states[done] = now;
    look(document);
    return fault;
}
