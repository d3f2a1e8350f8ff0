/*
 * Works out how much room a run takes and which font draws it. For text, the constructor takes the
 * font, the raise and lower amounts and the face from a cache keyed by the attributes that shape
 * the font; an inline block is asked for its own size. The size methods then choose by m_kind and
 * give 0 for a kind that is neither. Compress, AShift and DShift stay out of the cache and are
 * added when a size is asked for. The object points to the attributes without owning them, so they
 * must outlive it.
 */
#include "text/model/runmetrics.h"

#include "text/model/fontattr.h"
#include "text/model/inlineblock.h"
#include "text/model/metricssource.h"

#include <algorithm>

namespace {

// A size read from a damaged file must not ask the window system for a giant font.
constexpr int maxPixelSize = 2000;

// The lower bound is needed because the size rules can round down to 0, which QFont does not
// accept: a superscript of size 1 gives int(0.5) = 0 and is set as 1.
void setSize(QFont &font, int size) { font.setPixelSize(std::clamp(size, 1, maxPixelSize)); }

// The attributes a run's font and its size rules are made from.
struct FontKey
{
    // Cap is reduced to whether it is 2, the only value that changes the font size. Other values
    // except 0 only change which letters charWidth measures, so they can share an entry with plain
    // text.
    explicit FontKey(const FontAttr &a)
        : family(a.family),
          pointSize(a.pointSize),
          script(a.Script),
          smallCapitals(a.Cap == 2),
          italic(a.italic),
          bold(a.isBold()),
          underline(a.underline),
          strikeOut(a.strikeOut)
    { }

    bool operator==(const FontKey &) const = default;
    // Gives the same answer as building a key and comparing it, but without building one; the
    // string comes last, after the cheap comparisons. A new field belongs in the constructor, here
    // and in qHash.
    bool matches(const FontAttr &a) const
    {
        return pointSize == a.pointSize && script == a.Script && smallCapitals == (a.Cap == 2)
                && italic == a.italic && bold == a.isBold() && underline == a.underline
                && strikeOut == a.strikeOut && family == a.family;
    }

    QString family;
    int pointSize;
    qint32 script;
    bool smallCapitals;
    bool italic;
    bool bold;
    bool underline;
    bool strikeOut;
};

size_t qHash(const FontKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.family, key.pointSize, key.script, key.smallCapitals, key.italic,
                      key.bold, key.underline, key.strikeOut);
}

// What the cache keeps for one key: the font after the size rules, its face, and how far a
// superscript is raised or a subscript lowered.
struct FontEntry
{
    QFont font;
    int raise = 0;
    int lower = 0;
    std::shared_ptr<const CTFontFace> face;
};

// Small capitals take three quarters of the size, and a script takes half of what is left. Size 12
// as small capitals gives 9; as a superscript too, s is 4.5, so the raise and the pixel size are
// both 4. A plain subscript of size 12 is lowered by 6 and drawn at 6.
FontEntry makeEntry(const FontAttr &attributes)
{
    FontEntry e;
    e.font = CTRunMetrics::baseFont(attributes);
    double s = std::max(1, attributes.pointSize);
    if (attributes.Cap == 2) {
        s = s * 3 * 0.25;
        setSize(e.font, int(s));
    }
    if (attributes.Script == 2) {
        e.lower = 0;
        s = s * 0.5;
        e.raise = int(s);
        setSize(e.font, int(s));
    } else if (attributes.Script == 1) {
        e.raise = 0;
        e.lower = int(s * 0.5);
        setSize(e.font, e.lower);
    }
    // Must come after the size rules, since the face is looked up for the font as it now stands.
    e.face = CTMetricsSource::current()->face(e.font);
    return e;
}

// Every run visit makes metrics: the font and its sizes are made once per set of attributes and
// metrics source, not once per visit.
const FontEntry &fontEntry(const FontAttr &attributes)
{
    // A document may name any number of fonts; beyond this many they are made anew.
    constexpr qsizetype maxEntries = 512;
    static QHash<FontKey, FontEntry> entries;
    static quint64 source = 0;
    static const FontEntry *last = nullptr;
    static const FontKey *lastKey = nullptr;
    // The faces came from the former metrics source, so all entries go. lastKey may stay as it is,
    // because it is read only while last is set.
    if (source != CTMetricsSource::changes()) {
        source = CTMetricsSource::changes();
        entries.clear();
        last = nullptr;
    }
    // Repeating the previous attributes needs neither a key nor a hash lookup.
    if (last && lastKey->matches(attributes))
        return *last;
    const FontKey key(attributes);
    auto found = entries.find(key);
    if (found == entries.end()) {
        // Clearing also destroys the entry last points to; last and lastKey are set anew below
        // before anything reads them.
        if (entries.size() >= maxEntries)
            entries.clear();
        found = entries.insert(key, makeEntry(attributes));
    }
    // Both point into the hash, where an insertion or clear may move or destroy entries. The
    // returned reference therefore holds only until the next call, and the constructor copies what
    // it needs at once.
    last = &found.value();
    lastKey = &found.key();
    return *last;
}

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
    // Type alone is not relied on: a record of another class gets kind -1, for which every size is
    // 0, instead of a null pointer being followed later.
    m_kind = attributes->Type;
    m_inline = dynamic_cast<const InlineBlock *>(attributes);
    m_attributes = dynamic_cast<const FontAttr *>(attributes);
    // The kind says what the record is only when the record is of that class.
    if ((m_kind == BaseAttr::InlineKind && !m_inline)
        || (m_kind == BaseAttr::TextKind && !m_attributes))
        m_kind = -1;
    if (m_kind != BaseAttr::TextKind)
        return;
    const FontEntry &entry = fontEntry(*m_attributes);
    m_font = entry.font;
    m_raise = entry.raise;
    m_lower = entry.lower;
    m_face = entry.face;
}

CTRunMetrics::~CTRunMetrics() = default;

int CTRunMetrics::charWidth(uchar c) const
{
    if (m_kind == BaseAttr::InlineKind)
        return m_inline->width();
    if (m_kind != BaseAttr::TextKind)
        return 0;
    // Tab, line break and paragraph end take no width from the font, and they skip the minimum of
    // 1 below.
    if (c == 9 || c == 10 || c == 13)
        return 0;
    // Capitals and small capitals are measured as capital letters, so 'a' (97) is looked up as 'A'
    // (65). Only a to z are changed; accented letters keep their code.
    if (m_attributes->Cap != 0 && c >= 'a' && c <= 'z')
        c = uchar(c - 'a' + 'A');
    // A negative Compress narrows the character, but never below 1: width 5 with Compress -7 gives
    // 1, not -2.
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
    // m_raise is still 0 here, because the constructor sets it only for text.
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

// What pushes the text up minus what pushes it down: with leading 1 and no shifts, a raise of 6
// gives 7 and a lowering of 6 gives -5.
int CTRunMetrics::baselineShift() const
{
    if (m_kind == BaseAttr::TextKind)
        return m_attributes->AShift + leading() + m_raise - m_attributes->DShift - m_lower;
    if (m_kind == BaseAttr::InlineKind)
        return m_inline->DShift + m_raise;
    return 0;
}

int CTRunMetrics::capHeight() const { return m_kind == BaseAttr::TextKind ? m_face->capHeight : 0; }

int CTRunMetrics::height() const
{
    if (m_kind == BaseAttr::TextKind)
        return descent() + ascent() + leading() + 1;
    if (m_kind == BaseAttr::InlineKind)
        return descent() + ascent() + 1;
    return 0;
}
