#include "calendar/mastercalendar.h"

#include "document/editorhost.h"
#include "document/fills/fillxml.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"

#include <QDate>

namespace {

struct Setting
{
    const char *name;
    const char *initial;
};

// The stored settings in their order; "LURD" (15) is the area, the dates (13, 14) today's.
constexpr Setting settingTable[] = {
        {"Init", "0"},
        {"FontFamily", "helvetica"},
        {"FontSize", "12,50,0,0"},
        {"MonthFamily", "helvetica"},
        {"MonthSize", "14,75,0,0"},
        {"YearFamily", "helvetica"},
        {"YearSize", "18,75,0,0"},
        {"difMounthPos", "0,0,0,0"},
        {"StartMonthPoz", "0,0,0,0"},
        {"FirstDay", "0,1"},
        {"Row", "1"},
        {"Column", "1"},
        {"PageCount", "1"},
        {"CurrentDate", ""},
        {"ToDate", ""},
        {"LURD", "0,0,0,0"},
        {"BackColor", "255,255,255"},
        {"LastDayPen", "1,0,0,0"},
        {"PenText", "1,0,0,0"},
        {"PenMounth", "1,0,0,0"},
        {"PenGrid", "1,0,0,0"},
        {"PenMonth0", "1,0,0,0"},
        {"PenYear", "1,0,0,0"},
        {"Interv_WithPic", "0,0"},
        {"bBackPic", "0"},
};
constexpr int currentDatePosition = 13;
constexpr int toDatePosition = 14;
constexpr int areaPosition = 15;

QString dateText(const QDate &d)
{
    return NumberText::fromInt(d.year()) + QLatin1Char(',') + NumberText::fromInt(d.month())
            + QLatin1Char(',') + NumberText::fromInt(d.day());
}

} // namespace

CTMaster_Calendar::CTMaster_Calendar(CTObjectBlock *block) : m_block(block)
{
    for (const Setting &s : settingTable)
        m_settings << QLatin1String(s.initial);
    const QString today = dateText(QDate::currentDate());
    m_settings[currentDatePosition] = today;
    m_settings[toDatePosition] = today;
}

CTMaster_Calendar::~CTMaster_Calendar() = default;

bool CTMaster_Calendar::runWizard()
{
    ++m_wizardRuns;
    return EditorHost::current()->runCalendarWizard(this);
}

bool CTMaster_Calendar::insert(const QRect &area)
{
    m_area = area;
    storeArea();
    return runWizard();
}

void CTMaster_Calendar::editProperties(QMouseEvent *) { runWizard(); }

void CTMaster_Calendar::resize(const QRect &area, double, double)
{
    m_area = area;
    storeArea();
}

void CTMaster_Calendar::storeArea()
{
    m_settings[areaPosition] = NumberText::fromInt(m_area.left()) + QLatin1Char(',')
            + NumberText::fromInt(m_area.top()) + QLatin1Char(',')
            + NumberText::fromInt(m_area.right()) + QLatin1Char(',')
            + NumberText::fromInt(m_area.bottom());
}

QPixmap CTMaster_Calendar::sheet() const
{
    QPixmap sheet(std::max(m_area.width(), 1), std::max(m_area.height(), 1));
    sheet.fill(Qt::white);
    return sheet;
}

void CTMaster_Calendar::setSetting(int position, const QString &value)
{
    if (position >= 0 && position < m_settings.size())
        m_settings[position] = value;
}

void CTMaster_Calendar::writeXml(CTXmlWriter *writer, bool) const
{
    auto element = std::make_unique<CTXmlElement>();
    element->setName(QStringLiteral("Calendar"));
    for (int i = 0; i < int(std::size(settingTable)); ++i)
        element->addAttribute(
                CTXmlWriter::attribute(QLatin1String(settingTable[i].name), m_settings[i]));
    writer->writeStartTag(writer->addElement(std::move(element)));
    writer->writeEndTag();
}

void CTMaster_Calendar::readXml(CTOpen *reader, bool)
{
    const FillXml::Values values(reader->openElement());
    for (int i = 0; i < m_settings.size(); ++i) {
        if (values.has(i))
            m_settings[i] = values.text(i);
    }
    m_settings[0] = QStringLiteral("0");
    m_area = QRect(QPoint(values.field(areaPosition, 0), values.field(areaPosition, 1)),
                   QPoint(values.field(areaPosition, 2), values.field(areaPosition, 3)));
}
