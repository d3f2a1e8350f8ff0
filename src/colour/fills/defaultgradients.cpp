// Writes the shared gradient library "default" that is installed with the program, from the
// table below. Run by the build; the argument is the file to write.
#include "colour/fills/gradientlibrary.h"

#include <QFile>

#include <vector>

namespace {

struct CellRow
{
    int style; // 0 linear, 1 radial, 2 square
    int angle; // a multiple of 5: the editor turns in steps of 5 degrees
    QRgb first;
    QRgb second;
    int width;
    int offset;
    int pointX;
    int pointY;
};

struct PresetRow
{
    const char *name;
    int columns;
    int rows;
    std::vector<CellRow> cells; // column by column, as the file keeps them
};

// The first preset is the editor's own starting field, so that a new block's gradient is found.
const std::vector<PresetRow> defaultPresets = {
        {"default", 1, 1, {{0, 0, 0xffffff, 0x000000, 70, 50, 50, 50}}},
        {"Sunset", 1, 1, {{0, 90, 0xffb000, 0x3c0058, 80, 50, 50, 50}}},
        {"Sky", 1, 1, {{0, 270, 0x002878, 0xb4e6ff, 90, 60, 50, 50}}},
        {"Sun", 1, 1, {{1, 0, 0xffffa0, 0xdc3c00, 90, 40, 50, 50}}},
        {"Ocean", 1, 1, {{1, 0, 0xb4f0ff, 0x003c6e, 99, 50, 30, 30}}},
        {"Steel", 1, 1, {{2, 0, 0xe6e6eb, 0x46505a, 70, 50, 50, 50}}},
        {"Stripes",
         3,
         1,
         {{0, 0, 0xffffff, 0xc00000, 70, 50, 50, 50},
          {0, 180, 0xffffff, 0x00a000, 70, 50, 50, 50},
          {0, 0, 0xffffff, 0x0000c0, 70, 50, 50, 50}}},
        {"Quarters",
         2,
         2,
         {{1, 0, 0xffffff, 0xff0000, 80, 50, 50, 50},
          {2, 0, 0xffffff, 0x0000ff, 80, 50, 50, 50},
          {2, 0, 0xffffff, 0x00a000, 80, 50, 50, 50},
          {1, 0, 0xffffff, 0xffc000, 80, 50, 50, 50}}},
        {"Horizon",
         1,
         2,
         {{0, 270, 0xffffff, 0x3278dc, 99, 50, 50, 50},
          {0, 90, 0xffffff, 0x6e5028, 99, 50, 50, 50}}},
};

std::unique_ptr<CTGradientFieldEdit> fieldOf(const PresetRow &preset)
{
    if (preset.cells.size() != size_t(preset.columns * preset.rows))
        return nullptr;
    auto field = std::make_unique<CTGradientFieldEdit>();
    field->setName(QString::fromLatin1(preset.name));
    field->setGrid(preset.columns, preset.rows);
    size_t i = 0;
    for (int c = 0; c < preset.columns; ++c) {
        for (int r = 0; r < preset.rows; ++r, ++i) {
            const CellRow &row = preset.cells[i];
            Gradient *cell = field->createCell(c, r);
            cell->Style = row.style;
            cell->Angle = row.angle;
            cell->Color_1 = QColor(QRgb(0xff000000 | row.first));
            cell->Color_2 = QColor(QRgb(0xff000000 | row.second));
            cell->Width = row.width;
            cell->Offset = row.offset;
            cell->Point = QPoint(row.pointX, row.pointY);
            const QRect rect = CTGradientFieldEdit::evenCellRect(c, r, preset.columns, preset.rows);
            field->setCellRect(rect.left(), rect.top(), rect.right(), rect.bottom(), c, r);
        }
    }
    return field;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    GradientLibrary::Fields fields;
    for (const PresetRow &preset : defaultPresets) {
        std::unique_ptr<CTGradientFieldEdit> field = fieldOf(preset);
        if (!field)
            return 1;
        fields.push_back(std::move(field));
    }
    return GradientLibrary::write(QFile::decodeName(argv[1]), fields) ? 0 : 1;
}
