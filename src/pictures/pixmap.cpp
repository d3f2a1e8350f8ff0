#include "pictures/pixmap.h"

#include "document/file/wholefile.h"
#include "document/fills/fillxml.h"
#include "document/paths.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "pictures/imageresource.h"
#include "pictures/metafile/vectorimage.h"
#include "pictures/picturelibraryhost.h"
#include "pictures/picturesize.h"
#include "pictures/readers/picturereaders.h"
#include "pictures/vectorpicture.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int PictureResolution = 72;
// rw-r--r--, as the stored copies are written
constexpr QFileDevice::Permissions storedPermissions = QFileDevice::ReadOwner
        | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr qsizetype longestFileName = 255; // bytes, as the file systems in use allow

// An alias read from a file becomes a file name in the temporary folder: it must not lead out,
// and the system must take it.
bool isSafeAlias(const QString &alias)
{
    return !alias.isEmpty() && alias != QLatin1String(".") && alias != QLatin1String("..")
            && !alias.contains(QLatin1Char('/')) && !alias.contains(QChar(0))
            && QFile::encodeName(alias).size() <= longestFileName;
}

// The format part of an alias ("PNG" of "Timage12_PNG"), for a name of the program's own making;
// "BMP" when the alias has none that a file name may hold.
QString formatOfAlias(const QString &alias)
{
    const qsizetype underscore = alias.lastIndexOf(QLatin1Char('_'));
    const QString format = underscore < 0 ? QString() : alias.mid(underscore + 1);
    return isSafeAlias(format) ? format : QStringLiteral("BMP");
}

QString storedCopyPath(const QString &alias)
{
    return CTPixmap::temporaryFolder() + QLatin1Char('/') + alias;
}

// The uuencoded text of the current "Resource" element. The first text line is the rest of the
// start tag's line; the others keep their line feeds in a file, and lose them on the clipboard.
QString encodedText(CTOpen *reader)
{
    QString encoded;
    const CTParserTreeItemList *children = reader->children();
    for (size_t k = 0; children && k < children->size(); ++k) {
        const CTParserTreeItem *item = (*children)[k].get();
        if (CTOpen::isElement(item))
            continue;
        const QStringList lines = CTOpen::text(item);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            encoded += lines[i];
            if (!lines[i].endsWith(QLatin1Char('\n')))
                encoded += QLatin1Char('\n');
        }
        break;
    }
    return encoded;
}

QByteArray decoded(QString encoded)
{
    QTextStream stream(&encoded, QIODevice::ReadOnly);
    return CTOpen::uudecode(&stream);
}

bool hasTransparentPixels(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        if (std::any_of(line, line + argb.width(), [](QRgb p) { return qAlpha(p) != 255; }))
            return true;
    }
    return false;
}

// A cleaner of old temporary files may have removed the folder while the program runs.
bool makeTemporaryFolder() { return QDir().mkpath(CTPixmap::temporaryFolder()); }

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CTImageResource *entryOf(const CTPixmap *pixmap)
{
    CTImageResourceList *list = CTImageResourceList::current();
    const QString alias = pixmap->aliasName();
    return list && !alias.isNull() ? list->findAlias(alias) : nullptr;
}

} // namespace

CTPixmap::CTPixmap() : m_display(std::make_unique<QImage>())
{
    setKind(KindPictureResource);
    // Every picture is decoded by the program's own readers and within the program's limit,
    // whoever makes it: one way of decoding, with or without the program's start-up.
    PictureSize::raiseDecodingLimit();
    PictureReaders::install();
}

CTPixmap::~CTPixmap() = default;

QString CTPixmap::temporaryFolder() { return Paths::runFolder(QCoreApplication::applicationPid()); }

void CTPixmap::load(const QString &path, bool raster)
{
    m_isVector = !raster;
    m_path = path;
    m_bytes.reset();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            m_bytes = bytes;
            m_permissions = file.permissions();
        }
    }
    loadDisplay();
}

