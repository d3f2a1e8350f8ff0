#ifndef PARVANE_GUIDESUNDOSUBFRAME_H
#define PARVANE_GUIDESUNDOSUBFRAME_H

#include "document/guides.h"
#include "document/undo/undosubframe.h"

#include <QList>
#include <QPointer>

// One guide action, opening its own undo frame. Guides are found again by value (orientation,
// position and colour), so the record holds copies, never the document's guides.
class CTGuidesUndoSubFrame : public CTUndoSubFrame
{
public:
    enum Kind { Create = 0, Color = 1, Copy = 2, DeleteOne = 3, DeleteSeveral = 4, Move = 5 };

    // changed: the guide in its new state, for Color and Move.
    CTGuidesUndoSubFrame(Kind kind, const char *name, CTGuides *guides,
                         const QList<CTGuideLine> &copies, const CTGuideLine &changed = {});

    void undo() override;
    void redo() override;

private:
    void appendAll();
    void removeAll();
    // Exchanges the colour or position of the guide matching the changed copy with the first
    // copy's; doing it twice is the identity.
    void exchange();

    Kind m_kind;
    QPointer<CTGuides> m_guides; // the document may go before its undo history
    QList<CTGuideLine> m_copies;
    CTGuideLine m_changed;
};

#endif
