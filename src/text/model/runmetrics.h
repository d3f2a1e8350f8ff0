#ifndef PARVANE_RUNMETRICS_H
#define PARVANE_RUNMETRICS_H

#include <QFont>

#include <memory>

class BaseAttr;
class FontAttr;
class InlineBlock;
struct CTFontFace;

// The sizes of a run: character widths, ascent and descent, baseline shift, and the font that
// draws it, with capitals, small capitals, superscript and subscript applied. The one place that
// asks about fonts; made per run visit.
class CTRunMetrics
{
public:
    explicit CTRunMetrics(const BaseAttr *attributes);
    ~CTRunMetrics();
    CTRunMetrics(const CTRunMetrics &) = delete;
    CTRunMetrics &operator=(const CTRunMetrics &) = delete;

    int charWidth(uchar c) const;
    int ascent() const;
    int descent() const;
    int baselineShift() const;
    int height() const;
    // How far a capital letter reaches above the baseline.
    int capHeight() const;
    int leading() const;
    int lineSpacing() const;
    QFont font() const { return m_font; }

    int kind() const { return m_kind; }
    int raise() const { return m_raise; }
    int lower() const { return m_lower; }

    // The toolkit font of the attributes before the size rules: pixel size = point size.
    static QFont baseFont(const FontAttr &attributes);

private:
    int m_kind = 0;
    int m_raise = 0;
    int m_lower = 0;
    const FontAttr *m_attributes = nullptr;
    const InlineBlock *m_inline = nullptr;
    std::shared_ptr<const CTFontFace> m_face;
    QFont m_font;
};

#endif
