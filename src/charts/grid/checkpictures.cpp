#include "charts/grid/checkpictures.h"

#include <QColor>

namespace {

constexpr int checkPictureSize = 16;
// The square's corners; its edges are two pixels wide.
constexpr int checkSquareFirst = 2;
constexpr int checkSquareLast = 13;

// The tick, one row of the picture per line: from x, the colours of the following pixels.
// It starts inside the square at the lower left and leaves it over the upper right corner.
struct CheckTickRun
{
    int y;
    int x;
    const char *pixels; // one letter per pixel, see checkTickColor()
};

constexpr CheckTickRun checkTickRuns[] = {
        {0, 13, "lbd"}, {1, 12, "lbBd"},    {2, 11, "lbBd"},  {3, 10, "lbBd"}, {4, 9, "lbBd"},
        {5, 4, "g"},    {5, 8, "lbBd"},     {6, 4, "bg"},     {6, 7, "lbBd"},  {7, 4, "Bbg"},
        {7, 6, "lbBd"}, {8, 4, "dBbglbBd"}, {9, 5, "dBbBBd"}, {10, 6, "dBBd"}, {11, 7, "ds"},
};

QColor checkTickColor(char c)
{
    switch (c) {
    case 'B':
        return QColor(0x00, 0x00, 0xc0);
    case 'b':
        return QColor(0x4a, 0x8c, 0xff);
    case 'd':
        return QColor(0x2b, 0x30, 0x4e);
    case 'g':
        return QColor(0xc3, 0xc3, 0xc3);
    case 'l':
        return QColor(0xdc, 0xdc, 0xdc);
    default:
        return QColor(0x58, 0x58, 0x58);
    }
}

} // namespace

QImage gridUncheckedImage()
{
    QImage image(checkPictureSize, checkPictureSize, QImage::Format_ARGB32);
    image.fill(QColor(0x80, 0x80, 0x80));
    const QColor dark(0x30, 0x30, 0x30);
    const QColor light(0xa0, 0xa0, 0xa0);
    for (int y = checkSquareFirst; y <= checkSquareLast; ++y) {
        for (int x = checkSquareFirst; x <= checkSquareLast; ++x) {
            QColor c = Qt::transparent;
            if (x < checkSquareFirst + 2 || y < checkSquareFirst + 2)
                c = dark;
            else if (x > checkSquareLast - 2 || y > checkSquareLast - 2)
                c = light;
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

QImage gridCheckedImage()
{
    QImage image = gridUncheckedImage();
    for (const CheckTickRun &run : checkTickRuns) {
        for (int i = 0; run.pixels[i]; ++i) {
            const int x = run.x + i;
            if (x < checkPictureSize)
                image.setPixelColor(x, run.y, checkTickColor(run.pixels[i]));
        }
    }
    return image;
}
