// Writes the shared sample library that the image library links into every user's roots:
// a few category folders of small pictures, drawn from the table below. Run by the build.
#include "pictures/metafile/metafilewriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

enum class Shape { Circle, Square, Triangle, Stripes, Cross, Diamond };

// One picture to draw. The format goes to QImage::save by name, so the file type comes from it and
// not from the suffix of the path.
struct RasterSample
{
    const char *path; // below images/raster
    const char *format;
    Shape shape;
    QRgb colour;
};

const RasterSample rasterSamples[] = {
        {"Shapes/Circle.png", "PNG", Shape::Circle, 0xFFD02020},
        {"Shapes/Square.png", "PNG", Shape::Square, 0xFF2050D0},
        {"Shapes/Triangle.png", "PNG", Shape::Triangle, 0xFF20A040},
        {"Patterns/Stripes.bmp", "BMP", Shape::Stripes, 0xFF203080},
        {"Patterns/Cross.bmp", "BMP", Shape::Cross, 0xFFC03030},
        {"Signs/Diamond.xpm", "XPM", Shape::Diamond, 0xFFF0B000},
        {"Signs/Stop.xpm", "XPM", Shape::Circle, 0xFFB00000},
};

QImage draw(Shape shape, QColor colour)
{
    QImage image(96, 72, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(colour);
    switch (shape) {
    case Shape::Circle:
        p.drawEllipse(QRect(24, 12, 48, 48));
        break;
    case Shape::Square:
        p.drawRect(QRect(24, 12, 48, 48));
        break;
    case Shape::Triangle:
        p.drawPolygon(QPolygon({QPoint(48, 8), QPoint(84, 64), QPoint(12, 64)}));
        break;
    case Shape::Stripes:
        p.setPen(Qt::NoPen);
        // Stripes start at y 0, 16, 32, 48 and 64; the last one ends at 72, exactly the image's
        // lower edge.
        for (int y = 0; y < 72; y += 16)
            p.drawRect(0, y, 96, 8);
        break;
    case Shape::Cross:
        // Without a pen the two overlapping bars merge into one cross; outlines would cut through
        // its middle.
        p.setPen(Qt::NoPen);
        p.drawRect(40, 6, 16, 60);
        p.drawRect(18, 28, 60, 16);
        break;
    case Shape::Diamond:
        p.drawPolygon(QPolygon({QPoint(48, 4), QPoint(88, 36), QPoint(48, 68), QPoint(8, 36)}));
        break;
    }
    return image;
}

// Metafiles of 2 x 1.5 inches at 1440 units per inch, drawn with pens and brushes.
QByteArray vectorSample(int kind)
{
    // The second argument declares two object slots. Created objects take the lowest free slot, so
    // the pen, made first, is object 0 and the brush is object 1.
    MetafileWriter w({0, 0, 2880, 2160, 1440}, 2);
    w.pen(0, 20, 0, 0, 0).select(0);
    switch (kind) {
    case 0: // Shapes/Box
        w.brush(0, 0x30, 0x90, 0xE0).select(1).rectangle(400, 300, 2480, 1860);
        break;
    case 1: // Shapes/Target
        // An ellipse's words run bottom, right, top, left, so this one spans x 540 to 2340 and y
        // 160 to 2000.
        w.brush(0, 0xE0, 0x30, 0x30).select(1).record(0x0418, {2000, 2340, 160, 540});
        // Deleting object 1 before the white brush is created lets that brush take slot 1 again,
        // so two slots are enough.
        w.record(0x01F0, {1}).brush(0, 0xFF, 0xFF, 0xFF).select(1);
        w.record(0x0418, {1540, 1880, 620, 1000});
        break;
    case 2: // Arrows/Right
        w.brush(0, 0x20, 0xA0, 0x40).select(1);
        // Polygon words are the point count and then x before y, unlike the boxes above: seven
        // points here, with the tip at (2600, 1080).
        w.record(
                0x0324,
                {7, 300, 800, 1700, 800, 1700, 300, 2600, 1080, 1700, 1860, 1700, 1360, 300, 1360});
        break;
    default: // Arrows/Up
        w.brush(2, 0x20, 0x40, 0xC0, 4).select(1);
        w.record(0x0324,
                 {7, 1100, 1900, 1100, 1000, 600, 1000, 1440, 200, 2280, 1000, 1780, 1000, 1780,
                  1900});
        break;
    }
    return w.eof().completeBytes();
}

// The index of a name is the kind passed to vectorSample, so the order must match its cases. A
// name added without a case would get the up arrow.
const char *const vectorSamples[]
        = {"Shapes/Box.wmf", "Shapes/Target.wmf", "Arrows/Right.wmf", "Arrows/Up.wmf"};

bool write(const QString &path, const QByteArray &bytes)
{
    // QFile creates no folders, so the category folder has to exist before the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        return 2;
    }
    // Must be set before QGuiApplication is constructed, which loads the platform plugin; with it
    // the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const RasterSample &sample : rasterSamples) {
        const QString path = root + QStringLiteral("/raster/") + QLatin1String(sample.path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!draw(sample.shape, QColor(sample.colour)).save(path, sample.format)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    for (int k = 0; k < int(std::size(vectorSamples)); ++k) {
        const QString path = root + QStringLiteral("/vector/") + QLatin1String(vectorSamples[k]);
        if (!write(path, vectorSample(k))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
