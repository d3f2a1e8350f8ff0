#ifndef PARVANE_PATTERNDLG_H
#define PARVANE_PATTERNDLG_H

#include "colour/fills/patternlibrary.h"
#include "document/fills/patternedit.h"

#include <QDialog>
#include <QRect>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;

// The Pattern Editor: picks a hatch pattern from the 32 styles or from a pattern library, edits
// its pens, spacing and colours, and keeps patterns in named libraries (the shared read-only
// "default" and the user's own). As a picker it has "&OK"; for editing libraries only "&Close".
class CTPatternDlg : public QDialog
{
    Q_OBJECT
public:
    CTPatternDlg(QWidget *parent, bool pick, const char *name = nullptr, bool modal = true);
    ~CTPatternDlg() override;

    // What the preview shows; a picker sets it before exec() and copies it after OK.
    CTPatternEdit pattern;

    static constexpr int cellSize = 40;
    static constexpr int cellPitch = 43;
    // Top left corners of the style cell (column, row) and of the visible library cell.
    static QRect styleCellRect(int column, int row);
    static QRect libraryCellRect(int column, int row);
    static QRect previewRect() { return QRect(400, 10, 166, 166); }
    // The sunken frame round the library cells.
    static QRect libraryArea() { return QRect(QPoint(9, 209), QPoint(370, 337)); }

    // The library's file: the shared one for "default", else in the per-user patterns folder.
    static QString libraryFile(const QString &library);
    // The name of a new library that cannot name a file of its own in the per-user folder.
    static bool unfitLibraryName(const QString &name);

    const QList<CTPatternEdit> &libraryPatterns() const { return m_library.patterns; }
    int maxTop() const { return m_library.maxTop; }
    int scrollTop() const { return m_library.scrollTop; }
    // The library row shown at the top of the library area.
    int topRow() const;

public slots:
    void slotBkgColor();
    void slotColorPen_1();
    void slotColorPen_2();
    void slotSliderPen_1();
    void slotSliderPen_2();
    void slotSliderW();
    void slotAddToCustom();
    void slotDeleteItem();
    void slotSaveChange();
    void slotNewLib();
    void slotDeleteLib();
    void slotComboLib();
    void slotScroll(int value);
    void slotHelp();
    void slotCancel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildForm();
    bool readLibrary(const QString &path);
    bool writeLibrary(const QString &path);
    void fillLibraryList();
    bool nameInList(const QString &name, int count, QComboBox *combo);
    // Loads the library the combo box shows into an empty list.
    void loadCurrentLibrary();
    // A library view with no pattern picked.
    void forgetLibrarySelection();
    // What every repaint applies to the controls before drawing.
    void applyRepaintRules();
    // Shows the pattern's widths on the sliders and holds its values to their ranges.
    void showOnSliders();
    void repaintArea(const QRect &area);
    void setPenControlsEnabled(bool enabled);
    // Runs the colour dialog on one colour of the pattern; Cancel keeps it.
    void editColor(QColor (CTPatternEdit::*get)() const,
                   void (CTPatternEdit::*set)(const QColor &));
    void setScrollBar(int maximum, int value);
    bool isDefaultLibrary() const;
    void drawCellFrame(QPainter &painter, const QRect &cell) const;
    void showWriteError(const QString &path);

    QSlider *m_sliderPen1;
    QSlider *m_sliderPen2;
    QSlider *m_sliderWidth;
    std::array<QLabel *, 3> m_sliderLabels;
    QGroupBox *m_optionsFrame;
    QGroupBox *m_customFrame;
    QPushButton *m_pen1;
    QPushButton *m_pen2;
    QPushButton *m_background;
    QComboBox *m_libraries;
    QPushButton *m_newLibrary;
    QPushButton *m_deleteLibrary;
    QPushButton *m_deleteItem;
    QPushButton *m_saveChanges;
    QPushButton *m_addToCustom;
    QScrollBar *m_scrollBar;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;

    // Style value (column, row) at [column + 8 * row].
    std::array<CTPatternEdit, 32> m_styles;
    PatternLibrary m_library;
    bool m_showLastPage = true;
    bool m_loading = false;
    bool m_applyingRules = false;
    int m_selected = 0;
    QRect m_selection;
};

#endif
