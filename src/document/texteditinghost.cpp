#include "document/texteditinghost.h"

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
