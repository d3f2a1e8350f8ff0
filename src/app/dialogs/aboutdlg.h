#ifndef PARVANE_ABOUTDLG_H
#define PARVANE_ABOUTDLG_H

#include <QDialog>

class QLabel;
class QPixmap;

// Help > About: the splash picture with the version text over it. No buttons: Escape or the
// window's close control end it.
class CTAboutDlg : public QDialog
{
    Q_OBJECT
public:
    CTAboutDlg(QWidget *parent, const char *name, bool modal, const QPixmap *picture);

private:
    QWidget *m_pictureFrame;
    QLabel *m_versionLabel;
};

// What Help > About does: loads the splash picture and runs the box modally.
void showAboutBox();

#endif
