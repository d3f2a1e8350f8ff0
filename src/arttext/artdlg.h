#ifndef PARVANE_ARTDLG_H
#define PARVANE_ARTDLG_H

#include <QDialog>
#include <QImage>
#include <QPen>

#include <memory>

class CTArtText;
class CTGradientFieldEdit;
class CTPatternEdit;
class CTPixmap;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The "ArtText Properties" dialog: text, font, contour, letter distance and the fills of the
// text and of its shadow, with a preview drawn by an art text of its own. It holds the values
// it edits; callers copy them in before and out after it runs. Its font is the current one
// (currentFontName, currentFontFile), which the font list changes at once.
class CTArtDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *helpPage = "Inserting_Objects/insert_arttext.html";

    CTArtDlg(QWidget *parent, const char *name);
    ~CTArtDlg() override;

    // The values of a new art text.
    void setDefaults();
    // The controls from the values copied in; OK waits for a change.
    void setValues();
    void fillFontList();
    // Copies the art text's values in, its font as the current one, shows its fill button and
    // shadow choice, and fills the controls.
    void setValuesFrom(const CTArtText &art);
    // Copies the values into the art text, the current font as its font.
    void applyTo(CTArtText *art) const;

    // The colour dialog in RGB, without a parent; the invalid colour when cancelled.
    static QColor chooseColor(const QColor &initial);

    QString text;
    int contourWidth = 1;
    int letterDistance = 5;
    int textFillKind = 0;
    int shadowFillKind = 0;
    bool drawingText = true; // false while a choice is made for the shadow
    QPen contourPen;
    std::unique_ptr<CTGradientFieldEdit> textGradient;
    std::unique_ptr<CTGradientFieldEdit> shadowGradient;
    std::unique_ptr<CTPatternEdit> textPattern;
    std::unique_ptr<CTPatternEdit> shadowPattern;
    QImage fillPixmap;
    CTPixmap *fillPicture = nullptr; // with one counted use of the dialog's own, or null

    // The controls.
    QSpinBox *widthSpinBox;
    QSpinBox *distanceSpinBox;
    QPushButton *colorTextButton;
    QPushButton *patternTextButton;
    QPushButton *gradientTextButton;
    QPushButton *imageTextButton;
    QRadioButton *shadowColorChoice;
    QRadioButton *shadowPatternChoice;
    QRadioButton *shadowGradientChoice;
    QRadioButton *shadowImageChoice;
    QLineEdit *fontEdit;
    QListWidget *fontList;
    QLineEdit *textEdit;
    QPushButton *okButton;
    QWidget *contourSample;
    QWidget *preview;

protected:
    // A line along the preview's right and bottom edges marks where it ends.
    void paintEvent(QPaintEvent *event) override;

public slots:
    void slotW_help();
    void slotW_string(const QString &value);
    void slotFontNameListBox();
    void slotW_color_contur();
    void slotW_image();
    void slotW_gradient();
    void slotW_color();
    void slotW_pattern();
    void slotW_width(int value);
    void slotW_distance(int value);
    void slotW_shadow(int id);

private:
    // The text button of the fill kind pressed, the other three up.
    void showTextKind(int kind);
    // Only the choice of the fill kind checked.
    void checkShadowChoice(int kind);
    // Every shadow choice but "Image" enabled.
    void plainShadowChoices();
    // A shadow picture fill becomes the grey colour fill.
    void greyShadow();
    void changed();
    void setFillPicture(CTPixmap *picture);

    QButtonGroup *m_shadowChoices;
};

#endif
