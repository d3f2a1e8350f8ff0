#ifndef PARVANE_SHOWNBLOCKS_H
#define PARVANE_SHOWNBLOCKS_H

#include <QHash>
#include <QList>
#include <QRect>

class CTBlock;
class CTDocument;

// What a view's picture shows of a document's blocks: where each one lies, in which stacking
// place and which of its changes. Compared with the blocks as they are now it tells what to
// repaint, whatever command moved, changed, added or removed them: the area a block covered and
// the area it covers.
class ShownBlocks
{
public:
    // The areas (document units) that differ between the picture and the document now, which
    // from here on count as shown.
    QList<QRect> takeChanges(const CTDocument &document);
    // The area every block of the document covered when last compared.
    QRect reach() const { return m_reach; }
    // The picture shows nothing yet: the next comparison repaints every block.
    void clear();

private:
    struct Shown
    {
        QRect area;
        quint64 stamp = 0;
        int flags = 0;
        const void *parent = nullptr;
        int place = 0; // among the parent's blocks: the stacking order
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    void collect(const QList<CTBlock *> &blocks, QHash<const CTBlock *, Shown> *into) const;

    // Keys are never followed: a block removed since may be gone.
    QHash<const CTBlock *, Shown> m_blocks;
    QRect m_reach;
};

#endif
