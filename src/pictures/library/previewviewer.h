#ifndef PARVANE_PREVIEWVIEWER_H
#define PARVANE_PREVIEWVIEWER_H

#include <QImage>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <memory>

class CTMetafileAction;

// The library's picture preview: one picture at the window's size, its aspect kept and
// centred, a metafile drawn anew at each size. A modal top-level window that deletes itself
// when closed; its owner keeps a guarded pointer to it.
class CTPreviewViewer : public QWidget
{
    Q_OBJECT
public:
    explicit CTPreviewViewer(QWidget *parent = nullptr);
    ~CTPreviewViewer() override;

    void setOwner(QWidget *owner) { m_owner = owner; }
    QWidget *owner() const { return m_owner; }
    // Shows the picture file; the first picture shown sizes the window when it fits.
    void setPicture(const QString &path, bool raster);
    // Shows the given picture with the current kind; an empty one blanks the window.
    void setPixmap(const QImage &picture);

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    const QTransform &fitMatrix() const { return m_fit; }
    // What the window shows: its size, the background and the scaled picture.
    const QImage &shown() const { return m_shown; }
    QSize scaledSize() const { return m_scaledSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showFull();
    void fitTo(QSize size);

    int m_kind = 0; // 0 raster, 1 vector
    QImage m_full; // a metafile at its natural size at 72 dpi
    QImage m_shown;
    QString m_path;
    QTransform m_fit;
    QSize m_scaledSize;
    bool m_firstSizing = true;
    std::unique_ptr<CTMetafileAction> m_vector;
    QPointer<QWidget> m_owner;
};

#endif
