#ifndef PARVANE_ARTDLG_H
#define PARVANE_ARTDLG_H

#include <QDialog>
#include <QPen>

#include <memory>

class CTGradientFieldEdit;
class CTPatternEdit;
class CTPixmap;

// The "ArtText Properties" dialog: the settings of one art text, edited before an insert. Its
// controls come with the art text editor; until then it only holds the settings. Its font is
// the current one (currentFontName, currentFontFile). Callers run
// it through execDialog(), which answers 1 when it was accepted.
class CTArtDlg : public QDialog
{
    Q_OBJECT
public:
    CTArtDlg(QWidget *parent, const char *name);
    ~CTArtDlg() override;

    // The settings of a new art text.
    void setDefaults();

    int contourWidth = 1;
    int letterDistance = 5;
    QString text;
    QPen contourPen;
    int textFillKind = 0;
    int shadowFillKind = 0;
    bool drawingText = true;
    // The dialog's own fills, which the insert takes over.
    std::unique_ptr<CTPatternEdit> textPattern;
    std::unique_ptr<CTPatternEdit> shadowPattern;
    std::unique_ptr<CTGradientFieldEdit> textGradient;
    std::unique_ptr<CTGradientFieldEdit> shadowGradient;
    CTPixmap *fillPicture = nullptr; // with one counted use, or null
};

#endif
