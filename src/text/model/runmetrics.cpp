#include "text/model/runmetrics.h"

#include "text/model/fontattr.h"
#include "text/model/inlineblock.h"
#include "text/model/metricssource.h"

#include <algorithm>

namespace {

// A size read from a damaged file must not ask the window system for a giant font.
constexpr int maxPixelSize = 2000;

void setSize(QFont &font, int size) { font.setPixelSize(std::clamp(size, 1, maxPixelSize)); }

} // namespace

QFont CTRunMetrics::baseFont(const FontAttr &attributes)
{
    QFont font(attributes.family);
    setSize(font, attributes.pointSize);
    font.setItalic(attributes.italic);
    font.setWeight(attributes.isBold() ? QFont::Bold : QFont::Normal);
    font.setUnderline(attributes.underline);
    font.setStrikeOut(attributes.strikeOut);
    // A drawn string must advance by exactly the sum of the widths layout used.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

CTRunMetrics::CTRunMetrics(const BaseAttr *attributes)
{
    if (!attributes)
        return;
    m_kind = attributes->Type;
    m_inline = dynamic_cast<const InlineBlock *>(attributes);
    m_attributes = dynamic_cast<const FontAttr *>(attributes);
    // The kind says what the record is only when the record is of that class.
    if ((m_kind == BaseAttr::InlineKind && !m_inline)
        || (m_kind == BaseAttr::TextKind && !m_attributes))
        m_kind = -1;
    if (m_kind != BaseAttr::TextKind)
        return;
    m_font = baseFont(*m_attributes);
    double s = std::max(1, m_attributes->pointSize);
    if (m_attributes->Cap == 2) {
        s = s * 3 * 0.25;
        setSize(m_font, int(s));
    }
    if (m_attributes->Script == 2) {
        m_lower = 0;
        s = s * 0.5;
        m_raise = int(s);
        setSize(m_font, int(s));
    } else if (m_attributes->Script == 1) {
        m_raise = 0;
        m_lower = int(s * 0.5);
        setSize(m_font, m_lower);
    }
    m_face = CTMetricsSource::current()->face(m_font);
}

CTRunMetrics::~CTRunMetrics() = default;

int CTRunMetrics::charWidth(uchar c) const
{
    if (m_kind == BaseAttr::InlineKind)
        return m_inline->width();
    if (m_kind != BaseAttr::TextKind)
        return 0;
    if (c == 9 || c == 10 || c == 13)
        return 0;
    if (m_attributes->Cap != 0 && c >= 'a' && c <= 'z')
        c = uchar(c - 'a' + 'A');
    return std::max(1, m_face->width(c) + m_attributes->Compress);
}

int CTRunMetrics::leading() const { return m_kind == BaseAttr::TextKind ? m_face->leading : 0; }

int CTRunMetrics::lineSpacing() const
{
    return m_kind == BaseAttr::TextKind ? m_face->lineSpacing() : 0;
}

int CTRunMetrics::ascent() const
{
    if (m_kind == BaseAttr::TextKind)
        return m_face->ascent + m_attributes->AShift + leading() + m_raise;
    if (m_kind == BaseAttr::InlineKind)
        return m_inline->height() + m_inline->AShift + m_raise;
    return 0;
}

int CTRunMetrics::descent() const
{
    if (m_kind == BaseAttr::TextKind)
        return m_face->descent + m_attributes->DShift + m_lower;
    if (m_kind == BaseAttr::InlineKind)
        return m_inline->DShift + m_raise;
    return 0;
}

int CTRunMetrics::baselineShift() const
{
    if (m_kind == BaseAttr::TextKind)
        return m_attributes->AShift + leading() + m_raise - m_attributes->DShift - m_lower;
    if (m_kind == BaseAttr::InlineKind)
        return m_inline->DShift + m_raise;
    return 0;
}

int CTRunMetrics::height() const
{
    if (m_kind == BaseAttr::TextKind)
        return descent() + ascent() + leading() + 1;
    if (m_kind == BaseAttr::InlineKind)
        return descent() + ascent() + 1;
    return 0;
}
