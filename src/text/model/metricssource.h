#ifndef PARVANE_METRICSSOURCE_H
#define PARVANE_METRICSSOURCE_H

#include <QFont>
#include <QHash>

#include <array>
#include <memory>

// The sizes of one font as the text engine uses them: whole units, one width per Latin-1
// character.
struct CTFontFace
{
    int ascent = 0;
    int descent = 0;
    int leading = 0;
    int capHeight = 0; // of a flat capital letter, above the baseline
    std::array<int, 256> widths {};

    int width(uchar c) const { return widths[c]; }
    // What the old toolkit reported as line spacing: the height with its extra unit, plus leading.
    int lineSpacing() const { return ascent + descent + 1 + leading; }
};

// Where the run metrics get their font sizes from: the window system's fonts, or fixed numbers
// for tests whose layout must come out exact.
class CTMetricsSource
{
public:
    virtual ~CTMetricsSource() = default;
    virtual std::shared_ptr<const CTFontFace> face(const QFont &font) = 0;

    // The fonts of the window system unless another source was set.
    static CTMetricsSource *current();
    // Null goes back to the window system's fonts; the caller keeps the source alive.
    static void setCurrent(CTMetricsSource *source);
    // Counts the calls of setCurrent, so that sizes kept from one source are not taken for
    // those of the next, even one at the same address.
    static quint64 changes();
};

// The window system's fonts, measured once per font.
class CTQtMetricsSource : public CTMetricsSource
{
public:
    std::shared_ptr<const CTFontFace> face(const QFont &font) override;

private:
    QHash<QFont, std::shared_ptr<const CTFontFace>> m_faces;
};

// The same sizes for every font, whatever its family or size.
class CTFixedMetricsSource : public CTMetricsSource
{
public:
    CTFixedMetricsSource(int glyph = 10, int blank = 5, int ascent = 10, int descent = 3,
                         int leading = 0);
    std::shared_ptr<const CTFontFace> face(const QFont &font) override;

private:
    std::shared_ptr<const CTFontFace> m_face;
};

#endif
