/*
 * Keeps the pointer to the current layout host and supplies one that does nothing when none is
 * set.
 */
#include "document/layouthost.h"

namespace {
LayoutHost *s_layoutHost = nullptr;
} // namespace

LayoutHost::LayoutHost(QObject *parent) : QObject(parent) { }

LayoutHost::~LayoutHost()
{
    // A host already replaced must not clear its successor.
    if (s_layoutHost == this)
        s_layoutHost = nullptr;
}

void LayoutHost::wrap(CTTextBlock *, int, int) { }

void LayoutHost::wrapWhenFree(CTTextBlock *block, int arg, int mode) { wrap(block, arg, mode); }

LayoutHost *LayoutHost::current()
{
    static LayoutHost nullHost;
    return s_layoutHost ? s_layoutHost : &nullHost;
}

void LayoutHost::setCurrent(LayoutHost *host) { s_layoutHost = host; }
