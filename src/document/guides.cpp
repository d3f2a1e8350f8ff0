/*
 * Keeps the guide lines of a document in the order they were added, and writes and reads them as
 * XML. Both adding and reading append to the same list, but only addGuide looks for a guide
 * already there. A guide being created is not in the list: it is held apart as an orientation and
 * a position until endNewGuide resets both.
 */
#include "document/guides.h"

#include "document/colorvalue.h"
#include "document/fills/fillxml.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

#include <algorithm>

CTGuides::CTGuides() : m_defaultColor(colorFromRgb(0, 0, 255)) { }

CTGuides::~CTGuides() = default;

bool CTGuides::addGuide(int orientation, int position, const QColor &color)
{
    // The colour does not count: a second guide at the same place is refused even in another
    // colour.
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
    // List order is file order, and readXml appends, so the order survives storing.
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
        // The values are taken by their place in the list writeXml builds: 0 orientation, 1
        // position, 2 colour. Any orientation but 0 is read as 1.
        guide->orientation = values.number(0) != 0 ? 1 : 0;
        guide->position = values.number(1);
        guide->color = colorFromRgbText(values.text(2));
        m_guides.push_back(std::move(guide));
    }
    reader->up();
}

void CTGuides::startNewGuide(int orientation) { m_newOrientation = orientation; }

void CTGuides::endNewGuide()
{
    // Back to the values a new object starts with, which stand for no guide being created.
    m_newOrientation = 2;
    m_newPosition = -1000;
}
