#ifndef PARVANE_FUZZ_UNDOHISTORY_H
#define PARVANE_FUZZ_UNDOHISTORY_H

#include "documentchecker.h"

#include <optional>
#include <QList>

class CTDocument;

// The state the document had after each done frame of its undo stack, so that an undo or redo
// can be checked against what the user saw when that frame was last done. Follow it after every
// action; ask it after every undo or redo.
class UndoHistory
{
public:
    // Starts over from the document as it is, seen as now, with nothing done.
    void reset(CTDocument &document, const DocumentChecker::View &now);
    // After an action that was not an undo or redo: a new frame, a change joining the last
    // frame, or no record at all. Answers what failed, if the action changed the document
    // while no frame was there to take the change.
    QString followAction(CTDocument &document, const DocumentChecker::View &now);
    // After an undo or redo: the document must be as it was when as many frames were done.
    QString checkReplay(CTDocument &document, const DocumentChecker::View &now);
    // How many frames are done according to the last look.
    int done() const { return m_done; }

private:
    void look(CTDocument &document);
    // How many of the frames done at the last look fell off the bottom of a full stack since;
    // -1 when none of them is left.
    int droppedFrames(const CTDocument &document) const;

    // Index d: the state with d frames done; empty where it is not known (a frame that fell
    // off the bottom of a full stack).
    QList<std::optional<DocumentChecker::View>> m_states;
    int m_done = 0;
    int m_frames = 0;
    int m_records = 0;
    const void *m_lastFrame = nullptr;
    QList<const void *> m_doneFrames; // the done frames at the last look, oldest first
};

#endif
