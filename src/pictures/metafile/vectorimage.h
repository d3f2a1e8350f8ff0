#ifndef PARVANE_VECTORIMAGE_H
#define PARVANE_VECTORIMAGE_H

#include "pictures/metafile/metafilerecord.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;

// One entry of the object table of a playback: the record that created the object, or free.
// Each Create record takes the lowest free entry; SelectObject names the entry.
struct CTMetafileObject
{
    enum Type { Free = 0, Brush = 1, Pen = 3, Font, Palette, Region, PatternBrush };

    Type type = Free;
    const CTMetafileRecord *record = nullptr; // in the picture's record list
    QBrush pattern; // a pattern brush's bitmap, when it could be read
};

// A decoded placeable metafile, drawn onto a painter into any rectangle. Playback never changes
// the record list, so a picture can be played any number of times, at any size.
class CTVectorImage
{
public:
    CTVectorImage() = default;
    virtual ~CTVectorImage();
    CTVectorImage(const CTVectorImage &) = delete;
    CTVectorImage &operator=(const CTVectorImage &) = delete;

    // Decodes the file, dropping what the picture held first; the decoding's result.
    bool load(const QString &path);
    void clear();
    // The header type of the file (2 for a placeable metafile), 0 when it cannot be opened.
    static int isMetafile(const QString &path);

    // Draws into the target at dpi; a null target means the natural size at (0, 0). False,
    // with the painter untouched, when the picture holds no records. The painter is handed
    // back in the state it came in.
    bool play(QPainter *painter, QRect target, unsigned int dpi);

    const CTMetafileRecordList &records() const { return m_records; }
    void setRecords(CTMetafileRecordList records) { m_records = std::move(records); }
    // From the header entry; empty when the picture holds no records.
    std::optional<CTMetafileHeader> header() const;
    // Natural size at dpi; null when there is no header or it would be out of bounds.
    QSize naturalSize(unsigned int dpi) const;

private:
    // What SaveDC keeps beside the painter's own state.
    struct DeviceState
    {
        int mapMode = 8; // the placeable frame is played as an anisotropic window
        QPointF windowOffset; // OffsetWindowOrg since the last SetWindowOrg
        QSizeF windowExtent;
        QSizeF viewportExtent;
        QPointF viewportOrigin;
        bool winding = false;
        QColor textColour = Qt::black;
        QColor backgroundColour = Qt::white;
        int textAlign = 0;
        int charExtra = 0;
        QPointF position; // of MoveTo, LineTo and text that updates it
        const CTMetafileRecord *pen = nullptr;
        const CTMetafileRecord *font = nullptr;
    };

    void playRecord(QPainter *p, const CTMetafileRecord &r);
    CTMetafileObject *objectAt(qint32 index);
    void createObject(CTMetafileObject::Type type, const CTMetafileRecord &r);
    void selectObject(QPainter *p, const CTMetafileRecord &r);
    void deleteObject(const CTMetafileRecord &r);
    void saveDC(QPainter *p);
    void restoreDC(QPainter *p, qint32 index);
    void setMapMode(QPainter *p, qint32 mode);
    // Sets the painter's world transform from the window and viewport, and the pen's width,
    // which follows them.
    void applyMapping(QPainter *p);
    void applyPen(QPainter *p);
    void intersectClip(QPainter *p, const CTMetafileRecord &r);
    void excludeClip(QPainter *p, const CTMetafileRecord &r);
    void polyPolygon(QPainter *p, const CTMetafileRecord &r);
    void patBlt(QPainter *p, const CTMetafileRecord &r);
    void drawBitmap(QPainter *p, const CTMetafileRecord &r);
    void textOut(QPainter *p, const CTMetafileRecord &r);
    void drawText(QPainter *p, QPointF at, const QByteArray &bytes, const std::vector<qint32> &dx,
                  int options, const QRectF &rect);

    CTMetafileRecordList m_records;
    std::vector<CTMetafileObject> m_objects; // only during a playback
    size_t m_lowestFree = 0; // no free entry lies below it
    std::vector<DeviceState> m_saved; // by SaveDC, matched by painter saves
    DeviceState m_state;
    QTransform m_base; // the caller's world transform
    QSizeF m_frame; // the header's bounds, which the target shows
    int m_unitsPerInch = 0;
};

// The vector picture the rest of the program makes.
class CTMetafileAction : public CTVectorImage
{
public:
    ~CTMetafileAction() override;
};

// The metafile values the player maps onto the toolkit's. A value in no table row is left to
// the caller (see each function).
namespace MetafileStyle {
// Unknown styles draw solid: the toolkit's numbers above the table are no line style.
Qt::PenStyle penStyle(qint32 style);
// Brush style with its hatch; unknown styles that are no toolkit pattern give no brush.
Qt::BrushStyle brushStyle(qint32 style, qint32 hatch);
// Null for an operation outside 1..16, which leaves the painter's mode alone.
std::optional<int> compositionMode(qint32 rop2);
std::optional<Qt::BGMode> backgroundMode(qint32 mode);
} // namespace MetafileStyle

#endif
