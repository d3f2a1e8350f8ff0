/*
 * Keeps the pointer to the current tool bar host and supplies one that does nothing, so callers of
 * current() need no null test.
 */
#include "charts/charttoolbarhost.h"

namespace {
ChartToolBarHost *s_chartToolBarHost = nullptr;
} // namespace

ChartToolBarHost::~ChartToolBarHost()
{
    // Only the current host clears the pointer; destroying another leaves it alone.
    if (s_chartToolBarHost == this)
        s_chartToolBarHost = nullptr;
}

bool ChartToolBarHost::objectBarEmpty() const { return true; }

void ChartToolBarHost::build(CTChartObject *) { }

void ChartToolBarHost::clear() { }

int ChartToolBarHost::value(Box) const { return 0; }

void ChartToolBarHost::setValue(Box, int) { }

void ChartToolBarHost::setEnabled(Box, bool) { }

ChartToolBarHost *ChartToolBarHost::current()
{
    static ChartToolBarHost nullHost;
    return s_chartToolBarHost ? s_chartToolBarHost : &nullHost;
}

void ChartToolBarHost::setCurrent(ChartToolBarHost *host) { s_chartToolBarHost = host; }