bool CTPixmap::keep(const QString &path, const QByteArray &bytes)
{
    m_path = path;
    m_bytes = bytes;
    m_permissions = storedPermissions;
    makeTemporaryFolder();
    const bool stored = WholeFile::write(path, bytes);
    // The file decides the kind, whatever format a name gives.
    m_isVector = stored && isPlaceableMetafile(path);
    loadDisplay();
    return stored;
}

QByteArray CTPixmap::storedBytes() const { return m_bytes ? *m_bytes : fileContents(m_path); }

void CTPixmap::restoreStoredCopy() const
{
    if (!m_bytes || QFileInfo::exists(m_path))
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Whole or not at all: a copy cut short would exist, never be written again, and be read.
    WholeFile::write(m_path, *m_bytes);
}

void CTPixmap::loadDisplay()
{
    m_display = std::make_unique<QImage>();
    m_vectorImage.reset();
    if (!m_isVector) {
        if (m_bytes)
            m_display->loadFromData(*m_bytes);
        else
            m_display->load(m_path);
        return;
    }
    // The metafile decoder reads a file: the stored copy comes back if something removed it.
    restoreStoredCopy();
    m_vectorImage = std::make_unique<CTMetafileAction>();
    loadVectorImage(m_vectorImage.get(), m_display.get(), m_path, Qt::white, PictureResolution);
}

QString CTPixmap::aliasName() const
{
    CTImageResourceList *list = CTImageResourceList::current();
    const QString fileName = QFileInfo(m_path).fileName();
    const CTImageResource *entry = list && !m_path.isEmpty() ? list->findAlias(fileName) : nullptr;
    return entry ? entry->alias : QString();
}

bool CTPixmap::readXml(CTOpen *reader, bool)
{
    CTImageResourceList *list = CTImageResourceList::current();
    if (!reader || !list)
        return false;
    const FillXml::Values values(reader->openElement());
    const QString alias = values.text(1);
    // An empty alias is what a holder without a picture names.
    if (alias.isEmpty() || list->findAlias(alias) || !list->renamedAlias(alias).isNull())
        return false;
    setId(NumberText::toUInt(values.text(0)));
    const QByteArray bytes = decoded(encodedText(reader));
    reader->up();

    // A name that could lead out of the temporary folder (another tool's, or edited by hand)
    // is kept under one of the program's own making; the holders read later are led to it.
    const QString stored = isSafeAlias(alias) ? alias : freeAlias(formatOfAlias(alias));
    if (stored != alias)
        list->setReadAlias(alias, stored);
    keep(storedCopyPath(stored), bytes);
    auto entry = std::make_unique<CTImageResource>();
    entry->pixmap = this;
    entry->sourcePath = m_path;
    entry->alias = stored;
    list->append(std::move(entry));
    return true;
}

void CTPixmap::writeXml(CTXmlWriter &writer, bool)
{
    writer.writeStartTag(writer.addElement(FillXml::element(
            "Resource", {{"ID", NumberText::fromUInt(id())}, {"ImageAliasName", aliasName()}})));
    QStringList lines;
    // The bytes read when the picture was made, not the stored copy: a cleaner of old temporary
    // files may have removed that while the picture is still shown.
    if (m_bytes)
        CTXmlWriter::uuencode(*m_bytes, m_permissions, QFileInfo(m_path).fileName(), lines);
    if (m_bytes || CTXmlWriter::uuencodeFile(m_path, lines)) {
        auto text = std::make_unique<CTXmlElement>();
        for (const QString &line : std::as_const(lines))
            text->addText(CTXmlWriter::escape(line));
        writer.writeStartTag(writer.addElement(std::move(text)));
        writer.up();
    }
    writer.writeEndTag();
}

void CTPixmap::writeReferenceXml(const CTPixmap *pixmap, CTXmlWriter *writer, bool form)
{
    if (!writer)
        return;
    const QString alias = pixmap ? pixmap->aliasName() : QString();
    FillXml::writeEmpty(
            writer,
            FillXml::element(form ? "ImageResource" : "Picture", {{"ImageAliasName", alias}}));
}

