#ifndef PARVANE_CLIPBOARDWRITER_H
#define PARVANE_CLIPBOARDWRITER_H

#include <QString>
#include <QStringList>

// Collects the entries of one Cut or Copy: while it lives its list is the one blocks and the
// text editor add to (addClipboardEntry). At most one exists at a time.
class CTClipboardWriter
{
public:
    CTClipboardWriter();
    ~CTClipboardWriter();

    CTClipboardWriter(const CTClipboardWriter &) = delete;
    CTClipboardWriter &operator=(const CTClipboardWriter &) = delete;

    const QStringList &entries() const { return m_entries; }

private:
    QStringList m_entries;
    QStringList *m_previous = nullptr;
};

// The current entry list as one text: the count and "#", then each entry's length in
// characters, "#" and the entry. "0#" without a writer or entries. Entries name pictures by
// their aliases, which mean nothing to another document: each picture of the current document
// that an entry names follows the entries once, as a "Resource" entry that Paste reads first.
QString encodeClipboardEntries();

#endif
