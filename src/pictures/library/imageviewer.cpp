/*
 * Keeps a per-user picture library on disk and lets the user browse it and pick a picture. The
 * constructor links shared categories into the user's folders, builds the fixed-size widgets and
 * lists the raster root. From then on navigation changes m_current and the page range, and
 * fillPage rebuilds whichever view is shown. Items carry their file path under PathRole, and the
 * slots work on that path, taken from the current item or the one a menu was opened on. Raw
 * pointers to highlighted and menu items are shared state and have to be dropped before the views
 * delete those items.
 */
#include "pictures/library/imageviewer.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "document/paths.h"
#include "pictures/library/fitmatrix.h"
#include "pictures/library/imagefiledialog.h"
#include "pictures/library/previewviewer.h"
#include "pictures/metafile/vectorimage.h"
#include "pictures/picturesize.h"
#include "pictures/unreadpicture.h"
#include "pictures/vectorpicture.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int Resolution = 72;
// Both the directory's name on disk and the label of its item. The slots recognise the special
// folder by comparing the label with this text, so the folder paths spelled out in the constructor
// and destructor must stay the same as it.
const QString NewFolder = QStringLiteral("NewFolder");
const QString Information = QStringLiteral("Image Library - Information");
const QString Warning = QStringLiteral("Image Library - Warning");
const QString Critical = QStringLiteral("Image Library - Critical");
// Order matters in both lists: callers go on when ask() gives 0, the first button, and ask()
// assigns Escape to the last one, so Escape means Cancel or Abort.
const QStringList OkCancel {QStringLiteral("OK"), QStringLiteral("Cancel")};
const QStringList OkAbort {QStringLiteral("OK"), QStringLiteral("Abort")};

// The order must match the header labels set in createViews. A row's path is stored in NameColumn,
// so reading it from another column gives an empty string.
enum Column { IconColumn, NameColumn, SizeColumn, ModifiedColumn };

// Shows a message and returns the number that callers compare with 0 for the first button. Escape
// stands for the last button: index 1 with OkCancel, index 0 when OK is the sole button.
int ask(MessageBox::Icon icon, QWidget *parent, const QString &caption, const QString &text,
        const QStringList &buttons = {QStringLiteral("OK")})
{
    MessageBox::Request request;
    request.icon = icon;
    request.parent = parent;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    request.escapeButton = int(buttons.size()) - 1;
    return MessageBox::ask(request);
}

// The folder pictures: a manila folder, lighter and lifted when highlighted, with a green
// cross on "NewFolder".
QPixmap folderPicture(int side, bool newFolder, bool highlighted)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // All coordinates are given on an 82-unit grid and scaled by u, so a side of 41 gives u = 0.5
    // and the same drawing at half size.
    const double u = side / 82.0;
    const QPointF lift = highlighted ? QPointF(-3 * u, -3 * u) : QPointF();
    // The shadow goes first, to lie under the folder. At 82 pixels it covers x 8 to 78, while the
    // lifted body covers x 2 to 72, so a grey edge six pixels wide shows on the right. The same
    // happens along the bottom, with 78 against 72.
    if (highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x80, 0x80, 0x80));
        painter.drawRect(QRectF(8 * u, 14 * u, 70 * u, 64 * u));
    }
    // A pen of width 0 is cosmetic and draws one pixel wide whatever the side, so the outline does
    // not thin out in the small icon.
    painter.setPen(QPen(QColor(0x80, 0x60, 0x10), 0));
    painter.setBrush(highlighted ? QColor(0xFF, 0xE8, 0x90) : QColor(0xF0, 0xD0, 0x60));
    painter.drawRect(QRectF(QPointF(5 * u, 5 * u) + lift, QSizeF(28 * u, 10 * u)));
    painter.drawRect(QRectF(QPointF(5 * u, 12 * u) + lift, QSizeF(70 * u, 63 * u)));
    if (newFolder) {
        painter.setPen(QPen(QColor(0x00, 0x90, 0x00), 6 * u));
        const QPointF c = QPointF(40 * u, 44 * u) + lift;
        painter.drawLine(c - QPointF(14 * u, 0), c + QPointF(14 * u, 0));
        painter.drawLine(c - QPointF(0, 14 * u), c + QPointF(0, 14 * u));
    }
    return pixmap;
}

// The 16 x 16 pictures of the buttons and menus, each a small drawing of its own.
QPixmap buttonPicture(int kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::black);
    switch (kind) {
    case 0: // previous page
        painter.drawPolygon(QPolygon({QPoint(11, 2), QPoint(4, 8), QPoint(11, 14)}));
        break;
    case 1: // next page
        painter.drawPolygon(QPolygon({QPoint(4, 2), QPoint(11, 8), QPoint(4, 14)}));
        break;
    case 2: // detail view
        for (int y = 3; y < 14; y += 4)
            painter.drawRect(2, y, 11, 1);
        break;
    case 3: // icon view
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(2, 2, 4, 4);
        painter.drawRect(9, 2, 4, 4);
        painter.drawRect(2, 9, 4, 4);
        painter.drawRect(9, 9, 4, 4);
        break;
    case 4: // one level up
        painter.drawPolygon(QPolygon({QPoint(8, 2), QPoint(2, 9), QPoint(14, 9)}));
        painter.drawRect(6, 9, 3, 5);
        break;
    // Menus pass 5 plus the entry's id, so kind 5 takes the first colour. The remainder keeps the
    // index inside the nine colours: kind 14 gives 9 % 9 = 0 and starts over. The kind must not be
    // negative.
    default: { // menu entries: a coloured square each
        static const QColor colours[]
                = {Qt::darkGreen, Qt::darkCyan, Qt::darkRed, Qt::darkBlue,  Qt::darkGreen,
                   Qt::red,       Qt::darkRed,  Qt::blue,    Qt::darkYellow};
        painter.setBrush(colours[(kind - 5) % 9]);
        painter.drawRect(3, 3, 9, 9);
        break;
    }
    }
    return pixmap;
}

QToolButton *toolButton(QWidget *parent, const QRect &geometry, int picture, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setIcon(QIcon(buttonPicture(picture)));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    return button;
}

// Scales by the two factors of the fit alone. Its offsets dx and dy are not applied to the image;
// framePictureIcon and folderIcon read them from the same matrix to place the result.
QImage scaledBy(const QImage &image, const QTransform &fit)
{
    return image.transformed(QTransform::fromScale(fit.m11(), fit.m22()));
}

// The files the user chose: those the chooser selected, and every name typed in its name field.
// Of several names typed, the chooser keeps only those its filter shows; the others are taken
// here, so that each is added or named with the reason it is not.
QStringList chosenFiles(const QFileDialog &chooser)
{
    QStringList files;
    // Paths are cleaned here and below in the same way, so that one file reached both as a
    // selection and as a typed name compares equal and is listed once.
    for (const QString &file : chooser.selectedFiles())
        files << QDir::cleanPath(file);
    // This is the object name the toolkit gives the name field of its own dialog. A native dialog
    // has no such child, and then the selected files are the whole result; SlotAddFiles turns the
    // native dialog off for this reason.
    const auto *field = chooser.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString text = field ? field->text().trimmed() : QString();
    QStringList typed;
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // With "a.png" "b.pbm" typed, cutting the outer quotes leaves a.png" "b.pbm, which splits into
    // a.png and b.pbm.
    if (text.size() > 1 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        // "a.png" "b.pbm": the names stand between the outer quotes, parted by quote, blank,
        // quote; a name may hold quotes of its own (say "cheese".png).
        const QStringList parts = text.mid(1, text.size() - 2).split(QStringLiteral("\" \""));
        for (const QString &part : parts) {
            if (!part.isEmpty())
                typed << part;
        }
    } else if (!text.isEmpty()) {
        // Without outer quotes the text is one name, blanks included, so my sun.png is a single
        // file.
        typed << text;
    }
    for (const QString &name : std::as_const(typed)) {
        // Relative names are resolved against the folder the chooser shows now, which may differ
        // from the one it opened in; an absolute name is kept as typed.
        const QString path = QDir::cleanPath(chooser.directory().absoluteFilePath(name));
        if (!files.contains(path))
            files << path;
    }
    return files;
}

} // namespace

CTImageViewer::CTImageViewer(QWidget *parent) : QDialog(parent)
{
    // 1. Fields, caption, size.
    setModal(true);
    setWindowTitle(QStringLiteral("Image Library"));
    setSizeIncrement(3, 3);
    // The size of picture icons must be set before the first listing, since framePictureIcon draws
    // at m_itemIconSize.
    setThumbnailSize(IconView);
    setGeometry(100, 100, 620, 480);
    setFixedSize(620, 480);
    m_root.setPath(Paths::userPath(QStringLiteral("images/raster/")));
    m_current = m_root;
    // 2. The library and the two "NewFolder" folders.
    setUpLibrary();
    for (const char *root : {"images/raster/NewFolder", "images/vector/NewFolder"}) {
        const QString path = Paths::userPath(QString::fromLatin1(root));
        if (!QFileInfo::exists(path))
            QDir().mkdir(path);
    }
    // 3-4.
    createTopBar();
    createViews();
    m_iconView->setFocus();
    showLibraryRoot(0);
}

CTImageViewer::~CTImageViewer()
{
    // The preview window is made without a parent, so no parent deletes it and it has to go here.
    delete m_preview;
    delete m_nameWindow;
    // Only an empty "NewFolder" goes; one the user filled stays.
    for (const char *root : {"images/raster/NewFolder", "images/vector/NewFolder"}) {
        const QString path = Paths::userPath(QString::fromLatin1(root));
        if (QFileInfo::exists(path))
            QDir().rmdir(path);
    }
}

