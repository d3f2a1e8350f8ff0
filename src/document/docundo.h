#ifndef PARVANE_DOCUNDO_H
#define PARVANE_DOCUNDO_H

#include "document/chainplace.h"
#include "document/undo/undosubframe.h"

#include <QPointer>

#include <optional>

class CTDocument;
class CTPage;
class CTSection;

// One action on the document's structure with its values. The code says which values count:
// rows, columns, the arrangement, sizes, flags, orientation and format go in value; an inserted
// or removed section or page with its 0-based index; margins top, bottom, left, right.
struct CTDocAction
{
    int code = -1;
    QPointer<CTSection> section;
    QPointer<CTPage> page;
    int index = 0;
    int value = 0;
    int margins[4] = {0, 0, 0, 0};
    // Putting back a page taken out returns its default block to where it was in its chain.
    std::optional<CTChainPlace> chainPlace;
};

// Undo of a change of the document's structure or layout settings. It keeps the action its undo
// performs and the action its redo performs, and runs them through the document's ordinary
// operations with recording off.
class CTDocUndo : public CTUndoSubFrame
{
public:
    CTDocUndo(bool newFrame, const char *name, CTDocument *document);
    ~CTDocUndo() override;

    void setUndo(const CTDocAction &action);
    void setRedo(const CTDocAction &action);
    const CTDocAction &undoAction() const { return m_undo; }
    const CTDocAction &redoAction() const { return m_redo; }

    void undo() override;
    void redo() override;
    void apply(const CTDocAction &action);

private:
    void run(const CTDocAction &action);
    void store(CTDocAction &slot, const CTDocAction &action);
    void release(const CTDocAction &action);

    CTDocAction m_undo;
    CTDocAction m_redo;
    CTDocument *m_document; // outlives every record: it deletes the undo stack first
};

#endif
