#ifndef PARVANE_COLORVALUE_H
#define PARVANE_COLORVALUE_H

#include <QColor>
#include <QString>

// The one place for colour values as the program stores them: the reserved "no colour", the
// 32-bit pixel value files keep, and the "r,g,b" and "#rrggbb" attribute texts.

// No colour is a colour with alpha 0; everything else the program makes is opaque.
QColor noColor();
bool isNoColor(const QColor &color);

// Components outside 0..255 keep their low eight bits, as the old toolkit's colour did.
QColor colorFromRgb(int red, int green, int blue);

// The pixel value in files: 0xrrggbb, or 33554431 (0x1ffffff) for no colour.
constexpr quint32 noColorPixel = 0x1ffffff;
quint32 colorToPixel(const QColor &color);
QColor colorFromPixel(quint32 pixel);

// "r,g,b" in decimal with no blanks, and back: a field that is missing or not a number is 0.
QString colorToRgbText(const QColor &color);
QColor colorFromRgbText(const QString &text);

// "#rrggbb" in lower-case hexadecimal, and back; false for text of another form.
QString colorToHexText(const QColor &color);
bool colorFromHexText(const QString &text, QColor *color);

#endif
