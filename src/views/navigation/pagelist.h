#ifndef PARVANE_PAGELIST_H
#define PARVANE_PAGELIST_H

#include <QString>

#include <vector>

// One tab of the page strip.
struct CTPageEntry
{
    bool selected = false; // drawn as part of the current spread
    int number = 0; // the page number the entry was named with
    QString name;
};

// The page strip's entries in page order, with the rule that names them: the text before, the
// number and the text after. An index past the end reads as an empty entry, never an error.
class CTPageList
{
public:
    // Entries 1 to count, each named by its number.
    void init(int count, const QString &before, const QString &after, bool keepNames);
    // New entries at 0-based position after; false (nothing changed) when after or count is out
    // of range.
    bool insert(int after, int count);
    // From the 1-based entry first on, clipped at the end; false when nothing can be removed.
    bool remove(int first, int count);
    // Stores the texts and names every entry by its position.
    void renumber(const QString &before, const QString &after);
    const CTPageEntry &at(int index) const;
    // Flips the selected state; false past the end.
    bool toggle(int index);
    void setSelected(int index, bool selected);
    void setName(int index, const QString &name);
    void clear() { m_entries.clear(); }

    int size() const { return int(m_entries.size()); }
    QString before() const { return m_before; }
    QString after() const { return m_after; }
    bool keepNames() const { return m_keepNames; }
    void setKeepNames(bool keep) { m_keepNames = keep; }

private:
    void name(int index, int number);
    bool valid(int index) const { return index >= 0 && index < size(); }

    std::vector<CTPageEntry> m_entries;
    QString m_before;
    QString m_after;
    bool m_keepNames = false;
};

#endif
