/*
 * Keeps one calendar's settings and its drawn image in step through the wizard, resizing, undo and
 * XML. The settings record is the source of what is drawn: once it has changed, render puts a
 * short-lived CTCalendar on it, which draws the sheet. newSheet ties settings.sheet to the image
 * owned here, so replacing the image and updating that pointer go together. Pictures are counted
 * by use, and code that swaps settings therefore has to take and give back uses in the right
 * order. writeXml and readXml agree by the position of attributes, not by their names.
 */
#include "calendar/mastercalendar.h"

#include "calendar/calendar.h"
#include "calendar/undocalendar.h"
#include "document/blocks/objectblock.h"
#include "document/editorhost.h"
#include "document/fills/fillxml.h"
#include "document/rounding.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "pictures/pixmap.h"

#include <algorithm>
#include <cstdlib>
#include <QPainter>

namespace {

// Bounds the memory of a sheet: at four bytes a pixel, 8192 by 8192 takes 256 MiB.
constexpr int calendarLargestSheet = 8192;

// readCalendarFont relies on this field order. The family is left out because it has an attribute
// of its own just before this one.
QString calendarFontText(const CalendarFont &f)
{
    return NumberText::joined({f.pointSize, f.weight, f.italic, f.underline});
}

void readCalendarFont(CalendarFont &f, const FillXml::Values &v, int familyAt)
{
    f.family = v.text(familyAt);
    f.pointSize = v.field(familyAt + 1, 0);
    f.weight = v.field(familyAt + 1, 1);
    f.italic = v.field(familyAt + 1, 2) != 0;
    f.underline = v.field(familyAt + 1, 3) != 0;
}

QString calendarPenText(const QPen &pen)
{
    const QColor c = pen.color();
    return NumberText::joined({pen.width(), c.red(), c.green(), c.blue()});
}

// Takes the width from field 0 and the colour from field 1 on, as calendarPenText wrote them; a
// negative width becomes 0.
void readCalendarPen(QPen &pen, const FillXml::Values &v, int at)
{
    pen.setWidth(std::max(0, v.field(at, 0)));
    pen.setColor(v.color(at, 1));
}

QString calendarDateText(const QDate &d)
{
    return NumberText::joined({d.year(), d.month(), d.day()});
}

// Numbers that form no real date, such as month 13, give an invalid QDate.
QDate readCalendarDate(const FillXml::Values &v, int at)
{
    return QDate(v.field(at, 0), v.field(at, 1), v.field(at, 2));
}

// A negative number becomes 0; converted directly, -1 would turn into 4294967295.
unsigned readCalendarUnsigned(int value) { return unsigned(std::max(0, value)); }

} // namespace

// Starts with a range of one month, the present one, and without a sheet. The block may be null,
// and then there is no change signal to follow.
CTMaster_Calendar::CTMaster_Calendar(CTObjectBlock *block)
{
    CTCalendarSettings &s = settings;
    s.dayFont = s.monthFont = s.yearFont = CalendarFont::applicationFont();
    s.difMounthPos = {0, 0, 0, 0};
    s.CurrentDate = firstOfMonth(QDate::currentDate());
    s.ToDate = s.CurrentDate;
    s.BackColor = QColor(255, 255, 255);
    s.LastDayPen = calendarPen(Qt::red);
    s.block = block;
    if (block)
        connect(block, &CTBlock::signalChanged, this, &CTMaster_Calendar::slotRedraw);
}

CTMaster_Calendar::~CTMaster_Calendar() { settings.releasePictures(); }

