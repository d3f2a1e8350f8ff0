/*
 * Keeps one FreeType library and one face open for the object's lifetime; a failed start or open
 * leaves null pointers, so the glyph count is 0 and loadAll() does nothing.
 */
#include "freetypeglyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

FreeTypeGlyphs::FreeTypeGlyphs(const char *path)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library))
        return;
    m_library = library;
    if (!FT_New_Face(library, path, 0, &face))
        m_face = face;
}

FreeTypeGlyphs::~FreeTypeGlyphs()
{
    // The face goes first, since FT_Done_FreeType also destroys the faces its library still owns.
    if (m_face)
        FT_Done_Face(FT_Face(m_face));
    if (m_library)
        FT_Done_FreeType(FT_Library(m_library));
}

long FreeTypeGlyphs::glyphCount() const { return m_face ? FT_Face(m_face)->num_glyphs : 0; }

void FreeTypeGlyphs::loadAll()
{
    const FT_Face face = FT_Face(m_face);
    for (FT_Long i = 0; i < glyphCount(); ++i)
        FT_Load_Glyph(face, FT_UInt(i), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
}
