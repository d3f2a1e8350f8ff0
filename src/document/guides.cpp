#include "document/guides.h"

#include "document/colorvalue.h"
#include "document/fills/fillxml.h"
#include "document/guidesundosubframe.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

#include <algorithm>
#include <cstdlib>

CTGuides::CTGuides() : m_defaultColor(colorFromRgb(0, 0, 255)) { }

CTGuides::~CTGuides() = default;

bool CTGuides::addGuide(int orientation, int position, const QColor &color)
{
    const bool present = std::any_of(m_guides.cbegin(), m_guides.cend(), [&](const auto &g) {
        return g->orientation == orientation && g->position == position;
    });
    if (present)
        return false;
    m_guides.push_back(std::make_unique<CTGuideLine>(CTGuideLine {orientation, position, color}));
    return true;
}

void CTGuides::writeXml(CTXmlWriter *writer, bool) const
{
    if (!writer)
        return;
    writer->writeStartTag(writer->addElement(FillXml::element("Guides", {})));
    for (const auto &g : m_guides) {
        FillXml::writeEmpty(writer,
                            FillXml::element("GuideLine",
                                             {{"Option", NumberText::fromInt(g->orientation)},
                                              {"Position", NumberText::fromInt(g->position)},
                                              {"GuideColor", colorToRgbText(g->color)}}));
    }
    writer->writeEndTag();
}

void CTGuides::readXml(CTOpen *reader, bool)
{
    if (!reader)
        return;
    const CTParserTreeItemList *children = reader->children();
    for (size_t k = 0; children && k < children->size(); ++k) {
        const CTParserTreeItem *item = (*children)[k].get();
        if (!CTOpen::isElement(item) || !CTOpen::isNotClosingTag(item)
            || CTOpen::name(item) != QLatin1String("GuideLine"))
            continue;
        reader->child(int(k));
        const FillXml::Values values(reader->openElement());
        auto guide = std::make_unique<CTGuideLine>();
        guide->orientation = values.number(0) != 0 ? 1 : 0;
        guide->position = values.number(1);
        guide->color = colorFromRgbText(values.text(2));
        m_guides.push_back(std::move(guide));
    }
    reader->up();
}

void CTGuides::endNewGuide()
{
    m_newOrientation = 2;
    m_newPosition = -1000;
}

void CTGuides::appendGuide(const CTGuideLine &guide)
{
    m_guides.push_back(std::make_unique<CTGuideLine>(guide));
}

CTGuideLine *CTGuides::findMatching(const CTGuideLine &guide) const
{
    for (const auto &g : m_guides)
        if (*g == guide)
            return g.get();
    return nullptr;
}

bool CTGuides::removeMatching(const CTGuideLine &guide)
{
    const auto it = std::find_if(m_guides.begin(), m_guides.end(),
                                 [&](const auto &g) { return *g == guide; });
    if (it == m_guides.end())
        return false;
    if (m_currentGuide == it->get())
        m_currentGuide = nullptr;
    m_guides.erase(it);
    return true;
}

bool CTGuides::guideAt(int orientation, int position) const
{
    return std::any_of(m_guides.cbegin(), m_guides.cend(), [&](const auto &g) {
        return g->orientation == orientation && g->position == position;
    });
}

bool CTGuides::hitTest(int x, int y, int tolerance)
{
    for (int orientation : {0, 1}) {
        const int value = orientation == 0 ? y : x;
        for (const auto &g : m_guides) {
            if (g->orientation == orientation && std::abs(g->position - value) <= tolerance) {
                m_currentGuide = g.get();
                return true;
            }
        }
    }
    return false;
}

// ---- the commands of the guide context menu that need no dialog

void CTGuides::slotDelGuideLine()
{
    if (!m_currentGuide)
        return;
    const CTGuideLine copy = *m_currentGuide;
    removeMatching(copy);
    new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::DeleteOne, "Delete Guideline", this, {copy});
}

void CTGuides::deleteOrientation(int orientation, const char *name)
{
    QList<CTGuideLine> copies;
    for (auto it = m_guides.begin(); it != m_guides.end();) {
        if ((*it)->orientation == orientation) {
            copies.append(**it);
            if (m_currentGuide == it->get())
                m_currentGuide = nullptr;
            it = m_guides.erase(it);
        } else {
            ++it;
        }
    }
    if (!copies.isEmpty())
        new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::DeleteSeveral, name, this, copies);
}

void CTGuides::slotDelVerGuides() { deleteOrientation(1, "Delete Vertical Guidelines"); }

void CTGuides::slotDelHorGuides() { deleteOrientation(0, "Delete Horizontal Guidelines"); }

void CTGuides::slotDelAllGuideLines()
{
    QList<CTGuideLine> copies;
    for (const auto &g : m_guides)
        copies.append(*g);
    m_guides.clear();
    m_currentGuide = nullptr;
    if (!copies.isEmpty())
        new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::DeleteSeveral, "Delete Guidelines", this,
                                 copies);
}
