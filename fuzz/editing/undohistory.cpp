#include "undohistory.h"

#include "document/document.h"
#include "document/undo/undostack.h"

#include <algorithm>

void UndoHistory::look(CTDocument &document)
{
    const CTUndoStack *stack = document.undoStack();
    m_done = stack->doneCount();
    m_frames = stack->frameCount();
    m_records = stack->recordCount();
    m_lastFrame = m_done > 0 ? stack->frame(m_done - 1) : nullptr;
    m_doneFrames.clear();
    for (int i = 0; i < m_done; ++i)
        m_doneFrames.append(stack->frame(i));
}

int UndoHistory::droppedFrames(const CTDocument &document) const
{
    const CTUndoStack *stack = document.undoStack();
    if (m_doneFrames.isEmpty())
        return 0;
    // The frames left keep their order at the bottom of the stack: the shift at which all of
    // them are found again, a frame that was freed and whose memory a new one took being
    // unlikely to line up with the rest.
    for (qsizetype shift = 0; shift < m_doneFrames.size(); ++shift) {
        bool same = true;
        for (qsizetype i = shift; i < m_doneFrames.size() && same; ++i)
            same = stack->frame(int(i - shift)) == m_doneFrames.at(i);
        if (same)
            return int(shift);
    }
    return -1;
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
    // Where the state of the last look stands now.
    int last = m_done;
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
        // New frames: the states below stay, but on a full stack as many of the oldest as the
        // action added beyond its room fell off, and the rest moved down; an action may add
        // several (a paste, a frame for each block).
        const int dropped = droppedFrames(document);
        if (dropped < 0) {
            m_states.clear();
            last = -1;
        } else if (dropped > 0) {
            m_states.remove(0, std::min<qsizetype>(dropped, m_states.size()));
            if (!m_states.isEmpty())
                m_states.first().reset();
            last = m_done - dropped;
        }
    }
    // The states of undone frames went with them; those of several frames made at once are
    // not known.
    m_states.resize(std::clamp<qsizetype>(last + 1, 0, m_states.size()));
    m_states.resize(done + 1);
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
