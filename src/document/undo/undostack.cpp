/*
 * Holds one list of frames, oldest first, split at m_done: frames below the split are done, the
 * rest undone. Undo and redo replay frames and then move the split, while a new action cuts off
 * the undone part and, at a full history, the oldest frame. The two list boxes mirror both parts
 * with the next frame to undo or redo in row 0, so a change to m_frames must be matched there.
 * Frames and records that cannot enter the history are parked until the next action opens. The
 * clean state is remembered as a frame pointer plus a flag saying whether it can still be reached.
 */
#include "document/undo/undostack.h"

#include "document/undo/undobutton.h"
#include "document/undo/undoframe.h"
#include "document/undo/undohost.h"
#include "document/undo/undolistbox.h"
#include "document/undo/undosubframe.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace {

CTUndoStack *s_currentStack = nullptr;

void insertTopRow(CTUndoListBox *list, const QByteArray &name)
{
    if (list)
        list->insertItem(0, QString::fromLatin1(name));
}

void removeRow(CTUndoListBox *list, int row)
{
    // takeItem() only detaches the row, so it has to be deleted here.
    if (list)
        delete list->takeItem(row);
}

void enableItem(QMenu *menu, int id, CTUndoButton *button, bool enabled)
{
    if (QAction *action = findMenuAction(menu, id))
        action->setEnabled(enabled);
    if (button)
        button->setEnabled(enabled);
}

} // namespace

// A negative level counts as 0, at which no frame is kept.
CTUndoStack::CTUndoStack(int level) : m_level(std::max(level, 0))
{
    s_currentStack = this;
    // Without a host the buttons and lists stay null, which the helpers above check for.
    if (UndoHost *host = UndoHost::current()) {
        m_editMenu = host->editMenu();
        m_toolBar = host->fileToolBar();
        m_undoButton = host->undoButton();
        m_redoButton = host->redoButton();
        if (QAction *action = findMenuAction(m_editMenu, MenuId::EditUndo))
            connect(action, &QAction::triggered, this, &CTUndoStack::slotUndo);
        if (QAction *action = findMenuAction(m_editMenu, MenuId::EditRedo))
            connect(action, &QAction::triggered, this, &CTUndoStack::slotRedo);
        m_undoList = new CTUndoListBox(host->mainWidget(), nullptr, Qt::Popup);
        m_redoList = new CTUndoListBox(host->mainWidget(), nullptr, Qt::Popup);
    }
    setUndoEnabled(false);
    setRedoEnabled(false);
}

CTUndoStack::~CTUndoStack()
{
    // The frame leaves the list before it is deleted, so the forgetFrame() call from its
    // destructor finds nothing to remove.
    while (!m_frames.isEmpty())
        delete m_frames.takeLast();
    m_done = 0;
    clearParked();
    setUndoEnabled(false);
    setRedoEnabled(false);
    delete m_undoList;
    delete m_redoList;
    // A newer stack may have taken over as the current one; it must stay.
    if (s_currentStack == this)
        s_currentStack = nullptr;
}

CTUndoStack *CTUndoStack::current() { return s_currentStack; }

QToolBar *CTUndoStack::toolBar() const { return m_toolBar; }

CTUndoButton *CTUndoStack::undoButton() const { return m_undoButton; }

CTUndoButton *CTUndoStack::redoButton() const { return m_redoButton; }

CTUndoListBox *CTUndoStack::undoList() const { return m_undoList; }

CTUndoListBox *CTUndoStack::redoList() const { return m_redoList; }

int CTUndoStack::append(CTUndoFrame *frame)
{
    // A frame appends itself when it opens; taking it twice would delete it twice.
    if (m_frames.contains(frame) || m_parkedFrames.contains(frame))
        return m_done;
    // Sent before the frame is placed and also for a frame that is only parked, so that runs of
    // joining records end in either case.
    emit frameOpened();
    if (m_replaying) {
        // Replaying must not record; keeping the frame would discard the frames being replayed.
        m_parkedFrames.append(frame);
        return 0;
    }
    // The previous action has ended once a new one opens, so what it parked can be released.
    clearParked();
    if (m_level <= 0) {
        m_parkedFrames.append(frame);
        spoilClean();
        return 0;
    }
    // With level 3 and three done frames, the oldest goes and done stays 3. With three frames of
    // which one is done, the two undone ones go and done becomes 2; that already makes room, so
    // the oldest is not dropped as well.
    int done = m_done + 1;
    if (m_frames.size() > m_done) {
        dropUndoneFrames();
    } else if (m_frames.size() == m_level) {
        dropOldestFrame();
        done = m_done;
    }
    m_frames.append(frame);
    m_done = done;
    insertTopRow(m_undoList, frame->name());
    setUndoEnabled(true);
    return m_done;
}

