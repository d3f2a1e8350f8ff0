/*
 * Translates a RasterOp into the matching Qt composition mode, and for all but Copy also turns the
 * painter's smoothing hints off.
 */
#include "views/rasterop.h"

#include <QPainter>

void setRasterOp(QPainter *painter, RasterOp op)
{
    switch (op) {
    case RasterOp::Copy:
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Returns before the hints are touched: the painter keeps those it has, including any that
        // an earlier raster operation on it switched off.
        return;
    case RasterOp::Xor:
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case RasterOp::NotXor:
        painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        break;
    case RasterOp::Or:
        painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case RasterOp::NotCopy:
        painter->setCompositionMode(QPainter::RasterOp_NotSource);
        break;
    case RasterOp::Invert:
        painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
}
