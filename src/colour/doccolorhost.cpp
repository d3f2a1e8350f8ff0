/*
 * Keeps one program-wide host pointer, not owned, null until setCurrent() runs.
 */
#include "colour/doccolorhost.h"

namespace {
DocColorHost *s_currentHost = nullptr;
} // namespace

DocColorHost *DocColorHost::current() { return s_currentHost; }

void DocColorHost::setCurrent(DocColorHost *host) { s_currentHost = host; }
