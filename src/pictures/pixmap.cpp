#include "pictures/pixmap.h"

#include "document/fills/fillxml.h"
#include "document/paths.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "pictures/imageresource.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

namespace {

CTPixmap::LibraryChooser libraryChooser;

// An alias read from a file becomes a file name in the temporary folder: it must not lead out.
bool isSafeAlias(const QString &alias)
{
    return !alias.isEmpty() && alias != QLatin1String(".") && alias != QLatin1String("..")
            && !alias.contains(QLatin1Char('/')) && !alias.contains(QChar(0));
}

QString storedCopyPath(const QString &alias)
{
    return CTPixmap::temporaryFolder() + QLatin1Char('/') + alias;
}

CTImageResource *entryOf(const CTPixmap *pixmap)
{
    CTImageResourceList *list = CTImageResourceList::current();
    const QString alias = pixmap->aliasName();
    return list && !alias.isNull() ? list->findAlias(alias) : nullptr;
}

} // namespace

CTPixmap::CTPixmap() : m_display(std::make_unique<QImage>()) { setKind(KindPictureResource); }

CTPixmap::~CTPixmap() = default;

QString CTPixmap::temporaryFolder() { return Paths::runFolder(QCoreApplication::applicationPid()); }

void CTPixmap::load(const QString &path, bool raster)
{
    m_isVector = !raster;
    m_path = path;
    loadDisplay();
}

void CTPixmap::loadDisplay()
{
    m_display = std::make_unique<QImage>();
    if (!m_isVector)
        m_display->load(m_path);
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
    if (!isSafeAlias(alias) || list->findAlias(alias))
        return false;
    setId(NumberText::toUInt(values.text(0)));
    const QString path = storedCopyPath(alias);

    // The first text line is the rest of the start tag's line; the others keep their line feeds.
    QString encoded;
    const CTParserTreeItemList *children = reader->children();
    for (size_t k = 0; children && k < children->size(); ++k) {
        const CTParserTreeItem *item = (*children)[k].get();
        if (CTOpen::isElement(item))
            continue;
        const QStringList lines = CTOpen::text(item);
        for (qsizetype i = 1; i < lines.size(); ++i)
            encoded += lines[i];
        break;
    }
    reader->up();
    QTextStream stream(&encoded, QIODevice::ReadOnly);
    CTOpen::uudecodeToFile(&stream, path);

    load(path, true);
    auto entry = std::make_unique<CTImageResource>();
    entry->pixmap = this;
    entry->sourcePath = path;
    entry->alias = alias;
    list->append(std::move(entry));
    return true;
}

void CTPixmap::writeXml(CTXmlWriter &writer, bool)
{
    writer.writeStartTag(writer.addElement(FillXml::element(
            "Resource", {{"ID", NumberText::fromUInt(id())}, {"ImageAliasName", aliasName()}})));
    QStringList lines;
    if (CTXmlWriter::uuencodeFile(m_path, lines)) {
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
    const QString alias = values.text(0);
    CTImageResource *entry = alias.isEmpty() ? nullptr : list->findAlias(alias);
    if (!entry)
        return nullptr;
    ++entry->useCount;
    return entry->pixmap;
}

void CTPixmap::setLibraryChooser(LibraryChooser chooser) { libraryChooser = std::move(chooser); }

CTPixmap *CTPixmap::insertFromLibrary()
{
    const QString chosen = libraryChooser ? libraryChooser() : QString();
    return chosen.isEmpty() ? nullptr : createFromFile(chosen);
}

CTPixmap *CTPixmap::createFromFile(const QString &fileName)
{
    CTImageResourceList *images = CTImageResourceList::current();
    if (!images || fileName.isEmpty())
        return nullptr;
    if (CTImageResource *hit = images->findSource(fileName)) {
        hit->pixmap->acquire();
        return hit->pixmap;
    }
    auto pixmap = std::make_unique<CTPixmap>();
    const QString format = QString::fromLatin1(QImageReader::imageFormat(fileName).toUpper());
    const QString alias = QStringLiteral("Timage%1_%2").arg(pixmap->id()).arg(format);
    const QString stored = storedCopyPath(alias);
    // A copy left by an earlier picture of that name would make the copy fail.
    QFile::remove(stored);
    QFile::copy(fileName, stored);
    return list(std::move(pixmap), stored, fileName, alias);
}

CTPixmap *CTPixmap::createFromImage(const QImage &image)
{
    if (!CTImageResourceList::current() || image.isNull())
        return nullptr;
    auto pixmap = std::make_unique<CTPixmap>();
    const QString alias = QStringLiteral("Timage%1_PNG").arg(pixmap->id());
    const QString stored = storedCopyPath(alias);
    if (!image.save(stored, "PNG"))
        return nullptr;
    return list(std::move(pixmap), stored, stored, alias);
}

CTPixmap *CTPixmap::list(std::unique_ptr<CTPixmap> pixmap, const QString &stored,
                         const QString &source, const QString &alias)
{
    pixmap->load(stored, true);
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
    if (entry && entry->useCount == 1)
        m_display.reset();
}

void CTPixmap::acquire()
{
    if (CTImageResource *entry = entryOf(this))
        ++entry->useCount;
    if (!m_display)
        loadDisplay();
}

const QImage *CTPixmap::scaledPixmap(int, int, bool)
{
    if (!m_display)
        loadDisplay();
    return m_display.get();
}

unsigned int CTPixmap::useCount() const
{
    const CTImageResource *entry = entryOf(this);
    return entry ? entry->useCount : 0;
}
