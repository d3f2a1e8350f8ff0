#include "text/model/metricssource.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace {

CTMetricsSource *s_source = nullptr;
quint64 s_changes = 0;

// A document may name any number of fonts; the measured ones are let go beyond this many.
constexpr qsizetype maxFaces = 512;

} // namespace

CTMetricsSource *CTMetricsSource::current()
{
    static CTQtMetricsSource qtSource;
    return s_source ? s_source : &qtSource;
}

void CTMetricsSource::setCurrent(CTMetricsSource *source)
{
    s_source = source;
    ++s_changes;
}

quint64 CTMetricsSource::changes() { return s_changes; }

std::shared_ptr<const CTFontFace> CTQtMetricsSource::face(const QFont &font)
{
    if (const auto found = m_faces.constFind(font); found != m_faces.constEnd())
        return *found;
    auto face = std::make_shared<CTFontFace>();
    // Fonts need the window system; without it every size is 0 rather than a crash.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return face;
    const QFontMetrics metrics(font);
    face->ascent = metrics.ascent();
    face->descent = metrics.descent();
    face->leading = metrics.leading();
    // From the outline of a flat capital: some fonts report a capital height of another size.
    const QRectF capital = QFontMetricsF(font).tightBoundingRect(QStringLiteral("H"));
    face->capHeight = capital.isEmpty() ? metrics.capHeight() : qRound(-capital.top());
    for (int c = 0; c < 256; ++c)
        face->widths[size_t(c)] = metrics.horizontalAdvance(QChar::fromLatin1(char(c)));
    if (m_faces.size() >= maxFaces)
        m_faces.clear();
    m_faces.insert(font, face);
    return face;
}

CTFixedMetricsSource::CTFixedMetricsSource(int glyph, int blank, int ascent, int descent,
                                           int leading)
{
    auto face = std::make_shared<CTFontFace>();
    face->ascent = ascent;
    face->descent = descent;
    face->leading = leading;
    face->capHeight = ascent * 7 / 10;
    face->widths.fill(glyph);
    face->widths[' '] = blank;
    m_face = std::move(face);
}

std::shared_ptr<const CTFontFace> CTFixedMetricsSource::face(const QFont &) { return m_face; }