// ---------------------------------------------------------------------------------------------
// The store

void CTImageViewer::setUpLibrary()
{
    const QDir shared(Paths::sharedImagesFolder());
    if (!shared.exists() || !QFileInfo(shared.absolutePath()).isReadable())
        return;
    const QString user = Paths::userFolder();
    // Reports the failure and rejects the dialog but does not leave setUpLibrary, so each use is
    // followed by a return.
    auto fail = [this](QWidget *parent, const char *text) {
        ask(MessageBox::Icon::Critical, parent, Critical, QString::fromLatin1(text), OkCancel);
        reject();
    };
    if (!QFileInfo::exists(user) && !QDir().mkpath(user)) {
        fail(nullptr,
             "Cant't create Image Library directory. \nThe main reason is - you have "
             "exceded your disk quota.");
        return;
    }
    const QString library = QStringLiteral("%1%2").arg(user, QStringLiteral("/images"));
    if (!QFileInfo::exists(library) && !QDir().mkdir(library)) {
        fail(nullptr,
             "Cant't create \"images\" subdirectory. \nThe main reason is - you have "
             "exceded your disk quota.");
        return;
    }
    const QFileInfoList kinds
            = shared.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &kind : kinds) {
        // Other entries of the shared folder are ignored, as the library has just these two roots.
        if (kind.fileName() != QLatin1String("raster")
            && kind.fileName() != QLatin1String("vector"))
            continue;
        const QString root = QStringLiteral("%1/%2").arg(library, kind.fileName());
        if (!QFileInfo::exists(root) && !QDir().mkdir(root)) {
            fail(this,
                 "Cant't find \"images\" subdirectory. \nThe main reason is - you have "
                 "exceded your disk quota.");
            return;
        }
        const QDir categories(kind.absoluteFilePath());
        if (!categories.exists() || !kind.isReadable())
            continue;
        const QFileInfoList entries
                = categories.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QFileInfo &category : entries) {
            if (!category.isDir() || !category.isReadable())
                continue;
            const QString link = QStringLiteral("%1/%2").arg(root, category.fileName());
            // A folder of the user's own, or a link made earlier, keeps its place.
            if (!QFileInfo::exists(link) && !QFileInfo(link).isSymLink())
                QFile::link(category.absoluteFilePath(), link);
        }
    }
}

// Lists the current folder by name, ignoring case; fillPage pages through this list and
// updatePaging counts it. Hidden files are left out, which keeps the dot-named folder icons such
// as .Birds.BMP from turning up as pictures. The System flag also lets broken links in, so they
// count as entries though they get no item.
QStringList CTImageViewer::listing() const
{
    return m_current.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                               QDir::Name | QDir::IgnoreCase);
}

// Finds the file behind a displayed name. The comparison uses baseName, the part before the first
// dot, so sun.v2.png is found as "sun". If sun.bmp and sun.png both exist, the first in name
// order, sun.bmp, is returned. A null string means no match.
QString CTImageViewer::entryPath(const QString &name) const
{
    if (name.isEmpty())
        return QString();
    for (const QString &entry : listing()) {
        const QFileInfo info(m_current.absoluteFilePath(entry));
        if (info.baseName() == name)
            return info.absoluteFilePath();
    }
    return QString();
}

bool CTImageViewer::isFolder(const QString &path) { return QFileInfo(path).isDir(); }

// An empty path stands for the current folder. Entries count only if they exist once links are
// followed, so a folder holding nothing but broken links is empty, and so is one with hidden files
// alone.
bool CTImageViewer::isEmptyFolder(const QString &path) const
{
    const QDir folder(path.isEmpty() ? m_current.absolutePath() : path);
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    return std::none_of(entries.begin(), entries.end(), [&](const QString &entry) {
        return QFileInfo::exists(folder.absoluteFilePath(entry));
    });
}

// Tries the files in name order and returns the first that really decodes, not merely one with a
// fitting suffix. Each candidate is loaded in full, so a folder with many unreadable files is
// slow; folderThumbnail avoids repeating this by storing its result. Subfolders are not searched.
QString CTImageViewer::firstPictureIn(const QString &folder) const
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString path = dir.absoluteFilePath(entry);
        if (!loadPicture(path).isNull())
            return path;
    }
    return QString();
}

// Accepts letters and digits of any script plus the underscore, and refuses an empty name. Barring
// slashes keeps a new name on one level, and barring dots matters because items show just the part
// before the first dot: sky_2 passes, my.sky and my sky do not.
bool CTImageViewer::isValidName(const QString &name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_');
    });
}

void CTImageViewer::orderEntries(QStringList &entries) const
{
    // The absolute paths are compared because m_root is set with a trailing slash, while m_current
    // may have reached the same folder by another spelling.
    if (m_current.absolutePath() == m_root.absolutePath()) {
        // Removing before prepending keeps the name from appearing twice. It is put first even if
        // the directory is missing on disk, so the item for making folders is still offered.
        entries.removeAll(NewFolder);
        entries.prepend(NewFolder);
    }
    // Detail rows go on top of the rows made before them, so they read in listing order.
    if (m_viewMode == DetailView)
        std::reverse(entries.begin(), entries.end());
}

void CTImageViewer::setButtonShown(QToolButton *button, bool shown)
{
    button->setEnabled(shown);
    // isVisibleTo asks whether the button would show if the dialog did. Plain isVisible is false
    // for all children until the dialog itself is shown, and the first listing happens before
    // that, in the constructor.
    if (button->isVisibleTo(this) != shown)
        button->setVisible(shown);
}

// Recounts the folder and sets the arrows and the page label from m_firstIndex and m_lastIndex.
// These are 1-based and inclusive and move by PageSize together, so the last index is a multiple
// of PageSize. The count covers all listed entries, including files that will not decode and get
// no item.
void CTImageViewer::updatePaging()
{
    m_entryCount = int(listing().size());
    if (m_entryCount < 1) {
        setButtonShown(m_previous, false);
        setButtonShown(m_next, false);
        m_pageLabel->setText(QStringLiteral("Empty Folder"));
    } else if (m_entryCount <= PageSize) {
        setButtonShown(m_previous, false);
        setButtonShown(m_next, false);
        m_pageLabel->setText(QStringLiteral("Page  1/1"));
    } else {
        setButtonShown(m_previous, m_firstIndex != 1);
        setButtonShown(m_next, m_entryCount > m_lastIndex);
        // Dividing the last index gives the current page, and the total is rounded up. If pages
        // held 20 entries, 45 entries would give 44 / 20 + 1 = 3 pages and 40 would give 39 / 20 +
        // 1 = 2; on the second page the last index 40 gives 2.
        m_pageLabel->setText(QStringLiteral("Pages %1/%2")
                                     .arg(m_lastIndex / PageSize)
                                     .arg((m_entryCount - 1) / PageSize + 1));
    }
}

QString CTImageViewer::pageText() const { return m_pageLabel->text(); }

// Decodes a picture according to the image type now chosen, so a metafile does not load in raster
// mode. A null image is the one sign of failure, and callers test for it. Metafiles come back as
// pixels, drawn on white at the fixed resolution above.
QImage CTImageViewer::loadPicture(const QString &path) const
{
    if (isRaster()) {
        // The format is judged from the file's content, so a text file renamed to .png is turned
        // away here.
        if (QImageReader::imageFormat(path).isEmpty())
            return QImage();
        return QImage(path);
    }
    CTMetafileAction metafile;
    QImage picture;
    if (!loadVectorImage(&metafile, &picture, path, Qt::white, Resolution))
        return QImage();
    return picture;
}

// Names the format in a form that serves as a suffix too: SlotAddFiles and SlotRenameChoosenItem
// append it to file names, as in sun.PNG. An empty result means the file was not recognised.
QString CTImageViewer::formatOf(const QString &path) const
{
    if (isRaster())
        return QString::fromLatin1(QImageReader::imageFormat(path).toUpper());
    return vectorFormatOf(path);
}

// Leaves its result in m_itemIcon, which the next call overwrites; fillPage therefore hands the
// icon to addItem right away. False means the file does not decode, and fillPage then makes no
// item for it.
bool CTImageViewer::makePictureIcon(const QString &path)
{
    const QImage picture = loadPicture(path);
    return !picture.isNull() && framePictureIcon(picture);
}

bool CTImageViewer::framePictureIcon(const QImage &picture)
{
    const int w = m_itemIconSize.width();
    const int h = m_itemIconSize.height();
    m_itemIcon = QPixmap(w, h);
    m_itemIcon.fill(Qt::white);
    // The drawing starts four pixels in from the top and left, and that white strip is needed
    // later: SlotMoveItem shifts the picture up and to the left into it when the item is
    // highlighted.
    const QTransform fit = fitMatrix(picture.width(), picture.height(), w, h, 4, 4);
    QPainter painter(&m_itemIcon);
    painter.drawImage(int(fit.dx()), int(fit.dy()), scaledBy(picture, fit));
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(4, 4, w, 4);
    painter.drawLine(w - 1, 5, w - 1, h - 1);
    painter.drawLine(w, h - 1, 4, h - 1);
    painter.drawLine(4, h - 1, 4, 5);
    return true;
}