CTPixmap *CTPixmap::findResource(CTOpen *reader)
{
    CTImageResourceList *list = CTImageResourceList::current();
    if (!reader || !list)
        return nullptr;
    const FillXml::Values values(reader->openElement());
    const QString alias = list->readAlias(values.text(0));
    CTImageResource *entry = alias.isEmpty() ? nullptr : list->findAlias(alias);
    if (!entry)
        return nullptr;
    ++entry->useCount;
    return entry->pixmap;
}

CTPixmap *CTPixmap::readPasted(CTOpen *reader, bool *created)
{
    *created = false;
    CTImageResourceList *list = CTImageResourceList::current();
    if (!reader || !list)
        return nullptr;
    const FillXml::Values values(reader->openElement());
    const QString alias = values.text(1);
    const QByteArray bytes = decoded(encodedText(reader));
    reader->up();
    if (bytes.isEmpty())
        return nullptr;
    if (CTImageResource *same = alias.isEmpty() ? nullptr : list->findAlias(alias)) {
        if (same->pixmap->storedBytes() == bytes)
            return same->pixmap;
    }

    // Another document's picture, or another picture under the same alias: a copy of its own.
    auto pixmap = std::make_unique<CTPixmap>();
    const QString newAlias = pixmap->freeAlias(formatOfAlias(alias));
    if (!pixmap->keep(storedCopyPath(newAlias), bytes))
        return nullptr;
    auto entry = std::make_unique<CTImageResource>();
    entry->pixmap = pixmap.release();
    entry->sourcePath = entry->pixmap->path();
    entry->alias = newAlias;
    *created = true;
    return list->append(std::move(entry))->pixmap;
}

CTPixmap *CTPixmap::insertFromLibrary()
{
    PictureLibraryHost *host = PictureLibraryHost::current();
    if (!host)
        return nullptr;
    const std::optional<PictureLibraryHost::Choice> chosen = host->choosePicture();
    if (!chosen)
        return nullptr;
    QString why;
    CTPixmap *picture = createFromFile(chosen->path, chosen->raster, &why);
    if (!picture && !why.isEmpty())
        host->tellNotInserted(why);
    return picture;
}

CTPixmap *CTPixmap::createFromFile(const QString &fileName, bool raster, QString *why)
{
    CTImageResourceList *images = CTImageResourceList::current();
    if (!images || fileName.isEmpty())
        return nullptr;
    if (CTImageResource *hit = images->findSource(fileName)) {
        hit->pixmap->acquire();
        return hit->pixmap;
    }
    const auto tell = [why](const QString &text) {
        if (why)
            *why = text;
        return nullptr;
    };
    if (const auto size = raster ? PictureSize::refusedSize(fileName) : std::nullopt)
        return tell(PictureSize::tooLargeMessage(*size) + QStringLiteral(" Nothing was inserted."));
    auto pixmap = std::make_unique<CTPixmap>();
    const QString format = raster
            ? QString::fromLatin1(QImageReader::imageFormat(fileName).toUpper())
            : vectorFormatOf(fileName);
    const QString alias = pixmap->freeAlias(format);
    const QString stored = storedCopyPath(alias);
    // Made again when a cleaner of old temporary files removed it: a picture listed without its
    // stored copy would show nothing and be saved without its data.
    makeTemporaryFolder();
    if (!QFile::copy(fileName, stored)) {
        QFile source(fileName);
        return tell(source.open(QIODevice::ReadOnly)
                            ? QStringLiteral("The picture could not be stored in the folder %1. "
                                             "Nothing was inserted.")
                                      .arg(temporaryFolder())
                            : QStringLiteral("The file %1 could not be read: %2. Nothing was "
                                             "inserted.")
                                      .arg(fileName, source.errorString()));
    }
    return list(std::move(pixmap), stored, fileName, alias, raster);
}

