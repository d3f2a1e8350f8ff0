#include "tools/guides/guidetool.h"

// Guides are not yet moved or created with the mouse: the view's events pass through.
bool GuideTool::mousePress(CTGuides *, QMouseEvent *) { return false; }

bool GuideTool::mouseMove(CTGuides *, QMouseEvent *) { return false; }

bool GuideTool::mouseRelease(CTGuides *, QMouseEvent *) { return false; }

void GuideTool::draw(CTGuides *, QPainter *, const QRect &) { }
