#include "pictures/readers/pngreader.h"

#include <QImageIOHandler>
#include <QSysInfo>
#include <QtEndian>

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int signatureSize = 8;

struct Source
{
    const png_byte *data;
    size_t size;
    size_t at;
};

// libpng's callbacks end in a long jump back into read(): nothing between them and it may own
// anything.
[[noreturn]] void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void ignoreWarning(png_structp, png_const_charp) { }

void readFromSource(png_structp png, png_bytep out, size_t count)
{
    auto *source = static_cast<Source *>(png_get_io_ptr(png));
    if (count > source->size - source->at)
        png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// Every picture becomes four channels of its own depth, in the toolkit's byte order: palettes,
// grey levels and colour keys are expanded, and pictures without transparency get an opaque
// filler.
QImage::Format expandedFormat(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const bool sixteen = png_get_bit_depth(png, info) == 16;
    const bool alpha
            = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    if (!alpha)
        png_set_filler(png, 0xffff, PNG_FILLER_AFTER);
    if (sixteen && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_swap(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (sixteen)
        return alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
    return alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888;
}

// The part between setjmp and the long jumps holds no object with a destructor: the image and
// the row table belong to the caller.
bool decode(png_structp png, png_infop info, QImage *image, std::vector<png_bytep> *rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const QImage::Format format = expandedFormat(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const size_t pixelBytes
            = format == QImage::Format_RGBA64 || format == QImage::Format_RGBX64 ? 8 : 4;
    if (png_get_rowbytes(png, info) != size_t(width) * pixelBytes)
        return false;
    if (!QImageIOHandler::allocateImage(QSize(int(width), int(height)), format, image))
        return false;
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = image->scanLine(int(y));
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

namespace PngReader {

bool hasSignature(const QByteArray &head)
{
    return head.startsWith(QByteArray::fromRawData(pngSignature, signatureSize));
}

QSize statedSize(const QByteArray &head)
{
    if (!hasSignature(head) || head.size() < 24 || head.mid(12, 4) != "IHDR")
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    const quint32 width = qFromBigEndian<quint32>(bytes + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes + 20);
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return {};
    return QSize(int(width), int(height));
}

QImage read(const QByteArray &bytes)
{
    if (!hasSignature(bytes))
        return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    Source source {reinterpret_cast<const png_byte *>(bytes.constData()), size_t(bytes.size()), 0};
    QImage image;
    std::vector<png_bytep> rows;
    bool decoded = false;
    if (info) {
        png_set_read_fn(png, &source, readFromSource);
        decoded = decode(png, info, &image, &rows);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return decoded ? image : QImage();
}

} // namespace PngReader
