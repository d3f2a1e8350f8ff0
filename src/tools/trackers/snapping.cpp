#include "tools/trackers/snapping.h"

#include "document/document.h"
#include "tools/guides/gridsettings.h"
#include "tools/guides/guides.h"
#include "views/documentview.h"

namespace {

// The guides' and the grid's snapping calls come with their own change; these forward to them
// once they are there and snap nothing before.
template<typename Guides>
std::optional<int> snapXOf(const Guides &guides, int x)
{
    if constexpr (requires { guides.snapX(x); })
        return guides.snapX(x);
    else
        return std::nullopt;
}

template<typename Guides>
std::optional<int> snapYOf(const Guides &guides, int y)
{
    if constexpr (requires { guides.snapY(y); })
        return guides.snapY(y);
    else
        return std::nullopt;
}

template<typename Guides>
std::optional<QPoint> snapRectOf(const Guides &guides, QPoint topLeft, QPoint bottomRight)
{
    if constexpr (requires { guides.snapRect(topLeft, bottomRight); })
        return guides.snapRect(topLeft, bottomRight);
    else
        return std::nullopt;
}

template<typename Grid>
QPoint snapPointOf(const Grid &grid, QPoint p, const CTPage *page)
{
    if constexpr (requires { grid.snapPoint(p, page); })
        return grid.snapPoint(p, page);
    else
        return p;
}

CTDocument *document() { return CTDocumentView::currentDocument(); }

} // namespace

namespace Snapping {

std::optional<int> guideX(int x)
{
    CTDocument *doc = document();
    return doc && doc->guides() ? snapXOf(*doc->guides(), x) : std::nullopt;
}

std::optional<int> guideY(int y)
{
    CTDocument *doc = document();
    return doc && doc->guides() ? snapYOf(*doc->guides(), y) : std::nullopt;
}

std::optional<QPoint> guideRect(QPoint topLeft, QPoint bottomRight)
{
    CTDocument *doc = document();
    return doc && doc->guides() ? snapRectOf(*doc->guides(), topLeft, bottomRight) : std::nullopt;
}

QPoint gridPoint(QPoint p, const CTPage *page)
{
    CTDocument *doc = document();
    if (!doc || !doc->gridSettings() || !page)
        return p;
    return snapPointOf(*doc->gridSettings(), p, page);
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
    return horizontal ? doc->gridSettings()->verticalSpacing
                      : doc->gridSettings()->horizontalSpacing;
}

} // namespace Snapping
