#ifndef PARVANE_COLORDIALOG_H
#define PARVANE_COLORDIALOG_H

#include <QColor>
#include <QDialog>

class QCheckBox;
class QColorDialog;

// The colour picker: the toolkit's colour chooser with a "Transparent" box, run modally.
class CTColorDialog : public QDialog
{
    Q_OBJECT
public:
    // model: 0 RGB, 1 CMY, 2 HSB, 3 CMYK; the toolkit's chooser shows its own models.
    CTColorDialog(int model, const QColor &color, QWidget *parent, bool allowTransparent);

    // The colour as the user left it: the no-colour value when "Transparent" is checked.
    QColor color() const;

    // Runs the dialog. The chosen colour, or an invalid colour on Cancel; written to color too.
    static QColor getColor(int model, QColor &color, QWidget *parent, bool allowTransparent);

private:
    QColorDialog *m_chooser = nullptr;
    QCheckBox *m_transparent = nullptr;
};

#endif
