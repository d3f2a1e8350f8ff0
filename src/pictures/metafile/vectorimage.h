#ifndef PARVANE_VECTORIMAGE_H
#define PARVANE_VECTORIMAGE_H

#include "pictures/metafile/metafilerecord.h"

#include <QBrush>
#include <QColor>
#include <QPen>

#include <optional>

class QPainter;

// One entry of the object table of a playback: a pen or a brush, or free. Fonts act when they
// are created and take no entry.
struct CTMetafileObject
{
    enum Type { Free = 0, Brush = 1, Pen = 3 };

    // Turn a free entry into a pen or brush with the record's values; false, with nothing
    // changed, on an entry in use.
    bool setPen(const CTMetafileRecord &record);
    bool setBrush(const CTMetafileRecord &record);

    Type type = Free;
    qint32 penStyle = 0;
    qint32 penWidthX = 0;
    qint32 penWidthY = 0;
    QRgb penColour = 0;
    qint32 brushStyle = 0;
    QRgb brushColour = 0;
    qint32 brushHatch = 0;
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

    // The state that carries over from one playback to the next.
    const CTMetafileObject &templateObject() const { return m_template; }
    QColor textColour() const { return m_textColour; }

protected:
    virtual void header(QPainter *p, const CTMetafileRecord &r);
    virtual void saveDC(QPainter *p);
    virtual void restoreDC(QPainter *p);
    virtual void selectObject(QPainter *p, const CTMetafileRecord &r);
    virtual void deleteObject(QPainter *p, const CTMetafileRecord &r);
    virtual void setBkMode(QPainter *p, const CTMetafileRecord &r);
    virtual void setPolyFillMode(const CTMetafileRecord &r);
    virtual void setROP2(QPainter *p, const CTMetafileRecord &r);
    virtual void setTextColor(const CTMetafileRecord &r);
    virtual void setMapMode(QPainter *p, const CTMetafileRecord &r);
    virtual void setViewportOrg(QPainter *p, const CTMetafileRecord &r);
    virtual void setWindowOrg(QPainter *p);
    virtual void setWindowExt(QPainter *p, const CTMetafileRecord &r);
    virtual void moveTo(const CTMetafileRecord &r);
    virtual void lineTo(QPainter *p, const CTMetafileRecord &r);
    virtual void arc(QPainter *p, const CTMetafileRecord &r);
    virtual void chord(QPainter *p, const CTMetafileRecord &r);
    virtual void pie(QPainter *p, const CTMetafileRecord &r);
    virtual void polyline(QPainter *p, const CTMetafileRecord &r);
    virtual void polygon(QPainter *p, const CTMetafileRecord &r);
    virtual void ellipse(QPainter *p, const CTMetafileRecord &r);
    virtual void rectangle(QPainter *p, const CTMetafileRecord &r);
    virtual void roundRect(QPainter *p, const CTMetafileRecord &r);
    virtual void createFontIndirect(QPainter *p, const CTMetafileRecord &r, int dpi);

private:
    void playRecord(QPainter *p, const CTMetafileRecord &r);
    CTMetafileObject *objectAt(qint32 index);

    CTMetafileRecordList m_records;
    std::vector<CTMetafileObject> m_objects; // only during a playback
    CTMetafileObject m_template;
    QPen m_defaultPen;
    QBrush m_defaultBrush;
    bool m_winding = false;
    QColor m_textColour = Qt::black;
    QPoint m_position; // of MoveTo and LineTo
    int m_savedStates = 0; // SaveDC records not yet restored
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