void CTMaster_Calendar::newSheet(int width, int height)
{
    m_sheet = std::make_unique<QImage>(std::clamp(width, 1, calendarLargestSheet),
                                       std::clamp(height, 1, calendarLargestSheet),
                                       QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    m_sheet->fill(Qt::white);
    // The assignment above freed the previous image, so the pointer in the settings has to follow
    // at once.
    settings.sheet = m_sheet.get();
}

void CTMaster_Calendar::render(bool prepare)
{
    CTCalendar renderer(&settings);
    if (prepare)
        renderer.prepareLayout();
    renderer.drawSheet();
}

void CTMaster_Calendar::drawSheet(QPainter *painter)
{
    if (!m_sheet || !painter)
        return;
    // Saving and restoring gives the caller its painter back with the pen, font and transform it
    // had. The layout is not prepared again here, so the drawing uses the one already in the
    // settings.
    painter->save();
    CTCalendar renderer(&settings, painter);
    renderer.drawSheet();
    painter->restore();
}

void CTMaster_Calendar::dropBlockPicture()
{
    if (CTObjectBlock *b = block())
        b->dropCachedPicture();
}

bool CTMaster_Calendar::insert(QRect &rect)
{
    CTCalendarSettings &s = settings;
    s.picturePosition = 0;
    s.Init = true;
    s.bGridLine = true;
    s.bStretch = false;
    s.bTile = false;
    s.spacing = 4;
    // Right and bottom lie just past the sheet, as after a resize: its extent is the sheet's,
    // which is what a reopened calendar makes its sheet of.
    s.LURD = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    s.BackColor = QColor(255, 255, 255);
    s.nStretch = 1.0;

    const int w = rect.right() - rect.left() + 1;
    const int h = rect.bottom() - rect.top() + 1;
    // The shorter side decides: a 280 by 210 rectangle gives 210 / 14 = 15 points, and one with a
    // side below 84 gets the minimum of 6.
    const int size = std::max(6, std::min(w, h) / 14);
    for (CalendarFont *f : {&s.dayFont, &s.monthFont, &s.yearFont})
        f->pointSize = size;

    // Has to come after the font sizes are set, since the measured width depends on them. It is
    // the distance from the month title's left edge to the year title's.
    const int d = s.yearFont.width(QStringLiteral("November")) + 10;
    // QRect corners are inclusive, so adding 39 and 19 makes a title of 40 by 20.
    s.monthTitleRect
            = QRect(QPoint(rect.left(), rect.top()), QPoint(rect.left() + 39, rect.top() + 19));
    s.yearTitleRect = QRect(QPoint(rect.left() + d, rect.top()),
                            QPoint(rect.left() + d + 99, rect.top() + 19));
    s.difMounthPos = {0, 0, 0, 0};
    newSheet(w, h);

    // After a cancel the starting values and the blank sheet stay in place, and nothing is drawn.
    if (!EditorHost::current()->runCalendarWizard(this))
        return false;
    render(false);
    return true;
}

void CTMaster_Calendar::editProperties()
{
    const CTCalendarSettings before = settings;
    if (EditorHost::current()->runCalendarWizard(this)) {
        // The record takes uses of its own; the wizard gave the settings a use of every
        // picture they name now, so the uses of the old ones go.
        new CTUndoCalendar(before, settings, this, "Calendar Properties", true);
        // Must follow the undo record's construction: the record has taken its uses by then, so a
        // picture named only by the old settings is not left without a use in between.
        before.releasePictures();
        settings.Init = false;
        render(false);
        dropBlockPicture();
        if (CTObjectBlock *b = block())
            b->repaint();
    }
    settings.Init = false;
}

void CTMaster_Calendar::resize(QRect rect, double sx, double sy)
{
    // The abs covers a rectangle whose right edge lies left of its left edge, which would
    // otherwise give a negative width.
    int w = std::abs(rect.right() - rect.left() + 1);
    int h = std::abs(rect.bottom() - rect.top() + 1);
    if (w <= 4)
        w = 5;
    if (h <= 4)
        h = 5;
    w = std::min(w, calendarLargestSheet);
    h = std::min(h, calendarLargestSheet);
    newSheet(w, h);
    CTCalendarSettings &s = settings;
    s.nStretch = 1.0;
    s.LURD = {0, 0, w, h};

    // The larger ratio wins: a sheet of 994 by 412 gives max(2, 1) = 2.
    const double F = std::max(w / 497.0, h / 412.0);
    // Multiplied by its sign, a factor becomes positive, so a mirroring scale of -1 does not throw
    // the titles to negative coordinates.
    const double signX = sx > 0 ? 1 : -1;
    const double signY = sy > 0 ? 1 : -1;
    for (QRect *r : {&s.monthTitleRect, &s.yearTitleRect}) {
        // Title corners are kept divided by the F of their time, so the old factor is multiplied
        // back in before the new one divides. Going from 497 by 412 to 994 by 412 with sx 2, sy 1
        // and an old factor of 1, a corner at (50, 30) becomes (50 * 2 / 2, 30 / 2) = (50, 15).
        const QPoint corner(truncateToInt(signX * s.dWizStretch * r->left() * sx / F),
                            truncateToInt(signY * s.dWizStretch * r->top() * sy / F));
        r->moveTopLeft(corner);
    }
    // Stored only after the loop, which still needs the previous factor for both titles.
    s.dWizStretch = F;
    s.clampForDrawing();
    render(true);
}

void CTMaster_Calendar::slotRedraw()
{
    render(true);
    dropBlockPicture();
}

void CTMaster_Calendar::applySettings(const CTCalendarSettings &stored)
{
    // Taking the new uses before giving back the old ones keeps a picture named by both records
    // from losing its last use in between.
    stored.acquirePictures();
    settings.releasePictures();
    // The assignment overwrites the whole record, and the stored sheet pointer may name an image
    // that newSheet has since freed.
    QImage *sheet = settings.sheet;
    CTObjectBlock *owner = settings.block;
    settings = stored;
    settings.sheet = sheet;
    settings.block = owner;
    // A resize undone by the inverse scaling leaves a sheet of other whole units than the one
    // the stored settings were drawn on; the sheet is part of the picture.
    const QSize size(std::clamp(settings.sheetWidth(), 1, calendarLargestSheet),
                     std::clamp(settings.sheetHeight(), 1, calendarLargestSheet));
    // The wanted size is clamped as newSheet clamps it; otherwise a calendar beyond the limit
    // would never match its sheet and would get a new one each time.
    if (!m_sheet || m_sheet->size() != size)
        newSheet(size.width(), size.height());
    render(true);
    dropBlockPicture();
    if (owner)
        owner->repaint();
}

// Clearing both pointers afterwards keeps the destructor from giving the same uses back again. A
// picture standing in both places gives back two.
void CTMaster_Calendar::returnPictureUses()
{
    for (CTPixmap *picture : {settings.sidePicture, settings.backPicture}) {
        if (picture)
            picture->returnUse();
    }
    settings.setSidePicture(nullptr);
    settings.setBackPicture(nullptr);
}

void CTMaster_Calendar::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    using NumberText::fromUInt;
    using NumberText::joined;
    const CTCalendarSettings &s = settings;
    const QRect &m = s.monthTitleRect;
    const QRect &y = s.yearTitleRect;
    // Sums to 2 for a side picture, 4 for a back picture and 6 for both; readXml uses the number
    // to tell which reference belongs where.
    const int pictures = (s.sidePixmap.isNull() ? 0 : 2) + (s.backPixmap.isNull() ? 0 : 4);
    auto fourFields = [](const std::array<int, 4> &a) { return joined({a[0], a[1], a[2], a[3]}); };
    // readXml finds the values by index, counting Init as 0, so inserting, removing or moving an
    // entry shifts the meaning of those after it.
    writer->writeStartTag(writer->addElement(FillXml::element(
            "Calendar",
            {{"Init", fromInt(s.Init)},
             {"FontFamily", s.dayFont.family},
             {"FontSize", calendarFontText(s.dayFont)},
             {"MonthFamily", s.monthFont.family},
             {"MonthSize", calendarFontText(s.monthFont)},
             {"YearFamily", s.yearFont.family},
             {"YearSize", calendarFontText(s.yearFont)},
             {"difMounthPos", fourFields(s.difMounthPos)},
             {"StartMonthPoz", fourFields(s.StartMonthPoz)},
             {"FirstDay", joined({s.monthNameStyle, s.firstWeekday})},
             {"Row", fromUInt(s.Row)},
             {"Column", fromUInt(s.Column)},
             {"PageCount", fromUInt(s.PageCount)},
             {"CurrentDate", calendarDateText(s.CurrentDate)},
             {"ToDate", calendarDateText(s.ToDate)},
             {"LURD", fourFields(s.LURD)},
             {"BackColor", joined({s.BackColor.red(), s.BackColor.green(), s.BackColor.blue()})},
             {"LastDayPen", calendarPenText(s.LastDayPen)},
             {"PenText", calendarPenText(s.PenText)},
             {"PenMounth", calendarPenText(s.PenMounth)},
             {"PenGrid", calendarPenText(s.PenGrid)},
             {"PenMonth0", calendarPenText(s.PenMonth0)},
             {"PenYear", calendarPenText(s.PenYear)},
             {"Interv_WithPic",
              fromUInt(s.spacing) + QLatin1Char(',') + fromUInt(s.picturePosition)},
             {"bBackPic", fromInt(s.bBackPic)},
             {"bGridLine", fromInt(s.bGridLine)},
             {"bTile", fromInt(s.bTile)},
             {"bStretch", fromInt(s.bStretch)},
             {"nStretch", QString::number(s.nStretch, 'f', 4)},
             {"dWizStretch", QString::number(s.dWizStretch, 'f', 4)},
             {"m_unIndexOfPage", fromUInt(s.m_unIndexOfPage)},
             {"cPicPath", fromInt(pictures)},
             {"PicInterval", fromInt(s.PicInterval)},
             {"OneMounthSize",
              fromUInt(s.OneMounthSize[0]) + QLatin1Char(',') + fromUInt(s.OneMounthSize[1])},
             {"bHorizWeek", fromInt(s.bHorizWeek)},
             {"CalMoYear",
              joined({m.left(), m.top(), m.right(), m.bottom(), y.left(), y.top(), y.right(),
                      y.bottom()})}})));
    // The side picture has to go first, because readXml assigns the references in that order.
    if (!s.sidePixmap.isNull())
        CTPixmap::writeReferenceXml(s.sidePicture, writer, true);
    if (!s.backPixmap.isNull())
        CTPixmap::writeReferenceXml(s.backPicture, writer, true);
    writer->writeEndTag();
}

