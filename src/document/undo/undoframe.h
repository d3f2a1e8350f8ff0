#ifndef PARVANE_UNDOFRAME_H
#define PARVANE_UNDOFRAME_H

#include <QByteArray>
#include <QList>

class CTUndoSubFrame;

// One user action: its display name, the tool mode when it began and its records in recording
// order. The frame deletes its records; the undo stack deletes the frame.
class CTUndoFrame
{
public:
    // Appends itself to the current undo stack, which owns it from then on.
    explicit CTUndoFrame(const char *name);
    ~CTUndoFrame();

    void append(CTUndoSubFrame *record);
    void undo();
    void redo();

    const QByteArray &name() const { return m_name; }
    int toolMode() const { return m_toolMode; }
    int recordCount() const { return int(m_records.size()); }

    CTUndoFrame(const CTUndoFrame &) = delete;
    CTUndoFrame &operator=(const CTUndoFrame &) = delete;

private:
    QList<CTUndoSubFrame *> m_records;
    QByteArray m_name;
    int m_toolMode = 0;
};

#endif
