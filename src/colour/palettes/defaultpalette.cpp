#include "colour/palettes/defaultpalette.h"

namespace {

// Greys, then the pure and mixed primaries in light, full and dark steps, then a few print
// colours kept in the model they are mixed in: CMYK cells carry 100 plus their black part.
// clang-format off
constexpr Cell defaultPaletteTable[] = {
    // model, value1, value2, value3
    {0,   0,   0,   0}, {0,  64,  64,  64}, {0, 128, 128, 128}, {0, 160, 160, 160},
    {0, 192, 192, 192}, {0, 224, 224, 224}, {0, 255, 255, 255},
    {0, 255, 128, 128}, {0, 255,   0,   0}, {0, 128,   0,   0}, {0,  64,   0,   0},
    {0, 255, 192, 128}, {0, 255, 128,   0}, {0, 128,  64,   0}, {0,  64,  32,   0},
    {0, 255, 255, 128}, {0, 255, 255,   0}, {0, 128, 128,   0}, {0,  64,  64,   0},
    {0, 128, 255, 128}, {0,   0, 255,   0}, {0,   0, 128,   0}, {0,   0,  64,   0},
    {0, 128, 255, 255}, {0,   0, 255, 255}, {0,   0, 128, 128}, {0,   0,  64,  64},
    {0, 128, 128, 255}, {0,   0,   0, 255}, {0,   0,   0, 128}, {0,   0,   0,  64},
    {0, 255, 128, 255}, {0, 255,   0, 255}, {0, 128,   0, 128}, {0,  64,   0,  64},
    {1,   0, 128, 255}, {1, 128,   0, 255}, {1, 255, 128,   0},
    {2,  30, 200, 230}, {2, 200, 180, 200}, {2, 330, 150, 240},
    {100, 255, 0, 0}, {100, 0, 255, 0}, {100, 0, 0, 255}, {120, 0, 0, 0}, {140, 0, 0, 0},
    {160, 0, 0, 0}, {180, 0, 0, 0},
};
// clang-format on

} // namespace

QList<Cell> defaultPaletteCells()
{
    return QList<Cell>(std::begin(defaultPaletteTable), std::end(defaultPaletteTable));
}
