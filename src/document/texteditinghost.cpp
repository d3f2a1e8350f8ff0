#include "document/texteditinghost.h"

#include "document/viewhost.h"

namespace {
TextEditingHost *s_current = nullptr;
} // namespace

TextEditingHost::TextEditingHost() { s_current = this; }

TextEditingHost::~TextEditingHost()
{
    // A host made after this one stays current; none is left dangling.
    if (s_current == this)
        s_current = nullptr;
}

TextEditingHost *TextEditingHost::current() { return s_current; }

void TextEditingHost::endEditingIn(CTBlock *block)
{
    if (ViewHost *view = ViewHost::current(); view && view->getActiveBlock() == block)
        view->setActiveBlock(nullptr);
    if (s_current)
        s_current->forgetBlock(block);
}
