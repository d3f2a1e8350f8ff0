#ifndef PARVANE_COLORDIALOG_H
#define PARVANE_COLORDIALOG_H

#include "colour/colormodel.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <memory>

class BufferedWidget;
class CT3DColorViewer;
class CTColorViewer;
class CTHSBviewDlg;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class BufferPainter;
class QPushButton;
class QSpinBox;
class QStyle;
class QTabWidget;

// The one colour chooser of the program: the colour as component values in one of four models,
// three picker pages, a reference swatch, and optionally "Transparent" and "Add Palette".
class CTColorDialog : public QDialog
{
    Q_OBJECT
public:
    // allowTransparent shows the "Transparent" box; addToList enables "Add Palette", which hands
    // colours to a parent that is a CTPaletteReceiver.
    CTColorDialog(int model, const QColor &color, QWidget *parent, bool allowTransparent,
                  bool addToList);
    ~CTColorDialog() override;

    // The picture size of the picker pages.
    static constexpr QSize pageSize {484, 330};

    // Runs the dialog. OK gives its colour, or the no-colour value with "Transparent" checked;
    // Cancel gives the invalid colour. The result is also written to color.
    static QColor getColor(int model, QColor &color, QWidget *parent, bool allowTransparent);
    // Runs the dialog for a palette cell; the cell is unset (model 5) on Cancel, and in list
    // mode when marked swatches went to the parent instead. The caller owns the new cell.
    static Cell *getPaletteColor(int model, const QColor &color, QWidget *parent, bool listMode);

    static void colorToValues(int model, const QColor &color, int values[4], int blackPercent);
    // The colour of the values in the dialog's current model.
    QColor valuesToColor(int c0, int c1, int c2, int c3) const;

    // color from the four spin values (the colour they were set from while none has changed);
    // the reference swatch shows it.
    void updatePreview();

    QSpinBox *spinBox(int i) const { return m_spins.at(std::size_t(i)); }
    int spinValue(int i) const;
    QWidget *preview() const;
    const QImage &previewPicture() const;
    // A painter on the reference swatch's picture.
    std::unique_ptr<BufferPainter> previewPainter();
    CTColorViewer *colorViewer() const { return m_viewer; }
    CT3DColorViewer *cubeViewer() const { return m_cube; }
    CTHSBviewDlg *fieldViewer() const { return m_field; }
    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *modelsBox() const { return m_models; }
    QCheckBox *transparentBox() const { return m_transparent; }
    QPushButton *addButton() const { return m_add; }
    QLabel *label(int i) const { return m_labels.at(std::size_t(i)); }

    // The current model (0 RGB, 1 CMY, 2 HSB, 3 CMYK) and colour, which the pages read and write.
    int model;
    QColor color;

public slots:
    void slotSetModel(int m);
    void slotAddToList();
    void slotChangeTab();
    void slotHelpButton();

signals:
    void signalrangeChange();

private:
    void showModelLetters();
    // The spin values of the colour in the current model.
    void setSpinValues(const QColor &from);
    void showBlackPart(bool shown);
    // Hands the colour viewer's marked swatches to the parent; false when none are marked.
    bool addMarkedColors();

    std::unique_ptr<QStyle> m_style;
    QTabWidget *m_tabs = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    BufferedWidget *m_preview = nullptr;
    std::array<QSpinBox *, 4> m_spins {};
    std::array<QLabel *, 4> m_labels {};
    CTColorViewer *m_viewer = nullptr;
    CT3DColorViewer *m_cube = nullptr;
    CTHSBviewDlg *m_field = nullptr;
    QComboBox *m_models = nullptr;
    QPushButton *m_add = nullptr;
    QCheckBox *m_transparent = nullptr;
    // The colour the spin values were last set from, and those values: they show that colour
    // until one of them changes.
    QColor m_shownColor;
    std::array<int, 4> m_shownValues {};
};

#endif
