#ifndef PARVANE_GRADIENTDLG_H
#define PARVANE_GRADIENTDLG_H

#include "colour/fills/gradientlibrary.h"
#include "document/fills/gradientfieldedit.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// The Gradient Editor: a field of up to 4 x 4 gradient cells, edited cell by cell, with its
// column and row boundaries dragged by handles, and kept as presets in gradient libraries. As a
// picker it hands in a field and a caller takes `field` back after "&OK"; from the Tools menu it
// only edits libraries and "&Close" ends it.
class CTGradientDlg : public QDialog
{
    Q_OBJECT
public:
    CTGradientDlg(QWidget *parent, bool pick, const CTGradientFieldEdit *initial,
                  const char *name = nullptr, bool modal = true);
    ~CTGradientDlg() override;

    CTGradientFieldEdit field;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void slotColor_1();
    void slotColor_2();
    void slotReverse();
    void slotCreateField();
    void slotComboBox();
    void slotSliderAngle();
    void slotSpinBoxAngle();
    void slotSliderWidth();
    void slotSpinBoxWidth();
    void slotSliderOffset();
    void slotSpinBoxMidPoint();
    void slotHorOffset();
    void slotVerOffset();
    void slotSpinBoxHor();
    void slotSpinBoxVer();
    void slotSave();
    void slotDelete();
    void slotComboBoxPresets();
    void slotPrevious();
    void slotNext();
    void slotSaveLib();
    void slotDeleteLib();
    void slotComboLib();
    void slotHelp();
    void slotCancel();

private:
    void buildForm();
    void connectSignals();

    bool readLibrary(const QString &path);
    bool writeLibrary(const QString &path);
    void fillLibraryList();
    void readLibraryAt(int index);
    bool writeCurrentLibrary();
    void showLibraryOnDisk();
    void clearLibrary();
    void removeTrailingSeparator();
    void locateField();

    // The editor's repaint: takes the grid from `field`, lets the selected cell take the
    // gradient being edited, draws and writes the grid back into `field`, then sets the
    // controls. Runs at once, into the back buffer, and may run again from the controls.
    void repaintField();
    void drawField(QPainter *painter);
    QRect drawHandle(QPainter *painter, int position, bool column, bool swapped = false);
    QRect dragLimits() const;
    void updateControls();
    bool nameInList(const QString &name, int count, QComboBox *box);

    void selectCellAt(const QPoint &p);
    void chooseColor(QColor Gradient::*which);
    // An edit of the selected cell: it is selected (again) and the field shows the edit.
    void cellEdited();
    // A slider of the centre moved: the centre follows both sliders, the spin box shows it.
    void pointFromSliders(QSpinBox *shows, const QSlider *slider);
    void setCellControlsEnabled(bool enabled);
    void setAngleControlsEnabled(bool enabled);
    void setPositionControlsEnabled(bool enabled);

    // The form.
    QPushButton *m_save = nullptr;
    QPushButton *m_delete = nullptr;
    QComboBox *m_presets = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QGroupBox *m_typeFrame = nullptr;
    QComboBox *m_type = nullptr;
    QGroupBox *m_fieldFrame = nullptr;
    QLabel *m_columnLabel = nullptr;
    QSpinBox *m_columnSpin = nullptr;
    QLabel *m_rowLabel = nullptr;
    QSpinBox *m_rowSpin = nullptr;
    QPushButton *m_createField = nullptr;
    QGroupBox *m_optionsFrame = nullptr;
    QLabel *m_midPointLabel = nullptr;
    QSlider *m_midPointSlider = nullptr;
    QSpinBox *m_midPointSpin = nullptr;
    QLabel *m_widthLabel = nullptr;
    QSlider *m_widthSlider = nullptr;
    QSpinBox *m_widthSpin = nullptr;
    QLabel *m_angleLabel = nullptr;
    QSlider *m_angleSlider = nullptr;
    QSpinBox *m_angleSpin = nullptr;
    QGroupBox *m_positionFrame = nullptr;
    QLabel *m_verticalLabel = nullptr;
    QSpinBox *m_verticalSpin = nullptr;
    QLabel *m_verticalPercent = nullptr;
    QLabel *m_horizontalLabel = nullptr;
    QSpinBox *m_horizontalSpin = nullptr;
    QLabel *m_horizontalPercent = nullptr;
    QGroupBox *m_colorFrame = nullptr;
    QPushButton *m_color1 = nullptr;
    QPushButton *m_color2 = nullptr;
    QPushButton *m_reverse = nullptr;
    QPushButton *m_newLibrary = nullptr;
    QPushButton *m_deleteLibrary = nullptr;
    QComboBox *m_libraries = nullptr;
    QSlider *m_horizontalSlider = nullptr;
    QSlider *m_verticalSlider = nullptr;
    QLabel *m_offsetLabel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;

    // The working grid, indexed [column][row], taken from `field` at every repaint.
    int m_columns = 1;
    int m_rows = 1;
    Gradient m_cells[CTGradientFieldEdit::maxCells][CTGradientFieldEdit::maxCells];
    QRect m_rects[CTGradientFieldEdit::maxCells][CTGradientFieldEdit::maxCells];

    int m_selectedColumn = 0;
    int m_selectedRow = 0;
    bool m_cellSelected = false;
    // The gradient of the selected cell being edited; its Angle is 5 x m_angleStep.
    Gradient m_current;
    int m_angleStep = 0;
    QPoint m_point;
    bool m_angleFixed = false; // the angle does not follow the point
    bool m_anglePending = false;
    bool m_dragging = false;
    QRect m_columnHandles[CTGradientFieldEdit::maxCells - 1];
    QRect m_rowHandles[CTGradientFieldEdit::maxCells - 1];
    int m_columnHandleCount = 0;
    int m_rowHandleCount = 0;
    bool m_dragColumn = false;
    int m_dragIndex = 0;
    // "custom" stands for the edited field when no library holds it.
    bool m_customPreset = false;

    GradientLibrary::Fields m_library;
    QImage m_buffer;
};

#endif
