/*
 * Adds a preview pane to Qt's file dialog. Each change of the current file reaches previewUrl(),
 * which tries the raster formats first and then WMF, and shrinks what is larger than the label but
 * never enlarges. Both constructors share installPreview(), which must run before the pane is
 * used.
 */
#include "pictures/library/imagefiledialog.h"

#include "pictures/metafile/vectorimage.h"
#include "pictures/picturesize.h"
#include "pictures/vectorpicture.h"

#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Loading, measuring and drawing a metafile all use this one value, so their sizes agree.
constexpr int Resolution = 72;
}

CTImageFileDialog::Preview::Preview(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(5, 5, 5, 5);
    box->setSpacing(5);
    m_label->setMinimumSize(200, 200);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->addWidget(m_label);
}

// An empty text on a label that shows no text would leave its picture: clear it as a whole.
void CTImageFileDialog::Preview::clear() { m_label->clear(); }

void CTImageFileDialog::Preview::previewUrl(const QUrl &url)
{
    // A URL that isn't a local file leaves the previous preview standing.
    if (!url.isLocalFile())
        return;
    const QString path = url.toLocalFile();
    const QSize box = m_label->size();
    // A file no Qt image reader recognises gives an empty format and falls through to the metafile
    // test.
    if (!QImageReader::imageFormat(path).isEmpty()) {
        m_picture.load(path);
        if (m_picture.isNull()) {
            const auto size = PictureSize::refusedSize(path);
            m_label->setText(size ? PictureSize::tooLargeMessage(*size) : QString());
            return;
        }
        QImage shown = m_picture;
        if (!m_picture.isNull()
            && (box.width() < m_picture.width() || box.height() < m_picture.height())) {
            // The smaller ratio keeps the proportions and fits both directions: 800 x 400 in a 200
            // x 200 label gives min(0.25, 0.5), so 200 x 100.
            const double s = std::min(double(box.width()) / m_picture.width(),
                                      double(box.height()) / m_picture.height());
            shown = m_picture.transformed(QTransform::fromScale(s, s));
        }
        m_label->setPixmap(QPixmap::fromImage(shown));
        return;
    }
    if (vectorFormatOf(path) == QLatin1String("wmf")) {
        CTMetafileAction metafile;
        m_picture = QImage();
        if (!loadVectorImage(&metafile, &m_picture, path, Qt::white, Resolution)) {
            clear();
            return;
        }
        const QRect natural = vectorImageRect(&metafile, Resolution);
        if (box.width() < natural.width() || box.height() < natural.height()) {
            const double s = std::min(double(box.width()) / natural.width(),
                                      double(box.height()) / natural.height());
            // Truncating to int keeps the image within the label. The loaded metafile is then
            // drawn again at this size, so the larger image's pixels aren't resampled.
            m_picture = QImage(int(natural.width() * s), int(natural.height() * s),
                               QImage::Format_RGB32);
            renderVectorImage(&metafile, &m_picture, Qt::white, Resolution);
        }
        m_label->setPixmap(QPixmap::fromImage(m_picture));
        return;
    }
    clear();
}

CTImageFileDialog::CTImageFileDialog(const QString &folder, const QString &filter, QWidget *parent)
    : QFileDialog(parent, QString(), folder, filter)
{
    installPreview();
}

CTImageFileDialog::CTImageFileDialog(QWidget *parent) : QFileDialog(parent) { installPreview(); }

void CTImageFileDialog::installPreview()
{
    // A native dialog has no Qt layout to extend, so this must come before layout() is asked for
    // the grid below.
    setOption(QFileDialog::DontUseNativeDialog);
    setModal(true);
    setSizeIncrement(8, 6);
    setViewMode(QFileDialog::List);
    m_preview = new Preview(this);
    // columnCount() is one past the last column, so the preview gets a new column on the right,
    // spanning the existing rows.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_preview, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString &path) { m_preview->previewUrl(QUrl::fromLocalFile(path)); });
}
