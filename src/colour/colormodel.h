#ifndef PARVANE_COLORMODEL_H
#define PARVANE_COLORMODEL_H

#include <QColor>
#include <QString>
#include <QtGlobal>

// The four colour models in which colours are shown and picked, and the integer conversions
// between them and the toolkit colour. Every division truncates toward zero.
namespace ColorModel {
enum : int { RGB = 0, CMY = 1, HSB = 2, CMYK = 3 };
// A palette cell of model CMYK stores 100 plus its black part in per cent.
constexpr int cmykCellBase = 100;
constexpr int unsetCell = 5;
} // namespace ColorModel

// One palette colour in its own model; the record of palette files. Model 5 means unset.
struct Cell
{
    qint32 model = ColorModel::unsetCell;
    qint32 value1 = 0;
    qint32 value2 = 0;
    qint32 value3 = 0;

    friend bool operator==(const Cell &, const Cell &) = default;
};

// The component values of the colour in the model; blackPercent -1 lets CMYK find its black
// part. Any other model leaves the values untouched.
void colorToValues(int model, const QColor &color, int values[4], int blackPercent);
// The colour of four component values in the model; the invalid colour for any other model.
QColor valuesToColor(int model, int c0, int c1, int c2, int c3);

QColor cellColor(const Cell &cell);
// The cell of a colour in the model, its CMYK black part found by the conversion.
Cell cellFromColor(int model, const QColor &color);

// Integer HSV, the toolkit's old arithmetic: hue 0-359 (-1 for a grey), saturation and
// value 0-255.
void rgbToHsv(int red, int green, int blue, int *hue, int *saturation, int *value);
// The invalid colour when hue < -1 or saturation or value lie outside 0-255.
QColor hsvToColor(int hue, int saturation, int value);

// The letter shown beside component i (0-3) of the model: "R", "C", "H", "K", ...
QString componentLetter(int model, int component);

#endif
