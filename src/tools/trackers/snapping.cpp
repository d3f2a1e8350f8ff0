/*
 * Looks up the current document on each call and passes the question on to its guides or grid
 * settings. Without them the guide functions return nothing and gridPoint returns its point
 * unchanged, so callers need no checks of their own.
 */
#include "tools/trackers/snapping.h"

#include "document/document.h"
#include "document/gridsettings.h"
#include "document/guides.h"
#include "tools/guides/guidetool.h"
#include "views/documentview.h"

namespace {

CTDocument *document() { return CTDocumentView::currentDocument(); }

} // namespace

namespace Snapping {

std::optional<int> guideX(int x)
{
    CTDocument *doc = document();
    return doc && doc->guides() ? GuideTool::snapX(doc->guides(), x) : std::nullopt;
}

std::optional<int> guideY(int y)
{
    CTDocument *doc = document();
    return doc && doc->guides() ? GuideTool::snapY(doc->guides(), y) : std::nullopt;
}

std::optional<QPoint> guideRect(QPoint topLeft, QPoint bottomRight)
{
    CTDocument *doc = document();
    return doc && doc->guides() ? GuideTool::snapRect(doc->guides(), topLeft, bottomRight)
                                : std::nullopt;
}

QPoint gridPoint(QPoint p, const CTPage *page)
{
    CTDocument *doc = document();
    // Blocks on no page have no grid to snap to and keep their point.
    if (!doc || !doc->gridSettings() || !page)
        return p;
    return doc->gridSettings()->snapPoint(p, page);
}

bool gridSnaps()
{
    CTDocument *doc = document();
    return doc && doc->gridSettings() && doc->gridSettings()->snap;
}

int gridSpacing(bool horizontal)
{
    CTDocument *doc = document();
    if (!doc || !doc->gridSettings())
        return 10;
    // Steps along x are the distances between vertical lines, hence the crossed names.
    return horizontal ? doc->gridSettings()->verticalSpacing
                      : doc->gridSettings()->horizontalSpacing;
}

} // namespace Snapping
