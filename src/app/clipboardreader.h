#ifndef PARVANE_CLIPBOARDREADER_H
#define PARVANE_CLIPBOARDREADER_H

#include <QList>
#include <QString>
#include <QStringList>

class CTBlock;
class CTPage;

// An encoded entry list taken apart again. The header count is kept as the text states it,
// whatever number of entries follows; an index without an entry answers an empty kind and
// payload.
class CTClipboardReader
{
public:
    explicit CTClipboardReader(QString text);

    int entryCount() const { return m_count; }
    // The entries the text really holds, which the header count may overstate.
    int decodedCount() const { return int(m_entries.size()); }
    // The entry up to its first comma, or the whole entry when it has none.
    QString entryKind(int index) const;
    // The entry after its first comma, or the whole entry when it has none.
    QString entryPayload(int index) const;

private:
    int m_count = 0;
    QStringList m_entries;
};

// Paste's road for blocks: every "TextBlock" and "ObjectBlock" entry read into a new block of the
// page, moved by (10, 10) and inserted with its "Insert Block" undo frame; other kinds are
// skipped, and so is an entry that yields no block with an outline.
// The pictures that "Resource" entries carry are read first, and the blocks then name them
// by their aliases in this document.
QList<CTBlock *> pasteBlockEntries(const CTClipboardReader &reader, CTPage *page);
// Whether the list carries pictures of its own ("Resource" entries).
bool carriesPictures(const CTClipboardReader &reader);

#endif