// Builds the chooser's filter string, in which parts are separated by ";;" and each holds its
// patterns in brackets. GIF and JPEG appear only if the toolkit can read them here, since their
// support comes from plugins. Patterns are given in lower and upper case.
QString CTImageViewer::rasterFilter()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    const bool gif = formats.contains("gif") || formats.contains("GIF");
    const bool jpeg = formats.contains("jpeg") || formats.contains("JPEG");
    // The portable maps go by their own suffixes more often than by "pnm".
    const QString portableMaps = QStringLiteral("*.pnm *.PNM *.pbm *.PBM *.pgm *.PGM *.ppm *.PPM");
    QString filter = QStringLiteral("All types (*.bmp *.BMP *.png *.PNG *.xbm *.XBM *.xpm *.XPM ")
            + portableMaps + QLatin1Char(' ');
    if (gif)
        filter += QStringLiteral(" *.gif *.GIF ");
    if (jpeg)
        filter += QStringLiteral(" *.jpeg *.JPEG *.jpg *.JPG ");
    // Whatever else the toolkit reads is listed too, so that no picture it shows is hidden.
    static const QList<QByteArray> listed {"bmp", "png", "xbm", "xpm",  "pnm", "pbm",
                                           "pgm", "ppm", "gif", "jpeg", "jpg"};
    for (const QByteArray &format : formats) {
        const QString suffix = QString::fromLatin1(format.toLower());
        if (!listed.contains(format.toLower()))
            filter += QStringLiteral(" *.%1 *.%2 ").arg(suffix, suffix.toUpper());
    }
    filter += QStringLiteral(");;") + QStringLiteral(" BMP type (*.bmp *.BMP);;")
            + QStringLiteral(" XPM type (*.xpm *.XPM);;")
            + QStringLiteral(" XBM type (*.xbm *.XBM);;")
            + QStringLiteral(" PNM type (%1);;").arg(portableMaps)
            + QStringLiteral(" PNG type (*.png *.PNG);;");
    if (gif)
        filter += QStringLiteral(" GIF type  (*.gif *.GIF);;");
    if (jpeg)
        filter += QStringLiteral(" JPEG type (*.jpeg *.JPEG *.jpg *.JPG);;");
    return filter;
}

QString CTImageViewer::vectorFilter()
{
    return QStringLiteral("All types (*.wmf *.WMF ) ;;")
            + QStringLiteral(" WMF type (*.wmf *.WMF);;");
}

QTransform CTImageViewer::fitMatrix(double a, double b, double c, double d, double e, double g)
{
    // The leading colons pick the free function; without them the call would resolve to this
    // member and recurse without end.
    return ::fitMatrix(a, b, c, d, e, g);
}

// A symbolic link marks a category provided by the shared library. For a folder the test is made
// on its own path, for a picture on the folder that holds it.
bool CTImageViewer::isLink(const QString &path) const { return QFileInfo(path).isSymLink(); }

// Returns the small picture shown on a folder, from a file beside the folder if there is one: for
// images/raster/Birds that is images/raster/.Birds.BMP. A linked category keeps its file next to
// the link, in the user's own library, so nothing is written to the shared folder. Once stored,
// the picture stays the same even when the folder's contents change; SlotChangeFolderIcon replaces
// it. A null image means the plain folder is to be drawn.
QImage CTImageViewer::folderThumbnail(const QString &folderPath, bool whiteWhenEmpty, bool *madeNow)
{
    *madeNow = false;
    const QFileInfo folder(folderPath);
    const QString iconFile = folder.absolutePath() + QStringLiteral("/.") + folder.fileName()
            + QStringLiteral(".BMP");
    if (QFileInfo::exists(iconFile))
        return QImage(iconFile);
    // Nothing is stored for an empty folder, so it can still get a picture once the user has added
    // some.
    if (isEmptyFolder(folderPath))
        return QImage();
    const QString first = firstPictureIn(folderPath);
    QImage base;
    if (!first.isNull()) {
        base = loadPicture(first);
    } else if (whiteWhenEmpty) {
        base = QImage(m_itemIconSize, QImage::Format_RGB32);
        base.fill(Qt::white);
    }
    if (base.isNull())
        return QImage();
    // The file holds the picture scaled to at most 61 pixels on its longer side.
    const QImage thumbnail = scaledBy(base, fitMatrix(base.width(), base.height(), 63, 63, 1, 0));
    // The result of saving is not checked: if the file can't be written the picture is still
    // returned, and is worked out again next time.
    thumbnail.save(iconFile, "BMP");
    *madeNow = true;
    return thumbnail;
}

// Composes a folder's icon: the drawn folder with its thumbnail on top, 82 pixels wide for the
// icon view or 41 for the detail view. The "NewFolder" icon returns before the thumbnail is looked
// up, so no icon file is ever made for it by this route.
QPixmap CTImageViewer::folderIcon(const QString &folderPath, bool newFolder, bool highlighted,
                                  bool large)
{
    QPixmap icon = folderPicture(large ? 82 : 41, newFolder, highlighted);
    if (newFolder)
        return icon;
    bool madeNow = false;
    const QImage thumbnail = folderThumbnail(folderPath, large && !highlighted, &madeNow);
    if (thumbnail.isNull())
        return icon;
    const int box = large ? 63 : 31;
    // The highlighted offsets are smaller so that the thumbnail rises with the folder. In the
    // large icon the shift is 7 - 4 = 3 and 15 - 12 = 3 pixels, the same as the lift in
    // folderPicture.
    const QPoint offset = large ? (highlighted ? QPoint(4, 12) : QPoint(7, 15))
                                : (highlighted ? QPoint(2, 6) : QPoint(4, 8));
    const QTransform fit = fitMatrix(thumbnail.width(), thumbnail.height(), box, box, 1, 0);
    QPainter painter(&icon);
    // The source rectangle limits what is drawn to the box, so a stored icon file of unexpected
    // size can't spill over the folder's edge.
    painter.drawImage(QPoint(int(fit.dx()), int(fit.dy())) + offset, scaledBy(thumbnail, fit),
                      QRect(0, 0, box, box));
    return icon;
}

// ---------------------------------------------------------------------------------------------
// The widgets

void CTImageViewer::createTopBar()
{
    m_strip = new QFrame(this);
    m_strip->setGeometry(0, 0, width(), 40);
    m_strip->setMinimumHeight(40);
    static_cast<QFrame *>(m_strip)->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto *typeLabel = new QLabel(QStringLiteral("Image Type"), m_strip);
    typeLabel->setGeometry(10, 5, 65, 23);
    typeLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_imageTypeBox = new QComboBox(m_strip);
    m_imageTypeBox->setEditable(false);
    m_imageTypeBox->setGeometry(typeLabel->x() + typeLabel->width() + 6, 10, 100, 20);
    m_imageTypeBox->addItems({QStringLiteral("Raster Image"), QStringLiteral("Vector Image")});
    m_imageTypeBox->setCurrentIndex(0);
    // The activated signal comes from the user's choice alone. Setting the index from code, as
    // SlotChangeImageType may do, does not raise it, so the slot does not call itself through the
    // box.
    connect(m_imageTypeBox, &QComboBox::activated, this, &CTImageViewer::SlotChangeImageType);

    auto *paging = new QLabel(m_strip);
    paging->setGeometry(190, 5, 180, 30);
    paging->setMinimumSize(180, 30);
    m_previous = toolButton(paging, QRect(10, 5, 20, 20), 0, tr("Go to the previous page"));
    m_pageLabel = new QLabel(paging);
    m_pageLabel->setGeometry(35, 5, 100, 20);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_next = toolButton(paging, QRect(140, 5, 20, 20), 1, tr("Go to the next page"));
    for (QToolButton *button : {m_previous, m_next}) {
        button->setEnabled(false);
        button->hide();
    }

    auto *views = new QLabel(m_strip);
    // The paging block ends at 190 + 180 = 370, which leaves 620 - 370 - 5 = 245 pixels. The
    // minimum size on the next lines widens this to 250, ending exactly at the strip's right edge.
    const int viewsX = paging->x() + paging->width();
    views->setGeometry(viewsX, 5, m_strip->width() - viewsX - 5, 30);
    views->setMinimumSize(250, 30);
    m_detailButton = toolButton(views, QRect(0, 5, 20, 20), 2, tr("Detail View"));
    m_iconButton = toolButton(views, QRect(23, 5, 20, 20), 3, tr("Icon View"));
    for (QToolButton *button : {m_detailButton, m_iconButton})
        button->setCheckable(true);
    m_iconButton->setChecked(true);
    m_viewButtons = new QButtonGroup(this);
    m_viewButtons->setExclusive(true);
    // SlotChangeMode tells the views apart by these ids, 101 for icons and 102 for details, so
    // both places must change together.
    m_viewButtons->addButton(m_iconButton, 101);
    m_viewButtons->addButton(m_detailButton, 102);
    connect(m_viewButtons, &QButtonGroup::idClicked, this, &CTImageViewer::SlotChangeMode);
    m_up = toolButton(views, QRect(46, 5, 20, 20), 4, tr("One level up"));
    m_up->setEnabled(false);
    m_up->hide();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), views);
    cancel->setGeometry(90, 2, 75, 25);
    cancel->setFixedSize(75, 25);
    // Push buttons in a QDialog are auto-default, and Enter would press one of them. With that
    // turned off here and for Help, Enter is left to the views, where it activates the item.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CTImageViewer::SlotCancel);
    auto *help = new QPushButton(QStringLiteral("Help"), views);
    help->setGeometry(178, 2, 60, 25);
    help->setFixedSize(60, 25);
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, &CTImageViewer::SlotHelp);

    connect(m_up, &QToolButton::clicked, this, &CTImageViewer::SlotOneLevelUp);
    connect(m_previous, &QToolButton::clicked, this, &CTImageViewer::SlotLeftButton);
    connect(m_next, &QToolButton::clicked, this, &CTImageViewer::SlotRightButton);
}

