#ifndef PARVANE_OPENPALFILE_H
#define PARVANE_OPENPALFILE_H

#include <QFileDialog>
#include <QString>

class QPushButton;

// The file dialog of Open Palette File: the per-user palettes, with a Help button.
class CTOpenPalFile : public QFileDialog
{
    Q_OBJECT
public:
    CTOpenPalFile();

    // The chosen file, or a null string when the dialog was cancelled.
    static QString getPaletteFileName();

    QPushButton *helpButton() const { return m_help; }

public slots:
    void slotHelpButton();

private:
    void fitColumns();

    QPushButton *m_help;
};

#endif
