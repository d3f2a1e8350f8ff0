/*
 * Supplies the cancelling answers for the editing dialogs and keeps the one program-wide pointer
 * to the host in use. The edit calls here return null or false and leave their arguments
 * untouched, so a host overrides just the dialogs it offers.
 */
#include "document/editorhost.h"

#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"

namespace {
EditorHost *s_currentHost = nullptr;
} // namespace

EditorHost::~EditorHost()
{
    // A host that is not current must leave the pointer alone, as another host may be set.
    if (s_currentHost == this)
        s_currentHost = nullptr;
}

std::unique_ptr<CTPatternEdit> EditorHost::editPattern(const CTPatternEdit *) { return nullptr; }

std::unique_ptr<CTGradientFieldEdit> EditorHost::editGradient(const CTGradientFieldEdit *)
{
    return nullptr;
}

bool EditorHost::newChart(CTObjectBlock *, std::unique_ptr<CTChartObject> &) { return false; }

bool EditorHost::editChartFormat(ChartFormat &) { return false; }

bool EditorHost::editChartData(ChartDataTexts &) { return false; }

bool EditorHost::editChartStyle(int &, int &, bool) { return false; }

bool EditorHost::editChartFills(std::vector<ChartFill> &, std::vector<QPen> &) { return false; }

bool EditorHost::runCalendarWizard(CTMaster_Calendar *) { return false; }

bool EditorHost::newArtText(CTObjectBlock *, std::unique_ptr<CTArtText> &) { return false; }

EditorHost *EditorHost::current()
{
    static EditorHost nullHost;
    return s_currentHost ? s_currentHost : &nullHost;
}

// Takes no ownership; null brings back the cancelling host.
void EditorHost::setCurrent(EditorHost *host) { s_currentHost = host; }
