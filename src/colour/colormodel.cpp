/*
 * Converts colours between the toolkit's RGB and four component models in integer arithmetic.
 * colorToValues() and valuesToColor() switch on the model and form the two directions, with the
 * HSV pair doing the work for HSB. cellFromColor() and cellColor() sit on top of them and pack or
 * unpack the CMYK black part in the cell's model number. Because of the integer divisions a round
 * trip can shift a component slightly.
 */
#include "colour/colormodel.h"

#include "document/colorvalue.h"

#include <algorithm>

void rgbToHsv(int red, int green, int blue, int *hue, int *saturation, int *value)
{
    int max = red;
    int whatMax = 0; // red 0, green 1, blue 2
    // The strict comparisons let red win a tie with green, and green a tie with blue.
    if (green > max) {
        max = green;
        whatMax = 1;
    }
    if (blue > max) {
        max = blue;
        whatMax = 2;
    }
    const int min = std::min({red, green, blue});
    const int delta = max - min;
    *value = max;
    *saturation = max ? (510 * delta + max) / (2 * max) : 0;
    // For components in 0-255 the saturation is 0 only when delta is 0: max 255 and delta 1 still
    // give (510 + 255) / 510 = 1. This return therefore also keeps the divisions by 2 * delta
    // below from dividing by zero.
    if (*saturation == 0) {
        *hue = -1;
        return;
    }
    // Each sixth of the circle is rounded to the nearest degree by adding delta before halving.
    switch (whatMax) {
    case 0:
        // Adding delta in the second branch keeps the dividend from going negative. Red 255, green
        // 0, blue 128 gives (120 * 127 + 255) / 510 + 300 = 330.
        if (green >= blue)
            *hue = (120 * (green - blue) + delta) / (2 * delta);
        else
            *hue = (120 * (green - blue + delta) + delta) / (2 * delta) + 300;
        break;
    case 1:
        if (blue > red)
            *hue = 120 + (120 * (blue - red) + delta) / (2 * delta);
        else
            *hue = 60 + (120 * (blue - red + delta) + delta) / (2 * delta);
        break;
    default:
        if (red > green)
            *hue = 240 + (120 * (red - green) + delta) / (2 * delta);
        else
            *hue = 180 + (120 * (red - green + delta) + delta) / (2 * delta);
        break;
    }
}

QColor hsvToColor(int hue, int saturation, int value)
{
    if (hue < -1 || saturation < 0 || saturation > 255 || value < 0 || value > 255)
        return QColor();
    // The three start as a grey, which stays the result when either the saturation is 0 or the hue
    // is -1.
    int r = value;
    int g = value;
    int b = value;
    if (saturation != 0 && hue != -1) {
        hue %= 360;
        const int f = hue % 60;
        const int sixth = hue / 60;
        // p is the lowest component, q falls and t rises within a sixth; half the divisor is added
        // to round to nearest. Hue 30 with saturation and value 255 has f 30 and sixth 0, so p is
        // 0, t is (510 * 7650 + 15300) / 30600 = 128, and the colour is 255, 128, 0.
        const int p = (2 * value * (255 - saturation) + 255) / 510;
        // After the modulo sixth is 0-5, so default means 5 in this branch and 4 in the even one.
        if (sixth & 1) {
            const int q = (2 * value * (15300 - saturation * f) + 15300) / 30600;
            switch (sixth) {
            case 1:
                r = q, g = value, b = p;
                break;
            case 3:
                r = p, g = q, b = value;
                break;
            default:
                r = value, g = p, b = q;
                break;
            }
        } else {
            const int t = (2 * value * (15300 - saturation * (60 - f)) + 15300) / 30600;
            switch (sixth) {
            case 0:
                r = value, g = t, b = p;
                break;
            case 2:
                r = p, g = value, b = t;
                break;
            default:
                r = t, g = p, b = value;
                break;
            }
        }
    }
    return colorFromRgb(r, g, b);
}

