#ifndef PARVANE_RASTEROP_H
#define PARVANE_RASTEROP_H

#include "document/viewhost.h"

class QPainter;

// Sets the mode on a painter of a back buffer. Raster operations are exact only per pixel,
// so antialiasing goes off with them; every figure drawn twice then leaves the picture as it was.
void setRasterOp(QPainter *painter, RasterOp op);

#endif
