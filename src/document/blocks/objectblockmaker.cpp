/*
 * Holds one shared maker, empty until install() copies another over it; references from current()
 * see the new one.
 */
#include "document/blocks/objectblockmaker.h"

namespace {
ObjectBlockMaker &installed()
{
    static ObjectBlockMaker maker;
    return maker;
}
} // namespace

const ObjectBlockMaker &ObjectBlockMaker::current() { return installed(); }

void ObjectBlockMaker::install(const ObjectBlockMaker &maker) { installed() = maker; }
