// Writes the shared default palette that is installed beside the program. Run by the build; the
// argument is the file to write.
#include "colour/palettes/defaultpalette.h"
#include "colour/palettes/palettefile.h"

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    return PaletteFile::write(QString::fromLocal8Bit(argv[1]), defaultPaletteCells()) ? 0 : 1;
}
