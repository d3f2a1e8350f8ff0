/*
 * Shows a picture in a frame two pixels inside a dialog of fixed size, with the version text laid
 * over it. The size follows from the picture, so it is worked out before the widgets are placed.
 * showAboutBox owns the picture and the dialog, and both live until the modal run ends.
 */
#include "app/dialogs/aboutdlg.h"

#include "app/messagebox.h"
#include "document/paths.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>

namespace {

const QString versionText = QStringLiteral("Version 1.05-00003");

} // namespace

CTAboutDlg::CTAboutDlg(QWidget *parent, const char *name, bool /*modal*/, const QPixmap *picture)
    : QDialog(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
    // Modal whatever the caller asks for.
    setModal(true);
    // Without a picture only the border is left, 4 x 4; a picture of 400 x 300 gives a dialog of
    // 404 x 304.
    const int w = picture ? picture->width() : 0;
    const int h = picture ? picture->height() : 0;
    resize(w + 4, h + 4);
    setMinimumSize(0, 0);

    m_pictureFrame = new QWidget(this);
    m_pictureFrame->setObjectName(QStringLiteral("NoName"));
    m_pictureFrame->setGeometry(2, 2, w, h);
    m_pictureFrame->setMinimumSize(0, 0);

    m_versionLabel = new QLabel(m_pictureFrame);
    m_versionLabel->setObjectName(QStringLiteral("NoName"));
    m_versionLabel->setGeometry(140, 10, 170, 30);
    m_versionLabel->setMinimumSize(0, 0);

    setFixedSize(w + 4, h + 4);

    if (picture && !picture->isNull()) {
        QPalette palette = m_pictureFrame->palette();
        palette.setBrush(QPalette::Window, QBrush(*picture));
        m_pictureFrame->setPalette(palette);
        // A child widget paints its Window brush only with this on.
        m_pictureFrame->setAutoFillBackground(true);
    }

    // The label fills no background, so that the picture shows round the letters; it grows
    // with its text.
    m_versionLabel->setAutoFillBackground(false);
    m_versionLabel->setText(versionText);
    m_versionLabel->adjustSize();
}

void showAboutBox()
{
    const QPixmap picture(Paths::splashFile());
    CTAboutDlg dialog(nullptr, "", true, &picture);
    dialog.setWindowTitle(QStringLiteral("About Parvane"));
    MessageBox::exec(&dialog);
}
