#include "arttext/arttext.h"

#include "document/blocks/objectblock.h"
#include "document/fills/fillxml.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/gshape.h"
#include "pictures/pixmap.h"

#include <QPainter>

#include <utility>

namespace {

QString colorFields(const QColor &c)
{
    return NumberText::fromInt(c.red()) + QLatin1Char(',') + NumberText::fromInt(c.green())
            + QLatin1Char(',') + NumberText::fromInt(c.blue());
}

} // namespace

CTArtText::CTArtText(CTObjectBlock *block)
    : textPattern(std::make_unique<CTPatternEdit>()),
      shadowPattern(std::make_unique<CTPatternEdit>()),
      textGradient(std::make_unique<CTGradientFieldEdit>()),
      shadowGradient(std::make_unique<CTGradientFieldEdit>()),
      m_block(block)
{ }

CTArtText::~CTArtText() { setFillPicture(nullptr); }

void CTArtText::setFillPicture(CTPixmap *picture)
{
    if (m_fillPicture)
        m_fillPicture->release();
    m_fillPicture = picture;
    const QImage *display = picture ? picture->scaledPixmap(0, 0, true) : nullptr;
    fillPixmap = display ? *display : QImage();
}

CTPixmap *CTArtText::takeFillPicture()
{
    fillPixmap = QImage();
    return std::exchange(m_fillPicture, nullptr);
}

QPixmap CTArtText::renderPixmap(QPainter *, const CTGShape *outline) const
{
    if (!outline)
        return QPixmap();
    const QRect r = outline->boundingRect();
    QPixmap picture(r.width(), r.height());
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(contourPen);
    if (!fontName.isEmpty())
        p.setFont(QFont(fontName));
    p.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

void CTArtText::note(const char *call) { m_calls << QLatin1String(call); }

void CTArtText::mousePress(QPainter *, QMouseEvent *, int, int) { note("mousePress"); }

void CTArtText::mouseRelease(QMouseEvent *, int, int) { note("mouseRelease"); }

void CTArtText::mouseMove(QMouseEvent *, int, int) { note("mouseMove"); }

void CTArtText::mouseDoubleClick(QMouseEvent *, int, int) { note("mouseDoubleClick"); }

void CTArtText::keyPress(QKeyEvent *) { note("keyPress"); }

void CTArtText::slotActivate()
{
    note("slotActivate");
    if (m_block)
        m_block->dropCachedPicture();
}

void CTArtText::slotDeactivate()
{
    note("slotDeactivate");
    if (m_block)
        m_block->dropCachedPicture();
}

void CTArtText::writeXml(CTXmlWriter *writer, bool) const
{
    using NumberText::fromDouble;
    using NumberText::fromInt;
    // The blanks at the end of three names are part of the format.
    writer->writeStartTag(
            writer->addElement(FillXml::element("ArtText",
                                                {{"widthArtText", fromInt(contourWidth)},
                                                 {"Distancex", fromInt(letterDistance)},
                                                 {"Flags ", fromInt(flags)},
                                                 {"Shadowx ", fromInt(shadowStepX)},
                                                 {"Shadowy ", fromInt(shadowStepY)},
                                                 {"Flag_Text", fromInt(textFillKind)},
                                                 {"Flag_Shadow", fromInt(shadowFillKind)},
                                                 {"Fontname", fontName},
                                                 {"Filename", fontFile},
                                                 {"StrArtText", text},
                                                 {"Text", fromDouble(textFactor)},
                                                 {"Shadow", fromDouble(shadowFactor)},
                                                 {"PoinShadow", FillXml::pointText(shadowHandle)},
                                                 {"ColText", colorFields(contourPen.color())}})));
    textPattern->writeXml(writer);
    shadowPattern->writeXml(writer);
    textGradient->writeXml(writer);
    shadowGradient->writeXml(writer);
    if (m_fillPicture)
        CTPixmap::writeReferenceXml(m_fillPicture, writer, true);
    writer->writeEndTag();
}

void CTArtText::readXml(CTOpen *reader, bool)
{
    const FillXml::Values values(reader->openElement());
    contourWidth = values.number(0);
    letterDistance = values.number(1);
    flags = values.number(2);
    shadowStepX = values.number(3);
    shadowStepY = values.number(4);
    textFillKind = values.number(5);
    shadowFillKind = values.number(6);
    fontName = values.text(7);
    fontFile = values.text(8);
    text = values.text(9);
    textFactor = NumberText::toDouble(values.text(10));
    shadowFactor = NumberText::toDouble(values.text(11));
    shadowHandle = QPoint(values.field(12, 0), values.field(12, 1));
    contourPen
            = QPen(QColor(qBound(0, values.field(13, 0), 255), qBound(0, values.field(13, 1), 255),
                          qBound(0, values.field(13, 2), 255)),
                   0);

    bool firstPattern = true;
    bool firstGradient = true;
    reader->readChildElements([&](const QString &name) {
        if (name == QLatin1String("Pattern")) {
            (firstPattern ? textPattern : shadowPattern)->readXml(reader);
            firstPattern = false;
        } else if (name == QLatin1String("GradientField")) {
            (firstGradient ? textGradient : shadowGradient)->readXml(reader);
            firstGradient = false;
        } else if (name == QLatin1String("ImageResource")) {
            // A use taken while reading goes back without ending the picture: later references
            // in the same file may still name it.
            if (CTPixmap *earlier = takeFillPicture())
                earlier->returnUse();
            setFillPicture(CTPixmap::findResource(reader));
        }
    });
}
