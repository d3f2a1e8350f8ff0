#ifndef PARVANE_IMAGERESOURCE_H
#define PARVANE_IMAGERESOURCE_H

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class CTPixmap;

// One entry of a document's picture list: a picture and how many holders use it.
struct CTImageResource
{
    CTPixmap *pixmap = nullptr; // deleted by its last release, or with the list
    QString sourcePath; // where it came from; the stored copy for a read picture
    QString alias; // "Timage<id>_<format>", also the stored copy's file name
    unsigned int useCount = 0;
};

// The picture list of a document. The document that owns it makes it current; the picture
// operations reach it there. It owns its entries and, when it goes with the document, their
// pictures, so it must go while the document's item list still exists.
class CTImageResourceList
{
public:
    using Entries = std::vector<std::unique_ptr<CTImageResource>>;

    CTImageResourceList();
    CTImageResourceList(const CTImageResourceList &) = delete;
    CTImageResourceList &operator=(const CTImageResourceList &) = delete;
    ~CTImageResourceList();

    static CTImageResourceList *current();
    static void setCurrent(CTImageResourceList *list);

    // In list order, which is the order the document writes them in.
    Entries &entries() { return m_entries; }
    const Entries &entries() const { return m_entries; }
    CTImageResource *append(std::unique_ptr<CTImageResource> entry);
    // The first entry with that alias, or with that source path; null when none.
    CTImageResource *findAlias(const QString &alias) const;
    CTImageResource *findSource(const QString &sourcePath) const;
    // The alias a reference read from a file names: the one a picture read under a name of the
    // program's own making is listed by, else the alias itself.
    QString readAlias(const QString &alias) const { return m_readAliases.value(alias, alias); }
    // Whether a picture was read under another name; null when not.
    QString renamedAlias(const QString &alias) const { return m_readAliases.value(alias); }
    void setReadAlias(const QString &read, const QString &listed) { m_readAliases[read] = listed; }
    // Deletes the entry, not its picture.
    void remove(const CTImageResource *entry);
    // Deletes every entry with its picture.
    void clear();

private:
    Entries m_entries;
    QHash<QString, QString> m_readAliases;
};

#endif
