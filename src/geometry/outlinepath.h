#ifndef PARVANE_OUTLINEPATH_H
#define PARVANE_OUTLINEPATH_H

#include <QPainterPath>

class CTGShape;

// The outline as a closed path of its nodes' curves, in document coordinates: what a device
// finer than the screen cuts a block's contents to, where the screen uses the outline's mask.
QPainterPath outlinePath(CTGShape *shape);

#endif
