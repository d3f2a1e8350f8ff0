#ifndef PARVANE_ITEMLIST_H
#define PARVANE_ITEMLIST_H

#include <QHash>
#include <QList>
#include <QObject>

class CTDocObject;

// Registry of the stored objects of one document: hands out identifiers and finds objects by
// them. It lists objects without owning them. One registry is current at a time; the document
// that creates it makes it current.
class CTItemList : public QObject
{
    Q_OBJECT
public:
    CTItemList();
    ~CTItemList() override;

    static CTItemList *current();
    static void setCurrent(CTItemList *list);

    unsigned int registerObject(CTDocObject *object);
    void idChanged(CTDocObject *object, unsigned int id);
    CTDocObject *find(unsigned int id) const;
    unsigned int idOf(const CTDocObject *object) const;
    bool removeId(unsigned int id);
    bool remove(CTDocObject *object);

    // Registration order, or ascending identifiers after a sort.
    const QList<CTDocObject *> &items() const;

public slots:
    void slotSortList();

private:
    struct Entry
    {
        qsizetype slot; // position in m_items
        unsigned int id; // the identifier the object is filed under
    };

    void file(CTDocObject *object, qsizetype slot, unsigned int id);
    void unfile(const CTDocObject *object, unsigned int id);
    void compact() const;

    // A document registers and drops tens of thousands of objects, and the readers look up one
    // identifier per link: the list keeps gaps where objects left (closed up now and then), and
    // two hashes find an object's place and the objects of an identifier without a scan.
    mutable QList<CTDocObject *> m_items;
    mutable QHash<const CTDocObject *, Entry> m_entries;
    QHash<unsigned int, QList<CTDocObject *>> m_byId; // each in list order
    mutable qsizetype m_gaps = 0;
};

#endif
