#ifndef PARVANE_RASTEROP_H
#define PARVANE_RASTEROP_H

class QPainter;

// How feedback is combined with what is already drawn. Xor and NotXor figures are erased by
// drawing them again.
enum class RasterOp { Copy, Xor, NotXor };

// Sets the mode on a painter of a back buffer. Raster operations are exact only per pixel,
// so antialiasing goes off with them; every figure drawn twice then leaves the picture as it was.
void setRasterOp(QPainter *painter, RasterOp op);

#endif
