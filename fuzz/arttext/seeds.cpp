// Writes the seed fonts of the art text fuzz target with the tests' TrueType writer.
#include "ttfwriter.h"

#include <QFile>

using namespace TTFWriter;

namespace {

bool write(const char *name, const QByteArray &bytes)
{
    QFile file(QStringLiteral(PARVANE_CORPUS_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main()
{
    const QByteArray box = simpleGlyph({square(0, 0, 500, true), square(100, 100, 300, false)});
    const QByteArray curved = simpleGlyph(
            {{{0, 0}, {0, 400, false}, {400, 400, false}, {400, 0}, {200, -100, false}}});
    // A segment's third number is added to the character code to get the glyph: 'A' gives 1, 'B' 2
    // and 'C' 3, while 'D' to 'Z' give 4 to 26, past the four glyphs of the list. The second
    // segment names its glyphs one by one: 'a' is 1, 'b' 0 and 'c' 2.
    const QList<Segment> letters = {{'A', 'Z', 1 - 'A'}, {'a', 'c', 0, {1, 0, 2}}};
    const QList<QByteArray> glyphs = {QByteArray(), box, curved, compositeGlyph(0, 0, 300, 300)};
    bool ok = write("letters.ttf", font(letters, glyphs))
            && write("long-loca.ttf", font(letters, glyphs, 1))
            && write("composite.ttf", font({{'A', 'z', 3 - 'A'}}, glyphs))
            && write("cut.ttf", font(letters, glyphs).chopped(40))
            && write("no-cmap.ttf", font(letters, glyphs).replace("cmap", "xxxx"));
    QList<Segment> many;
    // Integer division pairs the steps: 0 and 1 both give the codes 0 to 1, 2 and 3 give 2 to 3,
    // up to 318 to 319. So each range appears twice, with differing glyph offsets.
    for (int i = 0; i < 320; ++i)
        many.append({i / 2 * 2, i / 2 * 2 + 1, 1 + i % 3});
    ok = ok && write("many-segments.ttf", font(many, glyphs));

    // Composites as accented letters are made, placed and scaled, and ones that never end:
    // glyph 4 names itself, glyphs 5 to 14 each name the next.
    QList<QByteArray> composites = glyphs;
    composites << compositeGlyph(-50, -50, 600, 900,
                                 {{1, 0, 0},
                                  {2, 100, 500, true, {0.5}},
                                  {2, 3, 0, false, {0.75, 0.5}},
                                  {1, 0, 0, true, {0.9, 0.2, -0.2, 0.9}, 0x0800},
                                  {4, 10, 10}});
    for (int g = 5; g < 15; ++g)
        composites << compositeGlyph(0, 0, 500, 500, {{g + 1, 1, 1}, {1, 0, 0, true, {0.25}}});
    // This is glyph 15, which glyph 14 names; it names 5 again and so closes the ring.
    composites << compositeGlyph(0, 0, 500, 500, {{5, 300, -300}});
    // 'A' reaches glyph 4, and 'a' to 'k' reach 5 to 15, so every composite added above has a
    // character that leads to it.
    ok = ok
            && write("composites.ttf",
                     font({{'A', 'Z', 4 - 'A'}, {'a', 'k', 5 - 'a'}}, composites));

    return ok ? 0 : 1;
}
