#ifndef PARVANE_IMAGEFILEDIALOG_H
#define PARVANE_IMAGEFILEDIALOG_H

#include <QFileDialog>
#include <QImage>

class QLabel;
class QUrl;

// The library's file chooser: the toolkit's own (not the desktop's) file dialog in list view,
// with a preview of the highlighted picture beside the file list.
class CTImageFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    // The preview: the highlighted file scaled down to the label, never enlarged; metafiles
    // are drawn at the label's size rather than scaled as pixels.
    class Preview : public QWidget
    {
    public:
        explicit Preview(QWidget *parent = nullptr);
        void previewUrl(const QUrl &url);
        QLabel *label() const { return m_label; }
        // The picture last loaded, at full or rendered size.
        const QImage &picture() const { return m_picture; }

    private:
        void clear();

        QLabel *m_label;
        QImage m_picture;
    };

    CTImageFileDialog(const QString &folder, const QString &filter, QWidget *parent = nullptr);
    explicit CTImageFileDialog(QWidget *parent = nullptr);

    Preview *preview() const { return m_preview; }

private:
    void installPreview();

    Preview *m_preview = nullptr; // owned as a child
};

#endif
