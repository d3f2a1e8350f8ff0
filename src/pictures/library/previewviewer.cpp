/*
 * Scales one picture to a window and keeps the result as a window-sized image that painting just
 * copies. Both setters store the full picture and go through showFull, which may size the window
 * once, to fitTo, which does the scaling; resize events enter at fitTo directly. A raster picture
 * is scaled from m_full, while a vector one is rendered again from m_vector, with m_full giving
 * only its size.
 */
#include "pictures/library/previewviewer.h"

#include "pictures/library/fitmatrix.h"
#include "pictures/metafile/vectorimage.h"
#include "pictures/vectorpicture.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {
constexpr int Resolution = 72;
}

CTPreviewViewer::CTPreviewViewer(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint),
      m_vector(std::make_unique<CTMetafileAction>())
{
    setGeometry(300, 300, 400, 400);
    // Closing deletes the object, so it has to be created with new and must not be touched after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
}

// Defined here because unique_ptr needs the complete CTMetafileAction to delete it, and the header
// only declares that class.
CTPreviewViewer::~CTPreviewViewer() = default;

void CTPreviewViewer::setPicture(const QString &path, bool raster)
{
    m_kind = raster ? 0 : 1;
    m_path = path;
    m_full = QImage();
    if (raster) {
        m_full.load(path);
    } else if (!loadVectorImage(m_vector.get(), &m_full, path, Qt::white, Resolution)) {
        m_full = QImage();
    }
    showFull();
}

void CTPreviewViewer::setPixmap(const QImage &picture)
{
    m_full = picture;
    showFull();
}

void CTPreviewViewer::showFull()
{
    const QSize window = size();
    if (window.width() < m_full.width() || window.height() < m_full.height()) {
        m_firstSizing = false;
        fitTo(window);
    } else {
        // An empty picture leaves m_firstSizing set, so the first real one can still size the
        // window.
        if (m_firstSizing && !m_full.isNull()) {
            m_firstSizing = false;
            resize(m_full.size());
        }
        // Called directly because Qt holds back the resize event of a hidden window until it is
        // shown. size() is read anew, as resize() may have changed it.
        fitTo(size());
    }
}

void CTPreviewViewer::fitTo(QSize box)
{
    m_fit = ::fitMatrix(m_full.width(), m_full.height(), box.width(), box.height(), 0, 0);
    QImage scaled;
    if (!m_full.isNull()) {
        const double s = m_fit.m11();
        if (m_kind == 0) {
            scaled = m_full.transformed(QTransform::fromScale(s, s));
        } else if (m_kind == 1) {
            const QRect natural = vectorImageRect(m_vector.get(), Resolution);
            if (!natural.isEmpty()) {
                // The smaller ratio keeps the whole picture inside: 100 by 50 in a box of 400 by
                // 400 gives min(4, 8) = 4, so 400 by 200. With m_full 50 high the caption then
                // reads 400%.
                const double fit = std::min(double(box.width()) / natural.width(),
                                            double(box.height()) / natural.height());
                scaled = QImage(int(natural.width() * fit), int(natural.height() * fit),
                                QImage::Format_RGB32);
                if (!renderVectorImage(m_vector.get(), &scaled, Qt::white, Resolution))
                    scaled = QImage();
            }
        }
        // An empty full picture leaves the caption as it was: it has no percentage.
        setWindowTitle(QStringLiteral("Image percentage - %1%")
                               .arg(int(double(scaled.height()) / m_full.height() * 100)));
    }
    m_scaledSize = scaled.size();
    m_shown = QImage(size(), QImage::Format_RGB32);
    m_shown.fill(palette().color(backgroundRole()));
    if (!scaled.isNull()) {
        QPainter painter(&m_shown);
        painter.drawImage(int(m_fit.dx()), int(m_fit.dy()), scaled);
    }
    // Updates stay on: a window whose updates are off is never painted when it is shown or
    // exposed, and would show nothing of its picture.
    update();
}

void CTPreviewViewer::paintEvent(QPaintEvent *)
{
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_shown);
}

void CTPreviewViewer::resizeEvent(QResizeEvent *event) { fitTo(event->size()); }

void CTPreviewViewer::keyPressEvent(QKeyEvent *event)
{
    // The window is modal and may have no frame to close it by: Escape does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}
