#ifndef PARVANE_METAFILERECORD_H
#define PARVANE_METAFILERECORD_H

#include <QByteArray>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <array>
#include <vector>

// The kinds of the decoded record list. The numbers are the decoder's reader order, which the
// player dispatches on; 4, 10, 49 and 53 are produced by no metafile function.
namespace MetafileKind {
enum : int {
    End = 0,
    Header = 1,
    SaveDC = 2,
    RestoreDC = 3,
    Unreached = 4,
    DeleteObject = 5,
    SelectObject = 6,
    SelectPalette = 7,
    RealizePalette = 8,
    AnimatePalette = 9,
    SetBkColor = 11,
    SetBkMode = 12,
    SetPolyFillMode = 13,
    SetROP2 = 14,
    SetStretchBltMode = 15,
    SetTextColor = 16,
    SetMapMode = 17,
    SetViewportOrg = 18,
    OffsetViewportOrg = 19,
    ScaleViewportExt = 20,
    SetViewportExt = 21,
    SetWindowOrg = 22,
    OffsetWindowOrg = 23,
    SetWindowExt = 24,
    ScaleWindowExt = 25,
    FillRegion = 26,
    FrameRegion = 27,
    InvertRegion = 28,
    SelectClipRegion = 29,
    ExcludeClipRect = 30,
    IntersectClipRect = 31,
    OffsetClipRgn = 32,
    PaintRegion = 33,
    MoveTo = 34,
    LineTo = 35,
    Arc = 36,
    Polyline = 37,
    Chord = 38,
    Ellipse = 39,
    Pie = 40,
    Polygon = 41,
    PolyPolygon = 42,
    Rectangle = 43,
    RoundRect = 44,
    PatBlt = 45,
    BitBlt = 46,
    SetPixel = 47,
    FloodFill = 48,
    SetPalEntries = 50,
    SetMapperFlags = 51,
    SetRelAbs = 52,
    StretchDIB = 54,
    DibStretchBlt = 55,
    DibBitBlt = 56,
    SetDIBitsToDevice = 57,
    TextOut = 58,
    ExtTextOut = 59,
    SetTextAlign = 60,
    SetTextJustification = 61,
    SetTextCharExtra = 62,
    Escape = 63,
    StartDoc = 64,
    StartPage = 65,
    EndPage = 66,
    AbortDoc = 67,
    EndDoc = 68,
    CreatePalette = 69,
    CreatePenIndirect = 70,
    CreateFontIndirect = 71,
    CreatePatternBrush = 72,
    CreateBrushIndirect = 73,
    CreateRegion = 74,
    CreateBitmap = 75,
    CreateBitmapIndirect = 76,
    DibCreatePatternBrush = 77,
};
}

// The first entry's data: what the placeable and the metafile header say of the picture.
struct CTMetafileHeader
{
    quint32 fileSizeWords = 0;
    qint32 objectCount = 0;
    qint32 unitsPerInch = 0;
    QRect bounds; // at (0, 0): width right - left, height bottom - top, in metafile units
    QPoint origin; // left, top
};

// One decoded record. The values are in the record's natural order (x before y, top-left
// before bottom-right); what each kind keeps there:
//   one-word records: [0]; colours: [0] as read, red in the lowest byte;
//   points and sizes: [0] x, [1] y; two- and four-word records: file order;
//   Ellipse, Rectangle: left, top, right, bottom; RoundRect: those, corner width, height;
//   Arc, Chord, Pie: left, top, right, bottom, start x, start y, end x, end y;
//   SetPixel: colour, x, y; pens: style, width x, width y, colour;
//   brushes: style, colour, hatch; fonts: height, width, escapement, orientation, weight,
//   then italic, underline, strike-out, character set, output precision, clip precision,
//   quality, pitch and family, with the face name in name.
// The records the player reads for itself (PolyPolygon, the clipping rectangles, PatBlt, the
// bitmap and text records, SetTextAlign, SetTextCharExtra, DibCreatePatternBrush) keep their
// parameters as the file stores them in data, and the origin their coordinates are taken from.
struct CTMetafileRecord
{
    int kind = MetafileKind::End;
    std::array<qint32, 13> values {};
    QPolygon points; // Polyline, Polygon
    QByteArray name; // CreateFontIndirect's face name, without its terminating zero
    QByteArray data;
    QPoint origin;
};

using CTMetafileRecordList = std::vector<CTMetafileRecord>;

#endif