CTPixmap *CTPixmap::createFromImage(const QImage &image)
{
    if (!CTImageResourceList::current() || image.isNull())
        return nullptr;
    // BMP keeps no transparency: a picture with transparent pixels would show their raw colours.
    const char *format = hasTransparentPixels(image) ? "PNG" : "BMP";
    auto pixmap = std::make_unique<CTPixmap>();
    const QString alias = pixmap->freeAlias(QString::fromLatin1(format));
    const QString stored = storedCopyPath(alias);
    makeTemporaryFolder();
    if (!image.save(stored, format))
        return nullptr;
    return list(std::move(pixmap), stored, stored, alias, true);
}

QString CTPixmap::freeAlias(const QString &format)
{
    const CTImageResourceList *images = CTImageResourceList::current();
    for (;;) {
        const QString alias = QStringLiteral("Timage%1_%2").arg(id()).arg(format);
        if (!(images && images->findAlias(alias)) && !QFileInfo::exists(storedCopyPath(alias)))
            return alias;
        setId(id() + 1);
    }
}

CTPixmap *CTPixmap::list(std::unique_ptr<CTPixmap> pixmap, const QString &stored,
                         const QString &source, const QString &alias, bool raster)
{
    pixmap->load(stored, raster);
    auto entry = std::make_unique<CTImageResource>();
    entry->useCount = 1;
    entry->sourcePath = source;
    entry->alias = alias;
    entry->pixmap = pixmap.release();
    return CTImageResourceList::current()->append(std::move(entry))->pixmap;
}

void CTPixmap::release()
{
    CTImageResource *entry = entryOf(this);
    if (!entry)
        return;
    if (entry->useCount > 1) {
        --entry->useCount;
        return;
    }
    // Only the stored copy itself goes: the path was made from the folder and a checked alias.
    if (m_path == storedCopyPath(entry->alias))
        QFile::remove(m_path);
    CTImageResourceList::current()->remove(entry);
    delete this;
}

void CTPixmap::returnUse()
{
    CTImageResource *entry = entryOf(this);
    if (entry && entry->useCount > 0)
        --entry->useCount;
}

void CTPixmap::unload()
{
    CTImageResource *entry = entryOf(this);
    if (entry && entry->useCount == 1) {
        m_display.reset();
        m_vectorImage.reset();
    }
}

void CTPixmap::acquire()
{
    if (CTImageResource *entry = entryOf(this))
        ++entry->useCount;
    if (!m_display || (m_isVector && !m_vectorImage))
        loadDisplay();
}

const QImage *CTPixmap::scaledPixmap(int width, int height, bool keepAspect)
{
    if (!m_display || (m_isVector && !m_vectorImage))
        loadDisplay();
    if (!m_isVector)
        return m_display.get();

    QImage rendered;
    const QRect natural = vectorImageRect(m_vectorImage.get(), PictureResolution);
    if (keepAspect && !natural.isEmpty()) {
        const long double scale = std::min(static_cast<long double>(width) / natural.width(),
                                           static_cast<long double>(height) / natural.height());
        if (scale > 0)
            rendered = QImage(int(scale * natural.width()), int(scale * natural.height()),
                              QImage::Format_RGB32);
    } else if (!keepAspect && width > 0 && height > 0) {
        rendered = QImage(width, height, QImage::Format_RGB32);
    }
    // A null image comes back at the natural size; an undecodable picture stays empty.
    if (!renderVectorImage(m_vectorImage.get(), &rendered, Qt::white, PictureResolution))
        rendered = QImage();
    *m_display = rendered;
    return m_display.get();
}

QSize CTPixmap::naturalVectorSize()
{
    if (!m_isVector)
        return QSize();
    if (!m_display || !m_vectorImage)
        loadDisplay();
    return vectorImageRect(m_vectorImage.get(), PictureResolution).size();
}

bool CTPixmap::playVector(QPainter *painter, QSize size)
{
    if (!m_isVector)
        return false;
    if (!m_display || !m_vectorImage)
        loadDisplay();
    return playVectorImage(m_vectorImage.get(), painter, size, PictureResolution);
}

unsigned int CTPixmap::useCount() const
{
    const CTImageResource *entry = entryOf(this);
    return entry ? entry->useCount : 0;
}
