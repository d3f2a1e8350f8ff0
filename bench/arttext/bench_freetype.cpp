// The yardstick for the glyph reader's speed: FreeType loading every glyph of a font by index,
// unscaled and unhinted. Prints the median of several runs in milliseconds. Run by
// bench_glyphs; never part of the program.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const int runs = std::atoi(argv[2]);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face))
        return 1;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (FT_Long i = 0; i < face->num_glyphs; ++i)
            FT_Load_Glyph(face, FT_UInt(i), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
        times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%ld %.3f\n", long(face->num_glyphs), times[times.size() / 2]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