// Runs from the record's base constructor before the record is placed, so slots on changed() see a
// history that does not hold it yet.
void CTUndoStack::countRecord()
{
    ++m_recordCount;
    emit changed();
}

void CTUndoStack::join(CTUndoSubFrame *record)
{
    // A record made during a replay must not grow a frame that is being undone or redone.
    if (m_replaying) {
        park(record, false);
    } else if (!m_frames.isEmpty()) {
        // The frame no longer ends where it ended when the state was marked clean.
        if (m_frames.last() == m_cleanFrame)
            spoilClean();
        m_frames.last()->append(record);
    } else if (!m_parkedFrames.isEmpty()) {
        // No undo reaches a parked frame, so the clean state is lost with this change.
        m_parkedFrames.last()->append(record);
        spoilClean();
    } else {
        park(record, false);
    }
}

void CTUndoStack::park(CTUndoSubFrame *record, bool beginsAction)
{
    // Changes made by a replay belong to the frames being replayed and do not count as unrecorded
    // ones.
    if (!m_replaying)
        spoilClean();
    // Must come before the append below, or the new record would be deleted with the old ones.
    if (beginsAction && !m_replaying)
        clearParked();
    m_parkedRecords.append(record);
    if (beginsAction)
        emit frameOpened();
}

void CTUndoStack::undo(int n)
{
    // A stray call outside the range must not index past the history.
    if (n < 0 || n >= m_done || m_replaying)
        return;
    // With 5 done frames and n = 1, first is 3: frames 4 and 3 are undone, newest first, and done
    // becomes 3.
    const int first = m_done - n - 1;
    const int toolMode = m_frames.at(first)->toolMode();
    // Set before the signal, so that whatever a slot or a frame records from here on is parked.
    m_replaying = true;
    emit UndoRedoStarted();
    for (int i = m_done - 1; i >= first; --i) {
        m_frames.at(i)->undo();
        insertTopRow(m_redoList, m_frames.at(i)->name());
        removeRow(m_undoList, 0);
    }
    // Slots on these two signals still see the old done count and isReplaying() as true.
    emit changed();
    emit UndoRedoFinished(toolMode);
    m_done = first;
    if (m_done == 0)
        setUndoEnabled(false);
    setRedoEnabled(true);
    // Cleared before cleanReached(), whose slots therefore find the stack settled.
    m_replaying = false;
    if (isClean())
        emit cleanReached();
}

void CTUndoStack::redo(int n)
{
    if (n < 0 || n >= m_frames.size() - m_done || m_replaying)
        return;
    // With 5 frames, 3 of them done, and n = 1, last is 4: frames 3 and 4 are redone in that order
    // and done becomes 5.
    const int last = m_done + n;
    m_replaying = true;
    emit UndoRedoStarted();
    const int toolMode = m_frames.at(last)->toolMode();
    for (int i = m_done; i <= last; ++i) {
        m_frames.at(i)->redo();
        insertTopRow(m_undoList, m_frames.at(i)->name());
        removeRow(m_redoList, 0);
    }
    emit changed();
    emit UndoRedoFinished(toolMode);
    m_done = last + 1;
    if (m_done == m_frames.size())
        setRedoEnabled(false);
    setUndoEnabled(true);
    m_replaying = false;
    if (isClean())
        emit cleanReached();
}

void CTUndoStack::slotUndo() { undo(0); }

void CTUndoStack::slotRedo() { redo(0); }

