#ifndef PARVANE_RESOURCE_H
#define PARVANE_RESOURCE_H

#include "document/docobject.h"

// Abstract stored resource shared by the blocks of a document (pictures derive from it).
// Deliberately without Q_OBJECT: it reports the meta-object of CTDocObject.
class CTResource : public CTDocObject
{
public:
    CTResource();
};

#endif