// Creates both views in one stack and connects them to the same set of slots. The item views
// differ in type, so most slots exist in two overloads. Needs the strip from createTopBar.
void CTImageViewer::createViews()
{
    m_stack = new QStackedWidget(this);
    // QRect's bottom is the last row inside, 39 for a strip 40 high, hence the added one. The
    // stack then starts at y = 50 and is 480 - 40 - 20 = 420 pixels high.
    const int top = m_strip->geometry().bottom() + 1;
    m_stack->setGeometry(m_strip->x() + 10, top + 10, width() - 20, height() - top - 20);

    m_iconView = new QListWidget(m_stack);
    m_iconView->setViewMode(QListView::IconMode);
    m_iconView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_iconView->setAcceptDrops(false);
    m_iconView->setDragEnabled(false);
    // Selection is off because the highlight is drawn into the icon itself by SlotMoveItem; the
    // view's current item is still tracked and is what the slots read.
    m_iconView->setSelectionMode(QAbstractItemView::NoSelection);
    m_iconView->setFlow(QListView::LeftToRight);
    m_iconView->setWrapping(true);
    m_iconView->setResizeMode(QListView::Fixed);
    m_iconView->setMovement(QListView::Static);
    m_iconView->setWordWrap(false);
    m_iconView->setTextElideMode(Qt::ElideRight);
    m_iconView->setLineWidth(2);
    m_iconView->setIconSize(QSize(82, 82));
    // Without mouse tracking itemEntered would come only while a button is held, and items would
    // not light up under the pointer.
    m_iconView->setMouseTracking(true);
    m_iconView->setContextMenuPolicy(Qt::CustomContextMenu);
    // No click or key opens the name editor. It is opened by editItem alone, from SlotItemRename
    // and SlotRenameFolder, after they have checked that the name may change.
    m_iconView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stack->addWidget(m_iconView);

    m_detailView = new QTreeWidget(m_stack);
    m_detailView->setRootIsDecorated(false);
    m_detailView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_detailView->setHeaderLabels({QStringLiteral("Icon"), QStringLiteral("Name"),
                                   QStringLiteral("Size"), QStringLiteral("LastModified")});
    for (int column = 0; column < 4; ++column) {
        m_detailView->header()->setSectionResizeMode(column, QHeaderView::Interactive);
        m_detailView->setColumnWidth(column, 100);
    }
    m_detailView->setAllColumnsShowFocus(true);
    m_detailView->setIconSize(QSize(41, 41));
    m_detailView->setMouseTracking(true);
    m_detailView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_stack->addWidget(m_detailView);
    m_stack->setCurrentWidget(m_iconView);
    layOutView();

    connect(m_iconView, &QListWidget::itemActivated, this,
            qOverload<QListWidgetItem *>(&CTImageViewer::SlotOpenSelectedFolder));
    connect(m_iconView, &QListWidget::itemEntered, this,
            qOverload<QListWidgetItem *>(&CTImageViewer::SlotMoveItem));
    // The signal passes the new and the previous item; the lambda takes the first. This gives
    // arrow keys the same highlighting as the mouse.
    connect(m_iconView, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { SlotMoveItem(item); });
    connect(m_iconView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        SlotPopupIconViewItem(m_iconView->itemAt(pos), m_iconView->viewport()->mapToGlobal(pos));
    });
    // The delegate closes its editor both when a name is entered and when editing is cancelled, so
    // renaming finishes here in either case. After Escape the text is still the old one, and
    // SlotRenameChoosenItem changes nothing. The flag ignores closings that belong to no rename.
    connect(m_iconView->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (m_renaming)
            SlotRenameChoosenItem(m_iconView->currentItem(),
                                  m_iconView->currentItem() ? m_iconView->currentItem()->text()
                                                            : QString());
    });
    connect(m_detailView, &QTreeWidget::itemActivated, this,
            qOverload<QTreeWidgetItem *>(&CTImageViewer::SlotOpenSelectedFolder));
    connect(m_detailView, &QTreeWidget::itemEntered, this,
            qOverload<QTreeWidgetItem *>(&CTImageViewer::SlotMoveItem));
    connect(m_detailView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { SlotMoveItem(item); });
    // The position is in the viewport's coordinates, so it is mapped to the screen from there and
    // not from the view. With no row under the pointer the column is passed as -1, and the slot
    // opens no menu.
    connect(m_detailView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QTreeWidgetItem *item = m_detailView->itemAt(pos);
        SlotPopupListViewItem(item, m_detailView->viewport()->mapToGlobal(pos),
                              item ? m_detailView->columnAt(pos.x()) : -1);
    });
}

// Works out the grid from the stack's size: five columns by four rows for icons, one column by six
// rows for details. With a frame of 2, an icon row is (420 - 4) / 4 = 104 pixels high. It is
// called again by fillPage because the numbers depend on the view mode.
void CTImageViewer::layOutView()
{
    const int frame = m_iconView->frameWidth();
    const bool icons = m_viewMode == IconView;
    m_columns = icons ? 5 : 1;
    m_rows = icons ? 4 : 6;
    m_rowHeight = (m_stack->height() - 2 * frame) / m_rows;
    if (icons) {
        constexpr int spacing = 3;
        m_iconView->setSpacing(spacing);
        // The view may not be laid out yet: its visible width is the stack's less a scroll bar.
        const int visible
                = m_stack->width() - m_iconView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // What remains after the frame and five gaps is shared among five columns. The lower bound
        // of 1 keeps the grid size valid if there is no room.
        const int gridWidth = (visible - 2 * frame - 5 * spacing) / 5;
        m_iconView->setGridSize(QSize(std::max(1, gridWidth), std::max(1, m_rowHeight - spacing)));
    }
    // One scroll step moves by a whole row and a page step by all the visible rows.
    m_iconView->verticalScrollBar()->setSingleStep(std::max(1, m_rowHeight));
    m_iconView->verticalScrollBar()->setPageStep(std::max(1, m_rows * m_rowHeight));
}

// Sets the size in which picture icons are drawn: 68 for icons, 32 for details. Another mode
// leaves the size as it was. It must run before a listing, because icons already made are not
// redrawn.
void CTImageViewer::setThumbnailSize(int viewMode)
{
    if (viewMode == DetailView)
        m_itemIconSize = QSize(32, 32);
    else if (viewMode == IconView)
        m_itemIconSize = QSize(68, 68);
    m_itemIcon = QPixmap(m_itemIconSize);
}

bool CTImageViewer::iconViewShown() const { return m_stack->currentWidget() == m_iconView; }

// Gives the name and path of the current item of whichever view is shown, or a result that is not
// valid if there is none. The name is the displayed one, shortened in the icon view, so files must
// be reached through the path.
CTImageViewer::Current CTImageViewer::currentItem() const
{
    if (iconViewShown()) {
        const QListWidgetItem *item = m_iconView->currentItem();
        if (item)
            return {item->text(), item->data(PathRole).toString(), true};
    } else if (const QTreeWidgetItem *row = m_detailView->currentItem()) {
        return {row->text(NameColumn), row->data(NameColumn, PathRole).toString(), true};
    }
    return {};
}

// Prefers the item on which a menu was last opened and falls back to the current one. The two can
// differ, since moving the pointer over the view changes the current item. The stored pointers are
// not checked, so whoever deletes an item must clear them, as clearViews and takeCurrentItem do.
CTImageViewer::Current CTImageViewer::menuItem() const
{
    if (iconViewShown()) {
        if (m_iconMenuItem)
            return {m_iconMenuItem->text(), m_iconMenuItem->data(PathRole).toString(), true};
    } else if (m_detailMenuItem) {
        return {m_detailMenuItem->text(NameColumn),
                m_detailMenuItem->data(NameColumn, PathRole).toString(), true};
    }
    return currentItem();
}

// Selects an item by its displayed name and makes it the menu item too, so that currentItem and
// menuItem agree afterwards. The first match wins, and false means the name is not on this page.
// Setting the current item raises the view's signal, which highlights it through SlotMoveItem.
bool CTImageViewer::setCurrentItem(const QString &name)
{
    if (iconViewShown()) {
        for (int k = 0; k < m_iconView->count(); ++k) {
            if (m_iconView->item(k)->text() == name) {
                m_iconView->setCurrentItem(m_iconView->item(k));
                m_iconMenuItem = m_iconView->item(k);
                return true;
            }
        }
        return false;
    }
    for (int k = 0; k < m_detailView->topLevelItemCount(); ++k) {
        if (m_detailView->topLevelItem(k)->text(NameColumn) == name) {
            m_detailView->setCurrentItem(m_detailView->topLevelItem(k));
            m_detailMenuItem = m_detailView->topLevelItem(k);
            return true;
        }
    }
    return false;
}

// Empties both views. The pointers go first because clear() deletes the items they refer to, and
// signals are blocked so that SlotMoveItem is not called with items that are being removed.
void CTImageViewer::clearViews()
{
    forgetHighlight();
    m_iconMenuItem = nullptr;
    m_detailMenuItem = nullptr;
    const QSignalBlocker icons(m_iconView);
    const QSignalBlocker rows(m_detailView);
    m_iconView->clear();
    m_detailView->clear();
}

// Drops the pointers without restoring the plain icon, so it suits moments when the items are
// about to be deleted anyway.
void CTImageViewer::forgetHighlight()
{
    m_iconHighlighted = nullptr;
    m_detailHighlighted = nullptr;
}

