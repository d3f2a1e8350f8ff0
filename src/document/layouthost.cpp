#include "document/layouthost.h"

namespace {
LayoutHost *s_currentHost = nullptr;
} // namespace

LayoutHost::LayoutHost(QObject *parent) : QObject(parent) { }

LayoutHost::~LayoutHost()
{
    if (s_currentHost == this)
        s_currentHost = nullptr;
}

void LayoutHost::wrap(CTTextBlock *, int, int) { }

LayoutHost *LayoutHost::current()
{
    static LayoutHost nullHost;
    return s_currentHost ? s_currentHost : &nullHost;
}

void LayoutHost::setCurrent(LayoutHost *host) { s_currentHost = host; }
