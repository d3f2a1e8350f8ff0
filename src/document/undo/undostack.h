#ifndef PARVANE_UNDOSTACK_H
#define PARVANE_UNDOSTACK_H

#include <QList>
#include <QObject>
#include <QPointer>

class CTUndoButton;
class CTUndoFrame;
class CTUndoListBox;
class CTUndoSubFrame;
class QMenu;
class QToolBar;
class QWidget;

// The undo history of one document: frames oldest first, of which the first done ones can be
// undone and the rest redone. Keeps the Edit menu items, the buttons and the two lists in step.
class CTUndoStack : public QObject
{
    Q_OBJECT
public:
    // The new stack becomes the current one.
    explicit CTUndoStack(int level);
    ~CTUndoStack() override;

    // The most recently constructed stack still alive; null when there is none.
    static CTUndoStack *current();

    // Takes the frame; returns the done count afterwards, 0 when the frame is not kept.
    int append(CTUndoFrame *frame);
    // Undoes the n + 1 newest done frames; n lies in 0 .. done - 1.
    void undo(int n);
    // Redoes the n + 1 oldest undone frames; n lies in 0 .. count - done - 1.
    void redo(int n);
    // Asks before frames would be lost; returns the level in force afterwards.
    int setUndoLevel(int level, QWidget *parent);
    void setUndoEnabled(bool enabled);
    void setRedoEnabled(bool enabled);

    // False at level 0 and while undoing or redoing: a new frame would not be kept.
    bool keepsNewFrames() const { return m_level > 0 && !m_replaying; }
    bool isReplaying() const { return m_replaying; }
    // A record that does not open a frame joins the last one.
    void join(CTUndoSubFrame *record);
    // Keeps a record that no frame takes; one that begins an action first releases those of the
    // previous action.
    void park(CTUndoSubFrame *record, bool beginsAction);
    // Called by a frame's destructor: drops the frame from the history if it is there.
    void forgetFrame(CTUndoFrame *frame);

    // Every record made while the stack lives, kept in a frame or not.
    int recordCount() const { return m_recordCount; }
    // Every new record reports itself here, whatever it records.
    void countRecord();

    // Marks the present state as the one last saved, read or made new.
    void setClean();
    // Whether the done frames give back the state marked clean: nothing has been done since, or
    // all of it undone, and no change the history does not keep came in between.
    bool isClean() const;
    // Something changed that no kept frame records: no undo or redo leads back to the clean
    // state any more.
    void spoilClean() { m_cleanReachable = false; }

    int undoLevel() const { return m_level; }
    int frameCount() const { return int(m_frames.size()); }
    int doneCount() const { return m_done; }
    const CTUndoFrame *frame(int index) const { return m_frames.value(index); }
    QToolBar *toolBar() const;
    CTUndoButton *undoButton() const;
    CTUndoButton *redoButton() const;
    CTUndoListBox *undoList() const;
    CTUndoListBox *redoList() const;

public slots:
    void slotUndo();
    void slotRedo();

signals:
    void UndoRedoFinished(int toolMode);
    void UndoRedoStarted();
    // A new action opened its frame, kept or not: a run of records that joined an earlier
    // frame is over.
    void frameOpened();
    // Frames were dropped to lower the undo level: records joining them are over too.
    void framesDropped();
    // A change was recorded, or frames were undone or redone: the document is not what it was.
    // Emitted for every record, of whatever kind, so that no command can change the document
    // without it being seen; while undoing or redoing, before UndoRedoFinished().
    void changed();
    // An undo or redo ended at the clean state.
    void cleanReached();

private:
    void deleteFrameAt(int index);
    void dropOldestFrame();
    void dropUndoneFrames();
    void removeLastUndoRow();
    void clearParked();

    int m_level = 0;
    // Owned by the main window, which may go first.
    QPointer<QMenu> m_editMenu;
    QPointer<QToolBar> m_toolBar;
    QPointer<CTUndoButton> m_undoButton;
    QPointer<CTUndoButton> m_redoButton;
    // Owned by the stack, but children of the main window: QPointer sees if it deleted them.
    QPointer<CTUndoListBox> m_undoList;
    QPointer<CTUndoListBox> m_redoList;
    QList<CTUndoFrame *> m_frames;
    int m_done = 0;

    // Frames and records the history does not keep (level 0, a record with no frame to join, a
    // record made while undoing). The change they describe may still be under way, and a record
    // may own what it took out of the document, so they live until the next action opens a frame
    // (the previous one has ended by then) or until the stack goes.
    QList<CTUndoFrame *> m_parkedFrames;
    QList<CTUndoSubFrame *> m_parkedRecords;
    bool m_replaying = false;
    int m_recordCount = 0;
    // The newest done frame at the clean state, null when none was done; compared, never used.
    const CTUndoFrame *m_cleanFrame = nullptr;
    bool m_cleanReachable = true;
};

#endif
