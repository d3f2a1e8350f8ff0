#ifndef PARVANE_CALWIZARD_H
#define PARVANE_CALWIZARD_H

#include "calendar/calendarsettings.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class CTCal_Window;
class CTCalendar;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;

// The Calendar Wizard: four steps (rows and columns with the dates, pictures, fonts, colours)
// edit a preview record, shown at reduced size on the left; only Finish (and "Default") write
// the calendar's record, so Cancel leaves it as it was. Accepted, the record holds one new use
// of each picture it names, for the calendar; pictures chosen during a cancelled run go back.
class CTCal_Wizard : public QDialog
{
    Q_OBJECT
public:
    CTCal_Wizard(CTCalendarSettings *target, QWidget *mainWindow);
    ~CTCal_Wizard() override;

    // The preview renderer draws the preview sheet again and the dialog repaints.
    void redrawPreview();
    // Remembers the month-name menu last opened in the preview, deleting the one before.
    void setStylePopup(QMenu *popup);

    CTCalendarSettings *target;
    CTCalendarSettings preview;
    CTCal_Window *previewWindow = nullptr;
    std::unique_ptr<CTCalendar> previewRenderer;
    QPointer<QMenu> stylePopup;
    // The fonts at sheet size; the preview holds them scaled by the preview's nStretch.
    CalendarFont dayFont;
    CalendarFont monthFont;
    CalendarFont yearFont;
    bool ownsSidePicture = false;
    bool ownsBackPicture = false;

    // The step frames and their controls.
    QGroupBox *steps[4] {};
    QComboBox *fromYear = nullptr;
    QComboBox *fromMonth = nullptr;
    QComboBox *toYear = nullptr;
    QComboBox *toMonth = nullptr;
    QLineEdit *rows = nullptr;
    QLineEdit *columns = nullptr;
    QComboBox *firstDay = nullptr;
    QLineEdit *interval = nullptr;
    QCheckBox *horizWeek = nullptr;
    QButtonGroup *positions = nullptr;
    QScrollBar *pictureSize = nullptr;
    QCheckBox *backPicture = nullptr;
    QCheckBox *tile = nullptr;
    QCheckBox *stretch = nullptr;
    QCheckBox *gridLine = nullptr;

public slots:
    void slotM_finish();
    void slotM_color_grid();
    void slotM_color_month();
    void slotM_cr_next();
    void slotM_wizDefault();
    void slotM_count_row(const QString &text);
    void slotM_color_back();
    void slotM_def_font();
    void slotM_back_font();
    void slotM_sel_font();
    void slotM_month_font();
    void slotM_next_font();
    void slotM_FontFinish();
    void slotChangeMonth(int index);
    void slotChangeWeek(int index);
    void slotChangeYear(int index);
    void slotChangeYear1(int index);
    void slotChangeMonth1(int index);
    void slotM_RowFinish();
    void slotM_ChangeInterval(const QString &text);
    void slotM_PicNext();
    void slotM_PicPic(int id);
    void slotM_PicBack();
    void slotM_PicFinish();
    void slotGridLine();
    void slotM_PicTile();
    void slotM_PicStretch();
    void slotM_PicInterval(int value);
    void slotColorLastDay();
    void slotHorizWeek();
    void slotYearFont();
    void slotCalPicBack();
    void slotCountCol(const QString &text);
    void slotCancel();
    void slotHelp();
    void slotM_oncheck_clm();
    void slotM_color_text();
    void slotM_color_month0();
    void slotYearColor();
    void slotM_color_bckclr();
    void slotM_oncheck_row();
    void slotM_PicPathBack();
    void slotChangeYearMonth();

    // Escape and closing the window cancel as Cancel does.
    void reject() override;

private:
    void buildRowAndColumn(QGroupBox *frame);
    void buildPicture(QGroupBox *frame);
    void buildFont(QGroupBox *frame);
    void buildColor(QGroupBox *frame);
    // Cancel, Finish and Help of a step, with Back and Next where given.
    void addStepButtons(QGroupBox *frame, const char *back, const char *next, const char *finish);
    void showStep(int step);
    void fillToYears(int from);
    // Picks a colour for the pen; the pen keeps its colour when the dialog is cancelled.
    void choosePenColor(QPen &pen);
    // Runs the font dialog on the font with the pen's colour; true with both changed.
    bool chooseFont(CalendarFont &font, QPen &pen);
    // The font at preview size.
    CalendarFont previewFont(const CalendarFont &font) const;
    // Title rectangle sizes of the sample texts in the preview's fonts.
    QSize monthSampleSize() const;
    QSize yearSampleSize() const;
    void keepOnSheet(QRect &rect) const;
    // Moves the titles after the number of rows (vertical) or columns changed.
    void scaleTitles(bool vertical, unsigned before, unsigned after);
    void releaseChosenPictures();
    void accepting();

    double m_scale = 1.0; // k: preview units per sheet pixel
    // A title's top or left edge times the row or column count it was placed for, so that 99
    // rows and back to one leave the title where it was; `shown` is the edge it was given, and
    // a title moved since starts again from where it stands.
    struct ScaledEdge
    {
        qint64 timesCount = 0;
        int shown = -1;
    };
    ScaledEdge m_titleTops[2];
    ScaledEdge m_titleLefts[2];
    std::unique_ptr<QImage> m_previewSheet;
};

#endif
