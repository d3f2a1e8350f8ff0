#ifndef PARVANE_ITEMLIST_H
#define PARVANE_ITEMLIST_H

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
    const QList<CTDocObject *> &items() const { return m_items; }

public slots:
    void slotSortList();

private:
    QList<CTDocObject *> m_items;
};

#endif
