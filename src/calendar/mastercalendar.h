#ifndef PARVANE_MASTERCALENDAR_H
#define PARVANE_MASTERCALENDAR_H

#include "calendar/calendarsettings.h"

#include <QObject>

#include <memory>

class CTBlock;
class CTObjectBlock;
class CTOpen;
class CTXmlWriter;

// A calendar held by an object block: its settings and the sheet the renderer draws from them,
// which the block fits into its outline. The calendar holds one use of each picture its
// settings name and gives them back when it goes. Every change runs through the calendar
// wizard, which the editor host opens on the settings.
class CTMaster_Calendar : public QObject
{
    Q_OBJECT
public:
    explicit CTMaster_Calendar(CTObjectBlock *block);
    ~CTMaster_Calendar() override;

    CTObjectBlock *block() const { return settings.block; }
    // The rendered sheet; null until there is one.
    const QImage *sheet() const { return m_sheet.get(); }
    // Draws what the sheet shows through the painter, in the sheet's coordinates: for a device
    // finer than the sheet, which then gets lines and text rather than the sheet's pixels.
    void drawSheet(QPainter *painter);

    // A new calendar in the rectangle (the block's, one unit in on every side): sets it up and
    // runs the wizard; false when the wizard was cancelled.
    bool insert(QRect &rect);
    // "Calendar Properties": the wizard on the present settings, recorded when accepted.
    void editProperties();
    // After the block's outline was scaled by sx, sy into the rectangle.
    void resize(QRect rect, double sx, double sy);

    // Takes every value of the record but the owning block and the sheet, moves the picture
    // uses along, draws the sheet anew and makes the block fit it again.
    void applySettings(const CTCalendarSettings &stored);
    // Before a calendar that was read is thrown away: gives back the picture uses its reading
    // took, keeping the pictures listed for references still to be read.
    void returnPictureUses();

    void readXml(CTOpen *reader, bool flag);
    void writeXml(CTXmlWriter *writer) const;

    CTCalendarSettings settings;

public slots:
    // Draws the sheet again after a change of the block.
    void slotRedraw();

private:
    // A new white sheet of the size, 1 to 8192 pixels a side.
    void newSheet(int width, int height);
    // A renderer on the settings draws the sheet; with prepare it lays out the pictures first.
    void render(bool prepare);
    void dropBlockPicture();

    std::unique_ptr<QImage> m_sheet;
};

#endif
