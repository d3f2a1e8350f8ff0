#ifndef PARVANE_NEWFILEDLG_H
#define PARVANE_NEWFILEDLG_H

#include <QDialog>
#include <QPixmap>

#include <memory>

class CTPreview;
class CTSpinBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QStyle;

// File > New: the kind of document and its page layout, with a live preview. The values last
// confirmed for each kind are remembered for the rest of the run.
class CTNewFileDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTNewFileDlg(QWidget *parent = nullptr);
    ~CTNewFileDlg() override;

    void setUnit(int unit);
    virtual void initDocType();

    int documentType() const { return m_docType; }
    int pageFormat() const { return m_pageFormat; }
    int orientation() const { return m_orientation; }
    double pageWidth() const { return m_width; }
    double pageHeight() const { return m_height; }
    double topMargin() const { return m_top; }
    double bottomMargin() const { return m_bottom; }
    double leftMargin() const { return m_left; }
    double rightMargin() const { return m_right; }
    int pageCount() const { return m_pageCount; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    bool doubleSided() const { return m_doubleSided; }
    bool arrangeByColumn() const { return m_byColumn; }

    // Controls, for the page-setup dialog and tests.
    QComboBox *formatBox() const { return m_formatBox; }
    CTSpinBox *widthBox() const { return m_widthBox; }
    CTSpinBox *heightBox() const { return m_heightBox; }
    CTSpinBox *marginBox(int i) const { return m_margins[i]; }
    CTSpinBox *pageCountBox() const { return m_countBox; }
    CTSpinBox *arrangementBox() const { return m_arrangeBox; }
    QCheckBox *showLayoutBox() const { return m_showLayout; }
    CTPreview *preview() const { return m_preview; }

    // Forgets the remembered values of every kind (tests start from the defaults).
    static void resetRemembered();

public slots:
    void slotSetDocType(int index);
    virtual void slotOnOK();
    virtual void slotOnHelp();
    void slotPageFormatChanged(int format);
    void slotPageSizeChanged(double);
    void slotValueChanged(double);
    void slotDoubleSidedChanged(int state);
    void slotOrientationClicked(int id);
    void slotButGrColRowClicked(int);
    void slotCheckPreview(int);

protected:
    virtual void buildDialog();
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void updatePreview();

private:
    struct Remembered;
    static Remembered *table();
    Remembered &remembered(int docType);
    void storeValues(int docType);
    void loadValues(int docType);
    void setMarginLabels(bool doubleSided);
    // The sheet in the " Orientation " group, upright for portrait, turned for landscape.
    void showOrientation();
    QPixmap drawPreview(int pages, int rows, int columns) const;

    bool m_updating = false;
    int m_docType = -1;
    int m_unit = 2;
    int m_pageFormat = 2;
    int m_orientation = 0;
    double m_width = 0, m_height = 0;
    double m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
    int m_pageCount = 1;
    int m_rows = 1, m_columns = 1;
    bool m_doubleSided = false;
    bool m_byColumn = false;

protected:
    // The page-setup dialog turns some of these off.
    QComboBox *m_typeBox = nullptr;
    QComboBox *m_formatBox = nullptr;
    CTSpinBox *m_widthBox = nullptr;
    CTSpinBox *m_heightBox = nullptr;
    CTSpinBox *m_margins[4] = {};
    QLabel *m_leftLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    CTSpinBox *m_countBox = nullptr;
    CTSpinBox *m_arrangeBox = nullptr;
    QCheckBox *m_doubleSidedBox = nullptr;
    QCheckBox *m_showLayout = nullptr;
    QGroupBox *m_arrangeGroup = nullptr;
    QGroupBox *m_orientationGroup = nullptr;
    QLabel *m_orientationPicture = nullptr;
    QRadioButton *m_row = nullptr;
    QRadioButton *m_column = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QButtonGroup *m_arrangeButtons = nullptr;
    QButtonGroup *m_orientationButtons = nullptr;
    CTPreview *m_preview = nullptr;
    // The dialog's own Windows style; outlives the dialog's use of it.
    std::unique_ptr<QStyle> m_style;
};

#endif
