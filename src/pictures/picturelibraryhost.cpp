/*
 * Holds one program-wide host pointer without owning it; null until one is set.
 */
#include "pictures/picturelibraryhost.h"

namespace {
PictureLibraryHost *currentHost = nullptr;
}

PictureLibraryHost *PictureLibraryHost::current() { return currentHost; }

void PictureLibraryHost::setCurrent(PictureLibraryHost *host) { currentHost = host; }