void colorToValues(int model, const QColor &color, int values[4], int blackPercent)
{
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    switch (model) {
    case ColorModel::RGB:
        values[0] = red;
        values[1] = green;
        values[2] = blue;
        return;
    case ColorModel::CMY:
        values[0] = 255 - red;
        values[1] = 255 - green;
        values[2] = 255 - blue;
        return;
    case ColorModel::HSB:
        rgbToHsv(red, green, blue, &values[0], &values[1], &values[2]);
        return;
    case ColorModel::CMYK: {
        const int c = 255 - red;
        const int m = 255 - green;
        const int y = 255 - blue;
        int k = 0;
        if (blackPercent == -1) {
            // The components lose the full k, while values[3] keeps only its truncated per cent.
            // Red 55, green 155, blue 205 gives k 50, stored as 19, and components 150, 50, 0;
            // valuesToColor() rebuilds k as 48 and returns 57, 157, 207.
            k = std::min({c, m, y});
            values[3] = k * 100 / 255;
        } else {
            // A given black part larger than the colour's own leaves negative components.
            k = blackPercent * 255 / 100;
            values[3] = blackPercent;
        }
        values[0] = c - k;
        values[1] = m - k;
        values[2] = y - k;
        return;
    }
    default:
        return;
    }
}

QColor valuesToColor(int model, int c0, int c1, int c2, int c3)
{
    switch (model) {
    case ColorModel::RGB:
        return colorFromRgb(c0, c1, c2);
    case ColorModel::CMY:
        return colorFromRgb(255 - c0, 255 - c1, 255 - c2);
    case ColorModel::HSB:
        return hsvToColor(c0, c1, c2);
    case ColorModel::CMYK: {
        // The same formula as for a given black part in colorToValues(), so there k cancels out
        // and even negative components restore the colour exactly.
        const int k = c3 * 255 / 100;
        // A component and the black part can add up to more than 255; the result then stops at 0.
        return colorFromRgb(std::max(0, 255 - c0 - k), std::max(0, 255 - c1 - k),
                            std::max(0, 255 - c2 - k));
    }
    default:
        return QColor();
    }
}

QColor cellColor(const Cell &cell)
{
    // A palette file may hold any value: each is taken into its model's range before the
    // arithmetic, a hue into -1 (a grey's) to 359, everything else into 0-255.
    const auto component = [](qint32 value) { return std::clamp<qint32>(value, 0, 255); };
    const int c1 = component(cell.value2);
    const int c2 = component(cell.value3);
    // HSB is handled before value1 goes through component(), which would turn the grey hue -1 into
    // 0, a red.
    if (cell.model == ColorModel::HSB)
        return valuesToColor(cell.model, std::clamp<qint32>(cell.value1, -1, 359), c1, c2, 0);
    const int c0 = component(cell.value1);
    if (cell.model == ColorModel::RGB || cell.model == ColorModel::CMY)
        return valuesToColor(cell.model, c0, c1, c2, 0);
    // Models 100 to 200 carry 0 to 100 per cent black, so 119 is CMYK with 19 per cent. A plain
    // model 3 or the unset 5 ends in the invalid colour.
    if (cell.model >= ColorModel::cmykCellBase && cell.model <= ColorModel::cmykCellBase + 100)
        return valuesToColor(ColorModel::CMYK, c0, c1, c2, cell.model - ColorModel::cmykCellBase);
    return QColor();
}

Cell cellFromColor(int model, const QColor &color)
{
    // Zeroed because colorToValues() writes nothing for an unknown model; model 5 thus gives a
    // cell equal to a default one.
    int values[4] = {0, 0, 0, 0};
    colorToValues(model, color, values, -1);
    Cell cell;
    cell.model = model == ColorModel::CMYK ? ColorModel::cmykCellBase + values[3] : model;
    cell.value1 = values[0];
    cell.value2 = values[1];
    cell.value3 = values[2];
    return cell;
}

QString componentLetter(int model, int component)
{
    static const char *const letters[4][3]
            = {{"R", "G", "B"}, {"C", "M", "Y"}, {"H", "S", "B"}, {"C", "M", "Y"}};
    // Tested before the range check, so component 3 gives "K" for every model.
    if (component == 3)
        return QStringLiteral("K");
    if (model < 0 || model > 3 || component < 0 || component > 2)
        return QString();
    return QLatin1String(letters[model][component]);
}
