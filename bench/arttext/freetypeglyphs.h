#ifndef PARVANE_BENCH_FREETYPEGLYPHS_H
#define PARVANE_BENCH_FREETYPEGLYPHS_H

// The yardstick of the glyph reader's speed: FreeType loading every glyph of a font by index,
// unscaled and unhinted. Only the benchmark uses it; the program never does.
class FreeTypeGlyphs
{
public:
    explicit FreeTypeGlyphs(const char *path);
    ~FreeTypeGlyphs();
    FreeTypeGlyphs(const FreeTypeGlyphs &) = delete;
    FreeTypeGlyphs &operator=(const FreeTypeGlyphs &) = delete;

    // 0 when the font could not be opened.
    long glyphCount() const;
    void loadAll();

private:
    void *m_library = nullptr;
    void *m_face = nullptr;
};

#endif
