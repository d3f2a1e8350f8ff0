/*
 * Supplies a host whose requests do nothing and hands it out from current() whenever no other host
 * is set, so callers can use the result without a null check.
 */
#include "document/viewhost.h"

#include <QPainter>

namespace {
ViewHost *s_currentHost = nullptr;
} // namespace

ViewHost::~ViewHost()
{
    // Destroying a host that has already been replaced must not unset its successor.
    if (s_currentHost == this)
        s_currentHost = nullptr;
}

void ViewHost::repaintBlock(CTBlock *) { }

void ViewHost::repaintContents(const QRect &) { }

std::unique_ptr<QPainter> ViewHost::pagePainter(const CTPage *) { return nullptr; }

void ViewHost::setActiveBlock(CTBlock *) { }

CTBlock *ViewHost::getActiveBlock() const { return nullptr; }

void ViewHost::setRasterOp(QPainter *, RasterOp) { }

MouseState ViewHost::mouseState(const QMouseEvent *) const { return {}; }

void ViewHost::setOverrideCursor(const QCursor &) { }

void ViewHost::restoreOverrideCursor() { }

void ViewHost::drawGrid(QPainter *, CTGridSettings *, const QRect &) { }

QList<CTBlock *> ViewHost::blocksOverPage(const CTPage *) const { return {}; }

ViewHost *ViewHost::current()
{
    static ViewHost nullHost;
    return s_currentHost ? s_currentHost : &nullHost;
}

// Null brings back the do-nothing host.
void ViewHost::setCurrent(ViewHost *host) { s_currentHost = host; }