void CTImageViewer::setPreviewCaption(const QString &caption)
{
    if (!m_preview)
        return;
    m_preview->setWindowTitle(caption);
    m_preview->update();
}

// ---------------------------------------------------------------------------------------------
// Navigation and listing

void CTImageViewer::showLibraryRoot(int imageType)
{
    if (imageType == 0 || imageType == 1) {
        m_root.setPath(Paths::userPath(imageType == 0 ? QStringLiteral("images/raster/")
                                                      : QStringLiteral("images/vector/")));
        m_current = m_root;
    }
    setPreviewCaption(QStringLiteral(" Image Library Preview"));
    openFolder();
}

// Enters the named subfolder at its first page or, without a name, lists the current folder again
// on the page it was on. It also keeps m_atRoot and the "one level up" button in step with the
// folder.
void CTImageViewer::openFolder(const QString &name)
{
    forgetHighlight();
    if (!name.isEmpty()) {
        m_atRoot = false;
        m_firstIndex = 1;
        m_lastIndex = PageSize;
        // The name is joined to the present path without resolving links. A shared category
        // therefore keeps its path in the user's library, which is what isLink tests and what
        // leads back up.
        m_current.setPath(m_current.absoluteFilePath(name));
    } else {
        m_current.refresh();
    }
    if (m_current.absolutePath() != m_root.absolutePath()) {
        setButtonShown(m_up, true);
        // An empty folder is finished here, before fillPage, so the arrows, label and views have
        // to be set by hand.
        if (isCurrentFolderEmpty()) {
            setButtonShown(m_previous, false);
            setButtonShown(m_next, false);
            m_pageLabel->setText(QStringLiteral("Empty Folder"));
            clearViews();
            return;
        }
    } else {
        m_atRoot = true;
        setButtonShown(m_up, false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fillPage();
    QApplication::restoreOverrideCursor();
}

// Adds one entry to the view of the present mode. The label is cut to 30 characters in the icon
// view, with the full name in the tooltip, while the path under PathRole is complete.
void CTImageViewer::addItem(const QString &path, const QString &name, const QPixmap &icon,
                            bool folder)
{
    if (m_viewMode == IconView) {
        auto *item = new QListWidgetItem(QIcon(icon), name.left(30));
        item->setData(PathRole, path);
        item->setToolTip(name);
        // Editing is left out of the flags, so an item can't be renamed until a rename slot allows
        // it for a moment.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_iconView->addItem(item);
        return;
    }
    auto *row = new QTreeWidgetItem;
    row->setIcon(IconColumn, QIcon(icon));
    row->setText(NameColumn, tr(name.toUtf8().constData()));
    row->setData(NameColumn, PathRole, path);
    const QFileInfo info(path);
    // A "NewFolder" entry may be listed without existing on disk; its size and date then stay
    // blank. One Kb is 1000 bytes here and six digits are kept, so 1234567 bytes read as 1234.57
    // Kb.
    if (!folder || info.exists()) {
        row->setText(SizeColumn,
                     QStringLiteral("%1 Kb").arg(QString::number(info.size() / 1000.0, 'g', 6)));
        row->setText(ModifiedColumn, info.lastModified().toString());
    }
    // Each row goes on top of the earlier ones, which undoes the reversal made in orderEntries.
    m_detailView->insertTopLevelItem(0, row);
}

// Rebuilds the page between m_firstIndex and m_lastIndex from the disk. All items of both views
// are deleted, so item pointers held across this call are no longer valid.
void CTImageViewer::fillPage()
{
    // 1.
    updatePaging();
    layOutView();
    clearViews();
    // 2. The page's entries, walked by position.
    QStringList entries = listing();
    orderEntries(entries);
    const bool large = m_viewMode == IconView;
    int position = 0;
    for (const QString &entry : std::as_const(entries)) {
        // Positions count from 1 and move on for entries that get no item as well. A page can thus
        // show fewer items than its range covers, but no entry appears on two pages.
        ++position;
        if (position < m_firstIndex)
            continue;
        if (position > m_lastIndex)
            break;
        const QString path = m_current.absoluteFilePath(entry);
        const QFileInfo info(path);
        // This test comes before the folder test because "NewFolder" is normally a directory too
        // and would otherwise get an ordinary folder icon.
        if (m_atRoot && entry == NewFolder) {
            addItem(path, NewFolder, folderIcon(path, true, false, large), true);
        } else if (info.isDir()) {
            addItem(path, info.baseName(), folderIcon(path, false, false, large), true);
        } else if (info.isFile() && !m_atRoot && makePictureIcon(path)) {
            addItem(path, info.baseName(), m_itemIcon, false);
        }
    }
}

void CTImageViewer::SlotOneLevelUp()
{
    forgetHighlight();
    // Stopping at the root keeps the user inside the library. cdUp works on the text of the path,
    // so leaving a linked category leads back to the user's library and not to the shared folder
    // behind the link.
    if (m_current.absolutePath() == m_root.absolutePath() || !m_current.cdUp())
        return;
    clearViews();
    m_firstIndex = 1;
    m_lastIndex = PageSize;
    setPreviewCaption(QStringLiteral(" Image Library Preview"));
    openFolder();
}

// Goes back one page. There is no check against going below the first entry: the slot relies on
// updatePaging having hidden the button on page one.
void CTImageViewer::SlotLeftButton()
{
    // The focus goes to the view first, since the button may be disabled and hidden a moment later
    // and could not keep it.
    m_stack->currentWidget()->setFocus();
    m_firstIndex -= PageSize;
    m_lastIndex -= PageSize;
    setButtonShown(m_previous, m_firstIndex != 1);
    setPreviewCaption(QStringLiteral("Image Library Preview"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fillPage();
    QApplication::restoreOverrideCursor();
}

// Goes on one page. It relies on the button being shown only while m_entryCount is greater than
// m_lastIndex, and so does not check the end itself.
void CTImageViewer::SlotRightButton()
{
    m_stack->currentWidget()->setFocus();
    m_firstIndex += PageSize;
    m_lastIndex += PageSize;
    setButtonShown(m_next, m_entryCount > m_lastIndex);
    setPreviewCaption(QStringLiteral("Image Library Preview "));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fillPage();
    QApplication::restoreOverrideCursor();
}

// Switches between the raster and vector libraries. The page range is reset before
// showLibraryRoot, which lists with the range it finds; a range left from page three might lie
// beyond the end of the other library.
void CTImageViewer::SlotChangeImageType(int type)
{
    m_imageType = type;
    if (m_imageTypeBox->currentIndex() != type)
        m_imageTypeBox->setCurrentIndex(type);
    clearViews();
    m_firstIndex = 1;
    m_lastIndex = PageSize;
    showLibraryRoot(type);
}

void CTImageViewer::SlotChangeMode(int id)
{
    // An open name editor closes when the focus leaves it. As m_renaming is still set at that
    // point, a name being typed is dealt with before the views change; the flag is dropped
    // afterwards.
    m_imageTypeBox->setFocus();
    m_renaming = false;
    if (id == 101 && !iconViewShown()) {
        // Mode, icon size and shown widget all change before openFolder, because fillPage chooses
        // the kind of item by the mode and draws at the icon size. The page range is kept.
        m_detailView->clear();
        m_viewMode = IconView;
        setThumbnailSize(IconView);
        m_stack->setCurrentWidget(m_iconView);
        openFolder();
        // Only the visible view accepts the focus, so Tab does not lead into the hidden one.
        m_detailView->setFocusPolicy(Qt::NoFocus);
        m_iconView->setFocusPolicy(Qt::StrongFocus);
        m_iconView->setFocus();
    } else if (id == 102 && iconViewShown()) {
        m_iconView->clear();
        m_viewMode = DetailView;
        setThumbnailSize(DetailView);
        m_stack->setCurrentWidget(m_detailView);
        openFolder();
        m_iconView->setFocusPolicy(Qt::NoFocus);
        m_detailView->setFocusPolicy(Qt::StrongFocus);
        m_detailView->setFocus();
    }
    // The buttons are set from what is really shown, which also covers a click on the view already
    // in use.
    m_iconButton->setChecked(iconViewShown());
    m_detailButton->setChecked(!iconViewShown());
}

void CTImageViewer::SlotCancel() { reject(); }

void CTImageViewer::SlotHelp()
{
    showHelpPage(QStringLiteral("Inserting_Objects/insert_image.html"));
}

// ---------------------------------------------------------------------------------------------
// Choosing, highlighting, menus

void CTImageViewer::SlotOpenSelectedFolder(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(PathRole).toString();
    if (m_atRoot && item->text() == NewFolder) {
        askNewFolderName(
                m_iconView->viewport()->mapToGlobal(m_iconView->visualItemRect(item).topLeft()));
    } else if (!isFolder(path)) {
        // The activated picture is the one inserted, not one a menu was last opened on.
        m_iconView->setCurrentItem(item);
        m_iconMenuItem = item;
        SlotItemInsert();
        accept();
    } else {
        // The real file name is passed, not the label: the label stops at the first dot and at 30
        // characters, so it may not name an existing folder.
        openFolder(QFileInfo(path).fileName());
    }
}

void CTImageViewer::SlotOpenSelectedFolder(QTreeWidgetItem *row)
{
    if (!row)
        return;
    const QString path = row->data(NameColumn, PathRole).toString();
    if (m_atRoot && row->text(NameColumn) == NewFolder) {
        const QRect r = m_detailView->visualItemRect(row);
        askNewFolderName(m_detailView->viewport()->mapToGlobal(QPoint(40, r.y())));
    } else if (!isFolder(path)) {
        m_detailView->setCurrentItem(row);
        m_detailMenuItem = row;
        SlotItemInsert();
        accept();
    } else {
        openFolder(QFileInfo(path).fileName());
    }
}

// Records the path of the menu or current item and marks a choice as made. It does not close the
// dialog; the activation slots and the icon view's menu slot call accept after it.
void CTImageViewer::SlotItemInsert()
{
    const Current item = menuItem();
    if (!item.valid)
        return;
    setSelectedFile(item.path);
    m_chosen = true;
}

// Moves the highlight to the item under the pointer or reached by key, and lets an open preview
// follow. The invariant is that m_iconPlain holds the normal icon of m_iconHighlighted, so it can
// be put back when the highlight moves on.
void CTImageViewer::SlotMoveItem(QListWidgetItem *item)
{
    if (m_renaming) {
        // While a name is being edited, the first move just ends the editing. The flag is cleared
        // before the focus goes, so the closing editor does not start a rename.
        m_renaming = false;
        m_imageTypeBox->setFocus();
        return;
    }
    if (!item) {
        if (m_iconHighlighted)
            m_iconHighlighted->setIcon(QIcon(m_iconPlain));
        m_iconHighlighted = nullptr;
        return;
    }
    if (item == m_iconHighlighted)
        return;
    const QString path = item->data(PathRole).toString();
    // The icon is fetched at the size it was drawn in, 82 for folders and m_itemIconSize for
    // pictures, so the copy kept for restoring is not scaled.
    const QPixmap plain = item->icon().pixmap(
            item->text() == NewFolder || isFolder(path) ? QSize(82, 82) : m_itemIconSize);
    QPixmap highlighted;
    if (isFolder(path) || (m_atRoot && item->text() == NewFolder)) {
        highlighted = folderIcon(path, m_atRoot && item->text() == NewFolder, true, true);
    } else {
        const int w = m_itemIconSize.width();
        const int h = m_itemIconSize.height();
        highlighted = QPixmap(w, h);
        highlighted.fill(Qt::white);
        QPainter painter(&highlighted);
        // The picture moves four pixels up and left into its white strip, and black lines along
        // the right and bottom then look like a shadow beneath it.
        painter.drawPixmap(-4, -4, plain);
        painter.setPen(QPen(Qt::black, 0));
        for (int i = 0; i < 4; ++i)
            painter.drawPolyline(
                    QPolygon({QPoint(w - i, 4), QPoint(w - i, h - i), QPoint(4, h - i)}));
    }
    // The old item must be restored before m_iconPlain is overwritten, or it would be given the
    // icon of the new one.
    if (m_iconHighlighted)
        m_iconHighlighted->setIcon(QIcon(m_iconPlain));
    m_iconPlain = plain;
    item->setIcon(QIcon(highlighted));
    m_iconHighlighted = item;
    {
        // Signals are blocked because setting the current item would raise currentItemChanged and
        // call this slot again.
        const QSignalBlocker blocker(m_iconView);
        m_iconView->setCurrentItem(item);
    }
    if (m_preview)
        m_preview->setPicture(path, isRaster());
}

// The detail view's counterpart, with 41-pixel folders and a shift of two pixels for pictures. No
// row leaves the highlight as it is, and there is no editing to end since names are edited in the
// icon view alone.
void CTImageViewer::SlotMoveItem(QTreeWidgetItem *row)
{
    if (!row || row == m_detailHighlighted)
        return;
    const QString path = row->data(NameColumn, PathRole).toString();
    const bool newFolder = m_atRoot && row->text(NameColumn) == NewFolder;
    const QPixmap plain
            = row->icon(IconColumn)
                      .pixmap(isFolder(path) || newFolder ? QSize(41, 41) : m_itemIconSize);
    QPixmap highlighted;
    if (isFolder(path) || newFolder) {
        highlighted = folderIcon(path, newFolder, true, false);
    } else {
        highlighted = QPixmap(m_itemIconSize);
        highlighted.fill(Qt::white);
        QPainter painter(&highlighted);
        painter.drawPixmap(-2, -2, plain);
    }
    if (m_detailHighlighted)
        m_detailHighlighted->setIcon(IconColumn, QIcon(m_detailPlain));
    m_detailPlain = plain;
    row->setIcon(IconColumn, QIcon(highlighted));
    m_detailHighlighted = row;
    {
        const QSignalBlocker blocker(m_detailView);
        m_detailView->setCurrentItem(row);
    }
    if (m_preview)
        m_preview->setPicture(path, isRaster());
}

// Builds the menu for a picture. m_menu owns it, so the returned pointer lasts until the next menu
// is built, which deletes this one. Each entry carries its id, by which runMenu picks the slot.
// Renaming is offered for the icon view only, because SlotItemRename does nothing in the other.
QMenu *CTImageViewer::fillPictureMenu(bool iconView)
{
    m_menu = std::make_unique<QMenu>();
    auto add = [this](const char *text, int id) {
        m_menu->addAction(QIcon(buttonPicture(5 + id)), QString::fromLatin1(text))->setData(id);
    };
    add("&insert", Insert);
    if (iconView)
        add("re&name", Rename);
    add("&preview", Preview);
    add("&remove", Remove);
    return m_menu.get();
}

QMenu *CTImageViewer::fillFolderMenu(bool iconView)
{
    m_menu = std::make_unique<QMenu>();
    auto add = [this](const char *text, int id) {
        m_menu->addAction(QIcon(buttonPicture(5 + id)), QString::fromLatin1(text))->setData(id);
    };
    add("&Add File(s) to Folder", AddFiles);
    if (iconView)
        add("Re&name Folder", RenameFolder);
    add("&Change Folder Icon", ChangeFolderIcon);
    add("&Delete Folder", DeleteFolder);
    add("Delete &File(s) from Folder", DeleteFiles);
    return m_menu.get();
}

// Shows the menu and waits; a null result means it was dismissed. The slots called take no
// argument and find their item through menuItem or currentItem, so the popup slots must have set
// both before this runs.
void CTImageViewer::runMenu(QMenu *menu, const QPoint &position)
{
    const QAction *chosen = menu->exec(position);
    if (!chosen)
        return;
    switch (chosen->data().toInt()) {
    case Insert:
        SlotItemInsert();
        break;
    case Preview:
        SlotItemPreview();
        break;
    case Remove:
        SlotItemRemove();
        break;
    case Rename:
        SlotItemRename();
        break;
    case AddFiles:
        SlotAddFiles();
        break;
    case DeleteFolder:
        SlotRemoveFolder();
        break;
    case DeleteFiles:
        SlotRemoveFilesFromFolder();
        break;
    case RenameFolder:
        SlotRenameFolder();
        break;
    case ChangeFolderIcon:
        SlotChangeFolderIcon();
        break;
    }
}

void CTImageViewer::SlotPopupIconViewItem(QListWidgetItem *item, const QPoint &position)
{
    // Stored even when it is null: a right click on empty ground thereby drops the item of an
    // earlier menu.
    m_iconMenuItem = item;
    if (!item)
        return;
    const QString path = item->data(PathRole).toString();
    if (m_atRoot && item->text() == NewFolder) {
        askNewFolderName(position);
        return;
    }
    const QFileInfo info(path);
    // The file may have been removed since the page was listed, or its link may be broken; then no
    // menu opens.
    if (!info.exists())
        return;
    // Needed because some actions, such as SlotItemRemove and SlotRemoveFolder, go by the current
    // item and not by the menu's.
    m_iconView->setCurrentItem(item);
    if (!info.isDir()) {
        runMenu(fillPictureMenu(true), position);
        if (m_chosen)
            accept();
    } else {
        runMenu(fillFolderMenu(true), position);
    }
}

void CTImageViewer::SlotPopupListViewItem(QTreeWidgetItem *row, const QPoint &position, int column)
{
    m_detailMenuItem = row;
    if (!row || column < 0)
        return;
    const QString path = row->data(NameColumn, PathRole).toString();
    if (m_atRoot && row->text(NameColumn) == NewFolder) {
        askNewFolderName(position);
        return;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return;
    m_detailView->setCurrentItem(row);
    runMenu(info.isDir() ? fillFolderMenu(false) : fillPictureMenu(false), position);
}

// Opens a small modal window with a name field. It returns at once; Enter leads on to
// SlotSetNewFolderName, while Cancel and Escape lead to closeNameWindow. A window left from an
// earlier call is deleted first, so there is one at most.
void CTImageViewer::askNewFolderName(const QPoint &position)
{
    delete m_nameWindow;
    // The dialog is its parent, but the Window flag makes it a top-level window of its own, placed
    // by the screen position given.
    auto *window = new QLabel(this, Qt::Window);
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowTitle(QStringLiteral("Create New Folder"));
    window->move(position);
    window->setFixedSize(260, 100);
    window->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    window->setMargin(1);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Light));
    window->setPalette(palette);
    window->setText(QStringLiteral("Enter Folder Name below and press Enter"));
    window->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_nameEdit = new QLineEdit(window);
    m_nameEdit->setGeometry(20, 30, 220, 30);
    // The field's sunken frame lights its lower and right edges in the light colour, which
    // would vanish into the window's ground.
    QPalette fieldPalette = palette;
    fieldPalette.setColor(QPalette::Light, palette.color(QPalette::Mid));
    fieldPalette.setColor(QPalette::Midlight, palette.color(QPalette::Button));
    m_nameEdit->setPalette(fieldPalette);
    m_nameEdit->clear();
    connect(m_nameEdit, &QLineEdit::returnPressed, this, &CTImageViewer::SlotSetNewFolderName);
    // The user may change their mind: Cancel and Escape close the window and create nothing.
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(95, 67, 70, 25);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CTImageViewer::closeNameWindow);
    // The field has the focus, so it receives the Escape key; eventFilter catches it there.
    m_nameEdit->installEventFilter(this);
    m_nameWindow = window;
    window->show();
    m_nameEdit->setFocus();
}

bool CTImageViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        closeNameWindow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CTImageViewer::closeNameWindow()
{
    // The calls come from signals and key events of the window's own children, so deleting it at
    // once would destroy an object still at work. deleteLater waits until control is back in the
    // event loop, while the pointers are cleared now so nothing uses the window meanwhile.
    if (m_nameWindow)
        m_nameWindow->deleteLater();
    m_nameWindow = nullptr;
    m_nameEdit = nullptr;
}

void CTImageViewer::SlotItemPreview()
{
    const Current item = menuItem();
    if (!item.valid)
        return;
    // Without a window yet, one is made and shown; otherwise it just receives the new picture.
    // From then on SlotMoveItem updates it as the highlight moves.
    if (!m_preview) {
        m_preview = new CTPreviewViewer;
        m_preview->setOwner(this);
        m_preview->setPicture(item.path, isRaster());
        m_preview->show();
    } else {
        m_preview->setPicture(item.path, isRaster());
    }
}

// ---------------------------------------------------------------------------------------------
// Gates of the changes

void CTImageViewer::SlotItemRename()
{
    // A picture belongs to the shared library when the folder it lies in is a link, so the current
    // folder is tested and not the file.
    if (isLink(m_current.absolutePath())) {
        ask(MessageBox::Icon::Warning, this, Warning,
            QStringLiteral("You can't rename an item, provided by Brevoxa. "));
        return;
    }
    QListWidgetItem *item = iconViewShown() ? m_iconView->currentItem() : nullptr;
    if (!item)
        return;
    // The flag and old name must be set before the editor opens, as SlotRenameChoosenItem depends
    // on both once it closes. editItem does not wait for the user.
    m_renaming = true;
    m_oldName = item->text();
    // editItem refuses an item that is not editable, so the flag is given just for this call; the
    // open editor stays when it is taken away again.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_iconView->editItem(item);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void CTImageViewer::SlotRenameFolder()
{
    if (!iconViewShown()) {
        ask(MessageBox::Icon::Warning, this, Warning,
            QStringLiteral("Renaming of the item is not implimented for the Detail View."));
        return;
    }
    QListWidgetItem *item = m_iconView->currentItem();
    if (!item || !isFolder(item->data(PathRole).toString()))
        return;
    m_oldName = item->text();
    // For a folder its own path is tested: shared categories are links lying in a root that is the
    // user's own directory.
    if (isLink(item->data(PathRole).toString())) {
        ask(MessageBox::Icon::Warning, this, Warning,
            QStringLiteral("You can't rename an item provided by Brevoxa."));
        return;
    }
    m_renaming = true;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_iconView->editItem(item);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

// ---------------------------------------------------------------------------------------------
// Changes of the store

void CTImageViewer::SlotSetNewFolderName()
{
    // A missing field gives an empty name, which isValidName refuses.
    const QString name = m_nameEdit ? m_nameEdit->text() : QString();
    if (!isValidName(name)) {
        ask(MessageBox::Icon::Information, this, Information,
            QStringLiteral("Please, enter the new directory name as a combination of the\n"
                           "letter(s), digit(s) or underscore character(s) without WhiteSpaces."));
        closeNameWindow();
        return;
    }
    m_current.refresh();
    // Hidden and system entries are included here, unlike in listing(), so a clash with something
    // the views don't show is found as well.
    if (m_current.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                .contains(name)) {
        ask(MessageBox::Icon::Information, this, QStringLiteral("Imager Library - Information"),
            QStringLiteral("Can't create a new Directory : Directory already exists."));
        closeNameWindow();
        return;
    }
    if (!m_current.mkdir(name)) {
        ask(MessageBox::Icon::Critical, this, Critical,
            QStringLiteral("Can't create a new Folder  - One of the reason you have exceded "
                           "your disk quota."));
        closeNameWindow();
        return;
    }
    openFolder();
    closeNameWindow();
}

// Finishes a rename once the editor has closed: checks the name, renames on disk and lists the
// folder again. On any refusal the old label is put back, so label and file keep agreeing.
void CTImageViewer::SlotRenameChoosenItem(QListWidgetItem *item, const QString &typed)
{
    // Cleared first, so that message boxes and further closing signals during the rename don't
    // start it a second time.
    m_renaming = false;
    if (!item)
        return;
    QString text = typed;
    text.remove(QLatin1Char('\n'));
    auto restore = [&] {
        const QSignalBlocker blocker(m_iconView);
        item->setText(m_oldName);
        m_iconView->doItemsLayout();
    };
    // The usual case after Escape; nothing on disk is touched.
    if (text == m_oldName) {
        item->setText(text);
        return;
    }
    if (!isValidName(text)) {
        ask(MessageBox::Icon::Information, this, Information,
            QStringLiteral("Please, enter the new item name as a combination of the\n"
                           "letter(s), digit(s) or underscore character(s) without WhiteSpaces."));
        restore();
        return;
    }
    const QString oldPath = item->data(PathRole).toString();
    const QFileInfo old(oldPath);
    const bool folder = old.isDir();
    QString newPath = m_current.absolutePath() + QLatin1Char('/') + text;
    if (!folder) {
        const QString name = old.fileName();
        // Everything after the first dot is kept, matching the label, which ends at that dot:
        // renaming sun.v2.png to moon gives moon.v2.png. A file without a suffix gets one from its
        // format, such as moon.PNG.
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        QString extension = dot < 0 ? QString() : name.mid(dot + 1);
        if (extension.isEmpty())
            extension = formatOf(oldPath);
        newPath += QLatin1Char('.') + extension;
    }
    // The second test finds a broken link, which exists() reports as missing though the name is
    // taken.
    if (QFileInfo::exists(newPath) || QFileInfo(newPath).isSymLink()) {
        ask(MessageBox::Icon::Warning, this, Warning, QStringLiteral(" Item already exists."));
        restore();
        return;
    }
    if (!QDir().rename(oldPath, newPath)) {
        restore();
        ask(MessageBox::Icon::Warning, this, Warning,
            QStringLiteral(" Cant't rename file %1 \n to  %2 .").arg(oldPath, newPath));
        return;
    }
    if (folder) {
        // The folder's icon file is named after the folder and has to follow it, or the icon would
        // be lost and a new one made. A failure is ignored, since the folder may have no icon file
        // yet.
        QFile::rename(
                m_current.absoluteFilePath(QStringLiteral(".") + old.fileName()
                                           + QStringLiteral(".BMP")),
                m_current.absoluteFilePath(QStringLiteral(".") + text + QStringLiteral(".BMP")));
    }
    // The listing deletes the items, so item must not be used after this.
    openFolder();
}

// Copies pictures into the chosen folder. Each source passes its checks in turn, and one that
// fails is named to the user and skipped, so the others still go in. The checks run from cheap to
// costly, with full decoding last.
void CTImageViewer::SlotAddFiles()
{
    const Current folder = menuItem();
    if (!folder.valid || !isFolder(folder.path))
        return;
    QFileDialog chooser(nullptr, QStringLiteral("Add Files to the Folder"),
                        m_current.absolutePath(), imageFilter());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setModal(true);
    chooser.setFileMode(QFileDialog::ExistingFiles);
    if (MessageBox::exec(&chooser) != QDialog::Accepted)
        return;
    for (const QString &source : chosenFiles(chooser)) {
        if (!QFileInfo::exists(source)) {
            ask(MessageBox::Icon::Information, this, Information,
                QStringLiteral("The file %1 does not exist.").arg(source));
            continue;
        }
        const QString format = formatOf(source);
        if (format.isEmpty()) {
            ask(MessageBox::Icon::Information, this, Information,
                isRaster() ? QStringLiteral("The file %1 has an incorrect format.").arg(source)
                           : QStringLiteral("File %1 has an incorrect vector-image format.")
                                     .arg(source));
            continue;
        }
        // Tested before loadPicture, so a raster picture over the size limit is refused without
        // being decoded in full.
        if (const auto size = isRaster() ? PictureSize::refusedSize(source) : std::nullopt) {
            ask(MessageBox::Icon::Information, this, Information,
                PictureSize::tooLargeMessage(*size));
            continue;
        }
        // A file of a known format that does not decode would give the folder no item.
        if (loadPicture(source).isNull()) {
            QFile file(source);
            const QString why = !isRaster() ? QStringLiteral("its metafile data is damaged")
                    : file.open(QIODevice::ReadOnly) ? UnreadPicture::reason(file.readAll())
                                                     : file.errorString();
            ask(MessageBox::Icon::Information, this, Information,
                QStringLiteral("The file %1 could not be read: %2.").arg(source, why));
            continue;
        }
        // The copy is named after the part before the first dot plus the detected format:
        // holiday.v2.png arrives as holiday.PNG. Two sources with equal base name and format end
        // up in one file, the later replacing the earlier.
        const QString target
                = QStringLiteral("%1/%2.%3").arg(folder.path, QFileInfo(source).baseName(), format);
        // A file already in place must be skipped: the step below removes the target before
        // copying, which here would delete the source itself.
        if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            continue;
        // An existing target is replaced. A folder that cannot be written (a shared one) takes
        // none of the files: the user is told once instead of seeing nothing happen.
        if ((QFileInfo::exists(target) && !QFile::remove(target)) || !QFile::copy(source, target)) {
            tellFileProblem(target);
            return;
        }
    }
}

void CTImageViewer::tellFileProblem(const QString &path)
{
    ask(MessageBox::Icon::Critical, this, Critical,
        QStringLiteral("There is a problem with the file %1 . \n %2 %3")
                .arg(path, QStringLiteral("Please, check file modes or"),
                     QStringLiteral(" ask your sysadmin for the help.")));
}

// Takes the current item out of the shown view after its file or folder has gone, without reading
// the disk again. The pointers to it are cleared before it is deleted. Callers make sure that
// there is a current item.
void CTImageViewer::takeCurrentItem(const QString &emptyText)
{
    if (iconViewShown()) {
        QListWidgetItem *item = m_iconView->currentItem();
        if (item == m_iconHighlighted)
            m_iconHighlighted = nullptr;
        if (item == m_iconMenuItem)
            m_iconMenuItem = nullptr;
        {
            const QSignalBlocker blocker(m_iconView);
            delete m_iconView->takeItem(m_iconView->row(item));
        }
        if (m_iconView->count() == 0) {
            m_iconView->clear();
            m_pageLabel->setText(QStringLiteral("Empty Folder"));
        } else {
            m_iconView->doItemsLayout();
        }
        return;
    }
    const QSignalBlocker blocker(m_detailView);
    QTreeWidgetItem *row = m_detailView->currentItem();
    const int index = m_detailView->indexOfTopLevelItem(row);
    // The row above becomes current, or for the first row the one below: index 3 leads to row 2,
    // index 0 to row 1. If that was the last row there is none, and the empty state below follows.
    // It is looked up before the removal shifts the indices.
    QTreeWidgetItem *next = m_detailView->topLevelItem(index > 0 ? index - 1 : index + 1);
    if (row == m_detailHighlighted)
        m_detailHighlighted = nullptr;
    if (row == m_detailMenuItem)
        m_detailMenuItem = nullptr;
    delete m_detailView->takeTopLevelItem(index);
    if (next) {
        m_detailView->setCurrentItem(next);
        return;
    }
    if (m_preview)
        m_preview->setPixmap(QImage());
    m_detailView->clear();
    m_pageLabel->setText(emptyText);
}

void CTImageViewer::SlotItemRemove()
{
    if (isLink(m_current.absolutePath())) {
        ask(MessageBox::Icon::Warning, this, Warning,
            QStringLiteral("You can't remove an item, provided by Brevoxa."));
        return;
    }
    const Current item = currentItem();
    if (!item.valid || isFolder(item.path) || !QFileInfo::exists(item.path))
        return;
    // Passing all four texts to one arg() call fills the places in a single pass, so a path that
    // itself contains %2 is left alone.
    const QString text
            = QStringLiteral("Image %1 is going to be removed from the Image Library. \n %2 "
                             "%3%4To remove the file, press OK, otherwise press Cancel button.")
                      .arg(item.path, QStringLiteral("The file has a size of "),
                           QString::number(QFileInfo(item.path).size()),
                           QStringLiteral(" bytes. "));
    // Anything but the first button, Escape included, keeps the file.
    if (ask(MessageBox::Icon::Warning, this, Warning, text, OkCancel) != 0)
        return;
    if (!QFile::remove(item.path)) {
        tellFileProblem(item.path);
        return;
    }
    takeCurrentItem(QStringLiteral("Page is empty"));
}

// Lets the user pick files inside the folder and deletes them without a further question. When one
// can't be removed, OK goes on with the next and Abort or Escape ends the loop; files already
// deleted stay deleted.
void CTImageViewer::SlotRemoveFilesFromFolder()
{
    const Current folder = menuItem();
    if (!folder.valid || !isFolder(folder.path))
        return;
    if (isEmptyFolder(folder.path)) {
        ask(MessageBox::Icon::Warning, this, Warning, QStringLiteral("Directory is empty!"));
        return;
    }
    CTImageFileDialog chooser(folder.path, imageFilter(), m_stack);
    chooser.setWindowTitle(QStringLiteral("Remove file(s) from folder"));
    chooser.setFileMode(QFileDialog::ExistingFiles);
    chooser.setLabelText(QFileDialog::Accept, QStringLiteral("Remove"));
    if (MessageBox::exec(&chooser) != QDialog::Accepted)
        return;
    for (const QString &file : chooser.selectedFiles()) {
        if (QFile::remove(file))
            continue;
        if (ask(MessageBox::Icon::Critical, this, QStringLiteral("Image Library - Critical "),
                QStringLiteral("Can't remove  %1 file.").arg(file), OkAbort)
            != 0)
            break;
    }
}

void CTImageViewer::SlotRemoveFolder()
{
    const Current folder = currentItem();
    if (!folder.valid || !isFolder(folder.path))
        return;
    // Refused before the entries are listed: seen through a link, they would be the files of the
    // shared folder itself.
    if (isLink(folder.path)) {
        ask(MessageBox::Icon::Warning, this, Warning,
            QStringLiteral("You can't remove an item provided by Brevoxa."));
        return;
    }
    const QFileInfo info(folder.path);
    if (!info.isReadable())
        return;
    QDir dir(folder.path);
    const QStringList entries
            = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const int n = int(entries.size());
    if (n == 0) {
        if (ask(MessageBox::Icon::Warning, this, Warning,
                QStringLiteral(" Empty Folder is going to be removed!"), OkCancel)
            != 0)
            return;
        if (!QDir().rmdir(folder.path)) {
            ask(MessageBox::Icon::Critical, this, QStringLiteral("Image Library - Warning "),
                QStringLiteral("Can't remove %1 Empty Folder.").arg(folder.name));
            return;
        }
    } else {
        const QString text = n == 1
                ? QStringLiteral("There is only one file in the Folder.\n")
                        + QStringLiteral("To remove a Folder choose OK, otherwise\n")
                        + QStringLiteral("press Cancel button.")
                : QStringLiteral("There are %1 files in the Folder. \n %2 %3")
                          .arg(QString::number(n),
                               QStringLiteral("To remove a Folder choose OK, otherwise\n"),
                               QStringLiteral("press Cancel button."));
        if (ask(MessageBox::Icon::Critical, this, Critical, text, OkCancel) != 0)
            return;
        // QFile::remove does not delete directories, so a subfolder leads to the question below.
        // OK goes on to the remaining entries, Abort stops.
        for (const QString &entry : entries) {
            if (QFile::remove(dir.absoluteFilePath(entry)))
                continue;
            if (ask(MessageBox::Icon::Warning, this, Critical,
                    QStringLiteral("Can't remove %1 Folder.").arg(entry), OkAbort)
                != 0)
                break;
        }
        // rmdir succeeds only if nothing is left. After an abort, or with a subfolder or hidden
        // file still inside, the folder and its item both stay.
        if (!QDir().rmdir(folder.path))
            return;
    }
    // The icon file lies beside the folder and is not removed with it. If it stayed, a new folder
    // of the same name would show the old picture.
    QFile::remove(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                  + QStringLiteral(".BMP"));
    takeCurrentItem(QStringLiteral("Page is empty"));
}

// Replaces the folder's stored icon file with a picture of the user's choice. The old file is
// removed only after the new picture has decoded, so an unreadable choice leaves the icon as it
// was.
void CTImageViewer::SlotChangeFolderIcon()
{
    const Current folder = menuItem();
    if (!folder.valid || !isFolder(folder.path))
        return;
    CTImageFileDialog chooser(m_current.absolutePath(), imageFilter());
    chooser.setWindowTitle(QStringLiteral("Change Folder Icon"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    if (MessageBox::exec(&chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QImage picture = loadPicture(chooser.selectedFiles().constFirst());
    if (picture.isNull())
        return;
    const QFileInfo info(folder.path);
    const QString iconFile
            = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".BMP");
    if (QFileInfo::exists(iconFile))
        QFile::remove(iconFile);
    // The same fit as in folderThumbnail, so chosen and automatic icons are of like size and
    // folderIcon can read either.
    scaledBy(picture, fitMatrix(picture.width(), picture.height(), 63, 63, 1, 0))
            .save(iconFile, "BMP");
    const bool large = iconViewShown();
    // Both forms are drawn from the file just saved: the item is shown highlighted now, and the
    // plain one is kept for when the highlight moves on.
    const QPixmap plain = folderIcon(folder.path, false, false, large);
    const QPixmap highlighted = folderIcon(folder.path, false, true, large);
    if (large) {
        if (QListWidgetItem *item = m_iconView->currentItem()) {
            // Another item may hold the highlight; it gets its plain icon back before m_iconPlain
            // is replaced.
            if (m_iconHighlighted && m_iconHighlighted != item)
                m_iconHighlighted->setIcon(QIcon(m_iconPlain));
            item->setIcon(QIcon(highlighted));
            m_iconHighlighted = item;
            m_iconPlain = plain;
        }
    } else if (QTreeWidgetItem *row = m_detailView->currentItem()) {
        if (m_detailHighlighted && m_detailHighlighted != row)
            m_detailHighlighted->setIcon(IconColumn, QIcon(m_detailPlain));
        row->setIcon(IconColumn, QIcon(highlighted));
        m_detailHighlighted = row;
        m_detailPlain = plain;
    }
}