int CTUndoStack::setUndoLevel(int level, QWidget *parent)
{
    level = std::max(level, 0);
    // Nothing would be lost, so there is nothing to ask.
    if (level >= m_frames.size()) {
        m_level = level;
        return m_level;
    }
    // Without a host nobody can be asked, and the frames are dropped straight away.
    if (UndoHost *host = UndoHost::current()) {
        if (!host->confirm(parent ? parent : host->mainWidget(), QStringLiteral("Warning"),
                           QStringLiteral("Decreasing undo level may couse lose of redo list")))
            return m_level;
    }
    emit framesDropped();
    // All undone frames go, not just the surplus: with 6 frames, 2 of them done, and level 4, two
    // frames remain.
    dropUndoneFrames();
    if (m_done >= level) {
        for (int i = m_done - level; i > 0; --i)
            dropOldestFrame();
        // dropOldestFrame() leaves m_done alone. From 5 done frames and level 2, three are dropped
        // and done is set to 2.
        m_done = level;
    }
    if (level == 0)
        setUndoEnabled(false);
    m_level = level;
    return m_level;
}

void CTUndoStack::setUndoEnabled(bool enabled)
{
    enableItem(m_editMenu, MenuId::EditUndo, m_undoButton, enabled);
}

void CTUndoStack::setRedoEnabled(bool enabled)
{
    enableItem(m_editMenu, MenuId::EditRedo, m_redoButton, enabled);
}

void CTUndoStack::forgetFrame(CTUndoFrame *frame)
{
    m_parkedFrames.removeOne(frame);
    const int index = int(m_frames.indexOf(frame));
    if (index < 0)
        return;
    // A null m_cleanFrame means the clean state lies before the first frame, so losing any done
    // frame cuts the way back to it.
    if (frame == m_cleanFrame || (!m_cleanFrame && index < m_done))
        spoilClean();
    // Only a frame deleted from outside gets here; keep done and the lists in step with it.
    m_frames.removeAt(index);
    if (index < m_done) {
        // Rows run newest first: with 4 done frames, frame 1 is in row 2. The row is worked out
        // before m_done changes.
        removeRow(m_undoList, m_done - 1 - index);
        --m_done;
    } else {
        removeRow(m_redoList, index - m_done);
    }
    setUndoEnabled(m_done > 0);
    setRedoEnabled(m_done < m_frames.size());
}

void CTUndoStack::setClean()
{
    // The newest done frame stands for the whole state, since the frames below it are fixed by
    // their order.
    m_cleanFrame = m_done > 0 ? m_frames.at(m_done - 1) : nullptr;
    m_cleanReachable = true;
}

bool CTUndoStack::isClean() const
{
    // Frames are compared by address only, so the flag must be spoiled before the clean frame is
    // deleted; a later frame could get the same address.
    return m_cleanReachable && (m_done > 0 ? m_frames.at(m_done - 1) : nullptr) == m_cleanFrame;
}

// Taking the frame out first keeps forgetFrame() from adjusting m_done and the lists a second
// time; the callers do that.
void CTUndoStack::deleteFrameAt(int index) { delete m_frames.takeAt(index); }

void CTUndoStack::dropOldestFrame()
{
    // Undoing all that is left no longer reaches the state before the oldest frame.
    if (!m_cleanFrame || m_cleanFrame == m_frames.first())
        spoilClean();
    deleteFrameAt(0);
    removeLastUndoRow();
}

// Sets the redo side to empty in one go; a clean state among the undone frames is lost with them.
void CTUndoStack::dropUndoneFrames()
{
    while (m_frames.size() > m_done) {
        if (m_frames.last() == m_cleanFrame)
            spoilClean();
        deleteFrameAt(int(m_frames.size()) - 1);
    }
    setRedoEnabled(false);
    if (m_redoList)
        m_redoList->clear();
}

void CTUndoStack::removeLastUndoRow()
{
    // The oldest frame is in the last row.
    if (m_undoList)
        removeRow(m_undoList, m_undoList->count() - 1);
}

void CTUndoStack::clearParked()
{
    while (!m_parkedRecords.isEmpty())
        delete m_parkedRecords.takeLast();
    while (!m_parkedFrames.isEmpty())
        delete m_parkedFrames.takeLast();
}
