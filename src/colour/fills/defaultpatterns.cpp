// Writes the shared pattern library "default" that is installed with the program, from the
// table below. Run by the build; the argument is the file to write.
#include "colour/fills/patternlibrary.h"

#include <QFile>

namespace {

// One row of the table, which main hands field by field to the setters of CTPatternEdit. The
// colours are written as 0xRRGGBB, so 0xffe8e0 is red 255, green 232, blue 224.
struct DefaultPattern
{
    int width;
    int thickF;
    int thickS;
    QRgb penF;
    QRgb penS;
    QRgb bkg;
    int style;
};

// Four rows of eight: the library view shows three rows and scrolls to the fourth.
// clang-format off
constexpr DefaultPattern defaultPatterns[] = {
    {4, 1, 1, 0x000000, 0x000000, 0xffffff, 1},
    {6, 1, 1, 0x000080, 0x000080, 0xe0e8ff, 2},
    {6, 2, 1, 0x800000, 0x800000, 0xffe8e0, 3},
    {8, 1, 1, 0x006000, 0x006000, 0xe8ffe0, 4},
    {6, 1, 1, 0x404040, 0x808080, 0xffffff, 5},
    {8, 2, 2, 0x0000c0, 0xc00000, 0xffffff, 6},
    {5, 1, 1, 0x603000, 0x603000, 0xfff0d0, 7},
    {8, 1, 1, 0x000000, 0x000000, 0xffff80, 8},
    {6, 1, 1, 0x008080, 0x008080, 0xe0ffff, 9},
    {8, 2, 1, 0x800080, 0x800080, 0xffe0ff, 10},
    {6, 1, 2, 0x000000, 0xff0000, 0xffffff, 11},
    {10, 1, 1, 0x204080, 0x204080, 0xd0e0f0, 12},
    {8, 1, 1, 0x000000, 0x000000, 0xc0c0c0, 13},
    {12, 3, 1, 0xffffff, 0xffffff, 0x000080, 14},
    {8, 1, 1, 0x806000, 0x806000, 0xfff8c0, 15},
    {6, 2, 2, 0x000000, 0x0000ff, 0xffffff, 16},
    {8, 1, 1, 0xc00000, 0xc00000, 0xffffff, 17},
    {10, 2, 1, 0x004000, 0x80c080, 0xf0fff0, 18},
    {8, 1, 1, 0x000080, 0x8080ff, 0xffffff, 19},
    {12, 2, 2, 0x800000, 0xff8000, 0xfff0e0, 20},
    {10, 1, 1, 0x404040, 0x404040, 0xf0f0f0, 21},
    {8, 1, 1, 0x0000ff, 0x0000ff, 0xffffc0, 22},
    {12, 1, 2, 0x008000, 0x800080, 0xffffff, 23},
    {10, 2, 1, 0x000000, 0x000000, 0xffe0c0, 24},
    {12, 1, 1, 0x800040, 0x800040, 0xffe0f0, 25},
    {10, 1, 1, 0x004080, 0x004080, 0xe0f0ff, 26},
    {12, 2, 2, 0x000000, 0x808080, 0xffffff, 27},
    {8, 1, 1, 0xff0000, 0x0000ff, 0xffffff, 28},
    {12, 1, 1, 0x606000, 0x606000, 0xffffe0, 29},
    {10, 1, 1, 0x000000, 0x000000, 0xe0e0e0, 30},
    {12, 2, 1, 0x400080, 0x400080, 0xf0e0ff, 31},
    {4, 1, 1, 0x000000, 0x000000, 0xffff00, 0},
};
// clang-format on

} // namespace

// Fills a library in table order, then writes it in one go. Returns 2 for a wrong argument count,
// 1 when the file can not be opened or takes fewer bytes than given, and 0 otherwise, so that the
// build can tell a bad call from a failed write.
int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    PatternLibrary library;
    for (const DefaultPattern &entry : defaultPatterns) {
        CTPatternEdit pattern;
        pattern.setPatternWidth(entry.width);
        pattern.setThickF(entry.thickF);
        pattern.setThickS(entry.thickS);
        // fromRgb ignores the alpha byte, which is zero throughout the table, so these colours
        // come out opaque.
        pattern.setPenFColor(QColor::fromRgb(entry.penF));
        pattern.setPenSColor(QColor::fromRgb(entry.penS));
        pattern.setBkgColor(QColor::fromRgb(entry.bkg));
        pattern.setPatternStyle(entry.style);
        library.patterns.append(pattern);
    }
    // Must follow the loop: the limit is worked out from the final number of patterns, here 32.
    library.maxTop = PatternLibrary::maxTopFor(library.patterns.size());
    // The library is stored scrolled as far as maxTop allows, so maxTop has to be set first.
    library.scrollTop = library.maxTop;
    QFile file(QFile::decodeName(argv[1]));
    const QByteArray bytes = library.write();
    // WriteOnly empties a file that already exists. The size check turns a short write into a
    // failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    return 0;
}
