#ifndef PARVANE_DEFAULTPALETTE_H
#define PARVANE_DEFAULTPALETTE_H

#include "colour/colormodel.h"

#include <QList>

// The colours of the shared default palette, which the build writes into its file.
QList<Cell> defaultPaletteCells();

#endif
