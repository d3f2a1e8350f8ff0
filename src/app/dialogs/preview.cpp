/*
 * Shows a pixmap centred and scaled to the widget with its proportions kept, or a notice when
 * there is none. Each new picture triggers a repaint, which also puts the zoom in the window
 * title.
 */
#include "app/dialogs/preview.h"

#include <QPainter>

CTPreview::CTPreview(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : CTWidget(parent, -1, -1, name, flags)
{
    // The paint handler covers the whole widget; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral(" Preview "));
}

CTPreview::CTPreview(QWidget *parent, const char *name, Qt::WindowFlags flags,
                     const QPixmap &picture)
    : CTPreview(parent, name, flags)
{
    m_picture = picture;
}

void CTPreview::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void CTPreview::loadPicture(const QString &fileName)
{
    // A file that cannot be loaded gives a null pixmap, so the notice appears.
    setPicture(fileName.isEmpty() ? QPixmap() : QPixmap(fileName));
}

void CTPreview::paintEvent(QPaintEvent *)
{
    QPixmap off(size());
    off.fill(palette().color(QPalette::Window));
    QPainter p(&off);
    if (m_picture.isNull()) {
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral(" Preview not available "));
        setWindowTitle(QStringLiteral(" Preview "));
    } else {
        // The smaller ratio keeps the whole picture visible: 100 x 100 in a 200 x 100 widget gives
        // zoom 1, x 50, y 0 and "100 %".
        const double zoom
                = qMin(double(width()) / m_picture.width(), double(height()) / m_picture.height());
        const double x = (width() - m_picture.width() * zoom) * 0.5;
        const double y = (height() - m_picture.height() * zoom) * 0.5;
        p.drawPixmap(QRectF(x, y, m_picture.width() * zoom, m_picture.height() * zoom), m_picture,
                     m_picture.rect());
        setWindowTitle(QString::asprintf("  Preview:  %d %%", int(zoom * 100)));
    }
    p.end();
    QPainter(this).drawPixmap(0, 0, off);
}
