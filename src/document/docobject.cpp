#include "document/docobject.h"

#include "document/itemlist.h"

CTDocObject::CTDocObject(QObject *parent, const char *name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Without a document there is no registry: the object keeps identifier 0 and is not listed.
    if (CTItemList *list = CTItemList::current())
        m_id = list->registerObject(this);
}

CTDocObject::~CTDocObject()
{
    if (CTItemList *list = CTItemList::current())
        list->remove(this);
}

void CTDocObject::setId(unsigned int id)
{
    m_id = id;
    if (CTItemList *list = CTItemList::current())
        list->idChanged(this, id);
}

QString CTDocObject::typeName() const { return QString::fromLatin1(metaObject()->className()); }
