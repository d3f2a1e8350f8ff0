/*
 * Converts colours between QColor, the stored pixel number and the two attribute texts. No colour
 * survives only the pixel form, since both texts write red, green and blue without alpha.
 */
#include "document/colorvalue.h"

#include "document/xml/numbertext.h"
#include "document/xml/xmltext.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QColor noColor() { return QColor(0, 0, 0, 0); }

bool isNoColor(const QColor &color) { return color.isValid() && color.alpha() == 0; }

QColor colorFromRgb(int red, int green, int blue) { return QColor(qRgb(red, green, blue)); }

quint32 colorToPixel(const QColor &color)
{
    // Tested first, because masking to 24 bits would turn no colour into 0, which is black.
    if (isNoColor(color))
        return noColorPixel;
    return color.rgb() & 0xffffff;
}

QColor colorFromPixel(quint32 pixel)
{
    // Compared before the alpha byte is filled in, which would turn 0x1ffffff into opaque white.
    if (pixel == noColorPixel)
        return noColor();
    return QColor(QRgb(pixel | 0xff000000));
}

QString colorToRgbText(const QColor &color)
{
    return QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
}

QColor colorFromRgbText(const QString &text)
{
    const auto field
            = [&](int i) { return NumberText::toInt(fieldViewAt(text, i, QLatin1Char(','), 1)); };
    return colorFromRgb(field(0), field(1), field(2));
}

QString colorToHexText(const QColor &color)
{
    return QString::asprintf("#%02x%02x%02x", color.red(), color.green(), color.blue());
}

// On false, color keeps its former value.
bool colorFromHexText(const QString &text, QColor *color)
{
    if (text.size() != 7 || text.at(0) != QLatin1Char('#'))
        return false;
    uint value = 0;
    for (const QChar c : QStringView(text).mid(1)) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return false;
        // Moves the earlier digits up four bits, so "#0a10ff" ends as 0x0a10ff; six digits fill 24
        // bits.
        value = value << 4 | uint(digit);
    }
    *color = QColor(QRgb(value | 0xff000000));
    return true;
}