// Attributes 0 (Init) and 33 (OneMounthSize) are written but not taken up here.
void CTMaster_Calendar::readXml(CTOpen *reader, bool)
{
    const FillXml::Values v(reader->openElement());
    CTCalendarSettings &s = settings;
    readCalendarFont(s.dayFont, v, 1);
    readCalendarFont(s.monthFont, v, 3);
    readCalendarFont(s.yearFont, v, 5);
    for (int i = 0; i < 4; ++i) {
        s.difMounthPos[size_t(i)] = v.field(7, i);
        s.StartMonthPoz[size_t(i)] = v.field(8, i);
    }
    // Clamped before the cast, so 200 becomes 127 instead of wrapping to -56.
    s.monthNameStyle = static_cast<signed char>(std::clamp(v.field(9, 0), -128, 127));
    s.firstWeekday = v.field(9, 1);
    s.Row = readCalendarUnsigned(v.number(10));
    s.Column = readCalendarUnsigned(v.number(11));
    s.PageCount = readCalendarUnsigned(v.number(12));
    s.CurrentDate = readCalendarDate(v, 13);
    s.ToDate = readCalendarDate(v, 14);
    for (int i = 0; i < 4; ++i)
        s.LURD[size_t(i)] = v.field(15, i);
    s.BackColor = v.color(16, 0);
    readCalendarPen(s.LastDayPen, v, 17);
    readCalendarPen(s.PenText, v, 18);
    readCalendarPen(s.PenMounth, v, 19);
    readCalendarPen(s.PenGrid, v, 20);
    readCalendarPen(s.PenMonth0, v, 21);
    readCalendarPen(s.PenYear, v, 22);
    s.spacing = readCalendarUnsigned(v.field(23, 0));
    s.picturePosition = readCalendarUnsigned(v.field(23, 1));
    s.bBackPic = v.number(24) != 0;
    s.bGridLine = v.number(25) != 0;
    s.bTile = v.number(26) != 0;
    s.bStretch = v.number(27) != 0;
    s.nStretch = NumberText::toDouble(v.text(28));
    s.dWizStretch = NumberText::toDouble(v.text(29));
    s.m_unIndexOfPage = readCalendarUnsigned(v.number(30));
    int pictures = v.number(31);
    s.PicInterval = v.number(32);
    s.bHorizWeek = v.number(34) != 0;
    s.monthTitleRect
            = QRect(QPoint(v.field(35, 0), v.field(35, 1)), QPoint(v.field(35, 2), v.field(35, 3)));
    s.yearTitleRect
            = QRect(QPoint(v.field(35, 4), v.field(35, 5)), QPoint(v.field(35, 6), v.field(35, 7)));

    // The pictures named until now give back their uses before the references below fill the
    // places again.
    returnPictureUses();
    reader->readChildElements([&](const QString &name) {
        if (pictures <= 0 || name != QLatin1String("ImageResource"))
            return;
        CTPixmap *found = CTPixmap::findResource(reader);
        // With 6 the first reference is the side picture and leaves 4, which makes the next one
        // the back picture. A lone 2 means side, a lone 4 back.
        const bool side = pictures == 2 || pictures == 6;
        // A second reference for the same place replaces the first and gives back its use.
        CTPixmap *replaced = side ? s.sidePicture : s.backPicture;
        if (replaced)
            replaced->returnUse();
        if (side)
            s.setSidePicture(found);
        else
            s.setBackPicture(found);
        pictures -= 2;
    });

    s.Init = false;
    // Comes before the sheet is made, because its size is worked out from values just read.
    s.clampForDrawing();
    // A sheet already present keeps its size and is only wiped.
    if (!m_sheet)
        newSheet(s.sheetWidth(), s.sheetHeight());
    m_sheet->fill(Qt::white);
    render(true);
}
