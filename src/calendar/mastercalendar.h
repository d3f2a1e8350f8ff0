#ifndef PARVANE_MASTERCALENDAR_H
#define PARVANE_MASTERCALENDAR_H

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QStringList>

class CTObjectBlock;
class CTOpen;
class CTXmlWriter;
class QMouseEvent;

// A calendar held by an object block, stored as the element "Calendar". The renderer and the
// wizard come with the calendars; until then the settings are kept as their stored texts and
// the sheet is blank. The wizard is the editor host's.
class CTMaster_Calendar : public QObject
{
    Q_OBJECT
public:
    explicit CTMaster_Calendar(CTObjectBlock *block);
    ~CTMaster_Calendar() override;

    CTObjectBlock *block() const { return m_block; }
    // A new calendar in the area; false when the wizard was cancelled.
    bool insert(const QRect &area);
    // "Calendar Properties": the wizard on the present settings.
    void editProperties(QMouseEvent *event);
    void resize(const QRect &area, double sx, double sy);
    QRect area() const { return m_area; }
    QPixmap sheet() const;
    // The wizard runs so far.
    int wizardRuns() const { return m_wizardRuns; }

    // The stored settings by position; setting one outside the list is ignored.
    const QStringList &settings() const { return m_settings; }
    void setSetting(int position, const QString &value);

    void writeXml(CTXmlWriter *writer, bool flag) const;
    void readXml(CTOpen *reader, bool flag);

private:
    bool runWizard();
    void storeArea();

    CTObjectBlock *m_block;
    QRect m_area;
    QStringList m_settings;
    int m_wizardRuns = 0;
};

#endif
