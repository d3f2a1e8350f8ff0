/*
 * Follows pictures from insertion to saving: a picture comes from a library file or an image, gets
 * a stored copy in the temporary folder, is drawn, written as XML and read back. A test makes its
 * Document current, inserts through the choice set by init or offer, then checks the list's entry,
 * the stored file and the pixels. Use counts tie these together: inserting and acquiring add a
 * use, and releasing the last one removes the entry and its stored copy. The directory on disk is
 * shared by the tests, while the lists belong to one Document.
 */
#include "pictures/imageresource.h"
#include "pictures/metafile/vectorimage.h"
#include "pictures/picturesize.h"
#include "pictures/pixmap.h"
#include "pictures/readers/bmpreader.h"
#include "pictures/readers/pngreader.h"
#include "pictures/vectorpicture.h"
#include "testlibrary.h"

#include "document/itemlist.h"
#include "document/paths.h"

#include "../document/fills/xmlfixture.h"
#include "document/xml/xmlparser.h"
#include "pictures/metafile/metafilewriter.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives no bytes, just like an empty one. Comparing two results
// therefore proves a copy only if one of them is known to have content.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The open document's part of the picture code: a registry, a picture list and a temporary
// folder of the run below the test's own /var/tmp.
struct Document
{
    // The static CTPixmap functions are given no list, so the lists have to be current before a
    // picture is made. End one Document before making the next, as resourceRoundTrip does with its
    // inner block: the destructor resets the current item list, whichever Document set it.
    Document()
    {
        CTItemList::setCurrent(&items);
        CTImageResourceList::setCurrent(&images);
    }
    // A destructor's body runs before its members go, so both lists still exist here and the
    // pictures are cleared while the item list is still the current one.
    ~Document()
    {
        images.clear();
        CTItemList::setCurrent(nullptr);
    }
    CTItemList items;
    CTImageResourceList images;
};

// The form flag picks the element: false gives Picture, as a fill writes it, and true gives
// ImageResource. A null pixmap is allowed and gives an empty alias.
QStringList written(const CTPixmap *pixmap, bool form)
{
    CTXmlWriter writer;
    CTPixmap::writeReferenceXml(pixmap, &writer, form);
    return writer.lines();
}

} // namespace

class tst_Pixmap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void libraryPictureIsShared();
    void cancelledLibraryChangesNothing();
    void unloadAndAcquire();
    void resourceRoundTrip();
    void referencesByAlias();
    void aliasCannotLeaveTheTemporaryFolder_data();
    void aliasCannotLeaveTheTemporaryFolder();
    void pictureTooLargeIsNotInserted();
    void picturesAreReadByTheProgramsReaders_data();
    void picturesAreReadByTheProgramsReaders();
    void vectorPictureSizes_data();
    void vectorPictureSizes();
    void vectorPictureDropsAndRestoresData();
    void undecodableVectorPictureIsEmpty();
    void clipboardImageIsStoredAsBmp();
    void newAliasLeavesOtherFilesAlone();
    void resourceDecidesKindByContent();
    void arbitraryBytesSurviveSaveAndRead();
    void removedStoredCopyIsStillSaved_data();
    void removedStoredCopyIsStillSaved();

private:
    // Writes the bytes as a library file and makes the library offer it.
    QString offer(const QString &name, const QByteArray &bytes);
    // Writes the picture as a "Resource" element and reads it back into a new entry of doc.
    CTPixmap *writeAndRead(CTPixmap *picture, CTImageResourceList &list);

    // Holds the library files and, below var, the program's temporary folder. QTemporaryDir
    // deletes it with its content when the test object goes.
    QTemporaryDir m_dir;
    QString m_library; // a 3 x 2 PNG outside the temporary folder
};

void tst_Pixmap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before temporaryFolder() is asked for, so that the folder made next lies inside the
    // test's own directory.
    Paths::setVarTmp(m_dir.filePath(QStringLiteral("var")));
    QVERIFY(QDir().mkpath(CTPixmap::temporaryFolder()));
    m_library = m_dir.filePath(QStringLiteral("library.png"));
    QImage image(3, 2, QImage::Format_RGB32);
    // One solid colour in a lossless format, so that a pixel read back can be compared exactly.
    image.fill(Qt::red);
    QVERIFY(image.save(m_library, "PNG"));
}

void tst_Pixmap::init()
{
    // QtTest calls this before each test function and each data row, which undoes the choice that
    // offer() or the cancelled test left behind.
    setTestLibraryChoice([this] { return m_library; });
}

void tst_Pixmap::cleanupTestCase()
{
    // The installed function holds a pointer to this object, so it is taken away before the object
    // goes.
    setTestLibraryChoice({});
    Paths::reset();
}

void tst_Pixmap::libraryPictureIsShared()
{
    Document doc;
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    QVERIFY(picture);
    // The alias is built from the identifier, so picture 1 is Timage1_PNG, and it doubles as the
    // name of the stored file.
    const QString alias = QStringLiteral("Timage%1_PNG").arg(picture->id());
    QCOMPARE(picture->aliasName(), alias);
    QCOMPARE(picture->path(), CTPixmap::temporaryFolder() + u'/' + alias);
    QCOMPARE(fileBytes(picture->path()), fileBytes(m_library));
    QCOMPARE(picture->displayPixmap()->size(), QSize(3, 2));

    // Choosing the same file again gives the same picture: its count goes from 1 to 2 and no
    // second entry appears.
    QCOMPARE(CTPixmap::insertFromLibrary(), picture);
    QCOMPARE(doc.images.entries().size(), size_t(1));
    QCOMPARE(doc.images.entries()[0]->useCount, 2u);

    picture->release();
    QCOMPARE(doc.images.entries()[0]->useCount, 1u);
    // Copied now because the next release takes the count from 1 to 0 and removes the entry; the
    // picture must not be touched after that.
    const QString stored = picture->path();
    picture->release();
    QVERIFY(doc.images.entries().empty());
    QVERIFY(!QFile::exists(stored));
    QVERIFY(QFile::exists(m_library));
}

void tst_Pixmap::cancelledLibraryChangesNothing()
{
    Document doc;
    // An empty path means that nothing was chosen. Insertion then returns null and must leave no
    // entry behind.
    setTestLibraryChoice([] { return QString(); });
    QCOMPARE(CTPixmap::insertFromLibrary(), nullptr);
    QVERIFY(doc.images.entries().empty());
}

void tst_Pixmap::unloadAndAcquire()
{
    Document doc;
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    // The result is the picture already held, so it is dropped; the call is made for the second
    // use it counts.
    CTPixmap::insertFromLibrary();
    const CTImageResource *entry = doc.images.entries()[0].get();
    picture->unload(); // two uses: nothing happens
    QCOMPARE(entry->useCount, 2u);
    QVERIFY(picture->displayPixmap());
    picture->release();
    picture->unload();
    // The last use stays counted, so that its holder's release still removes the picture.
    QCOMPARE(entry->useCount, 1u);
    QCOMPARE(picture->displayPixmap(), nullptr);
    // Asking for a scaled picture loads the dropped data again. A raster picture keeps its own 3 x
    // 2 pixels although 10 x 10 was asked for, unlike the vector pictures below.
    QCOMPARE(picture->scaledPixmap(10, 10, true)->size(), QSize(3, 2));
    picture->unload();
    // Acquiring does two things: it counts a use, 1 to 2, and brings the dropped data back. Hence
    // the two releases that follow.
    picture->acquire();
    QCOMPARE(entry->useCount, 2u);
    QVERIFY(picture->displayPixmap());
    picture->release();
    picture->release();
    QVERIFY(doc.images.entries().empty());
}

void tst_Pixmap::resourceRoundTrip()
{
    // Declared outside the block, because the written lines must outlive the first document and be
    // all that the second one starts from.
    CTXmlWriter writer;
    QByteArray original;
    unsigned int id = 0;
    QString alias;
    {
        Document doc;
        const CTPixmap spare; // so that the picture's identifier is not 1
        CTPixmap *picture = CTPixmap::insertFromLibrary();
        id = picture->id();
        alias = picture->aliasName();
        original = fileBytes(picture->path());
        picture->writeXml(writer, true);
        picture->release(); // the stored copy goes: reading must bring it back
    }
    Document doc;
    CTOpen reader;
    QVERIFY2(openWritten(reader, writer), qPrintable(reader.parser()->errors().join(u'\n')));
    // Owned here until the read succeeds, so that a failing check, which returns from the test,
    // still deletes it. Mind the two releases: picture.release() gives up the smart pointer's
    // ownership, while picture->release() gives back a use.
    auto picture = std::make_unique<CTPixmap>();
    QVERIFY(picture->readXml(&reader, true));
    CTPixmap *read = picture.release(); // listed: the list owns it now
    QCOMPARE(CTOpen::name(reader.current()), QStringLiteral("Resource"));
    QCOMPARE(read->id(), id);
    QCOMPARE(read->aliasName(), alias);
    // A picture that was read is listed without a use; its holders add theirs when they look it up
    // with findResource. Its source is now its own stored copy, not the library file.
    QCOMPARE(doc.images.entries()[0]->useCount, 0u);
    QCOMPARE(doc.images.entries()[0]->sourcePath, read->path());
    QCOMPARE(fileBytes(read->path()), original);
    // The last pixel of the 3 x 2 picture, so a decode that stopped early would show here.
    QCOMPARE(read->displayPixmap()->pixel(2, 1), qRgb(255, 0, 0));

    // Written again, it is the same element.
    CTXmlWriter again;
    read->writeXml(again, true);
    QCOMPARE(again.lines(), writer.lines());
}

void tst_Pixmap::referencesByAlias()
{
    Document doc;
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    const QString alias = picture->aliasName();
    QCOMPARE(written(picture, false),
             QStringList(QStringLiteral("<Picture ImageAliasName=\"%1\" />").arg(alias)));
    QCOMPARE(written(picture, true),
             QStringList(QStringLiteral("<ImageResource ImageAliasName=\"%1\" />").arg(alias)));
    // A picture fill whose picture is missing still writes its element.
    QCOMPARE(written(nullptr, false),
             QStringList(QStringLiteral("<Picture ImageAliasName=\"\" />")));

    CTXmlWriter writer;
    CTPixmap::writeReferenceXml(picture, &writer, true);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    QCOMPARE(CTPixmap::findResource(&reader), picture);
    // Finding a picture also counts a use: one from the insertion and one from findResource make
    // 2.
    QCOMPARE(doc.images.entries()[0]->useCount, 2u);

    // Neither an empty alias nor one that is not listed finds a picture, and the failed searches
    // must leave the count at 2.
    for (const QString &missing : {QString(), QStringLiteral("Timage999_PNG")}) {
        CTOpen other;
        putElement(other,
                   {QStringLiteral("Picture"), {{QStringLiteral("ImageAliasName"), missing}}, {}});
        QCOMPARE(CTPixmap::findResource(&other), nullptr);
    }
    QCOMPARE(doc.images.entries()[0]->useCount, 2u);
}

void tst_Pixmap::aliasCannotLeaveTheTemporaryFolder_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<bool>("read"); // listed under a name of the program's own
    QTest::newRow("parent path") << QStringLiteral("../evil") << true;
    QTest::newRow("absolute") << m_dir.filePath(QStringLiteral("evil")) << true;
    QTest::newRow("dot dot") << QStringLiteral("..") << true;
    QTest::newRow("dot") << QStringLiteral(".") << true;
    // Common Linux file systems allow 255 bytes in a file name, so a file of this name could not
    // be created there.
    QTest::newRow("longer than a file name") << QString(256, QLatin1Char('e')) << true;
    QTest::newRow("empty") << QString() << false; // what a holder without picture names
    // A marker, not an alias: the real one contains an identifier that is known only after the
    // insertion, so the test puts it in.
    QTest::newRow("listed already") << QStringLiteral("listed") << false;
}

void tst_Pixmap::aliasCannotLeaveTheTemporaryFolder()
{
    QFETCH(QString, alias);
    QFETCH(bool, read);
    Document doc;
    CTPixmap *inserted = CTPixmap::insertFromLibrary();
    const QString listedPath = inserted->path();
    if (alias == QLatin1String("listed"))
        alias = inserted->aliasName();
    const QByteArray listed = fileBytes(listedPath);
    CTXmlWriter written;
    inserted->writeXml(written, true);

    // The picture's element as written, naming it by the alias.
    const QString file = m_dir.filePath(QStringLiteral("resource.xml"));
    QVERIFY(written.writeFile(file));
    QByteArray bytes = fileBytes(file);
    // The saved text is edited because the writer itself would write the picture's real alias.
    // Escaping keeps quotes and ampersands in a path from breaking the attribute.
    bytes.replace("ImageAliasName=\"" + inserted->aliasName().toLatin1() + '"',
                  "ImageAliasName=\"" + alias.toHtmlEscaped().toLatin1() + '"');
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    }
    CTOpen reader;
    QVERIFY(reader.open(file, PARVANE_SHIPPED_DTD));
    auto picture = std::make_unique<CTPixmap>();
    QCOMPARE(picture->readXml(&reader, true), read);
    // The places the aliases aim at: the absolute path names the first, and a parent path lands in
    // the first or the second, depending on how deep the temporary folder lies below var.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("evil"))));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("var/evil"))));
    QCOMPARE(fileBytes(listedPath), listed);
    // A refused element leaves just the inserted picture listed. The one that failed to read still
    // belongs to the unique_ptr and goes with it.
    if (!read) {
        QCOMPARE(doc.images.entries().size(), size_t(1));
        return;
    }
    CTPixmap *kept = picture.release();
    QCOMPARE(doc.images.entries().size(), size_t(2));
    // The alias from the element is not used as a file name: the picture gets one of the program's
    // own pattern, directly in the temporary folder, with the same bytes as the picture it was
    // copied from.
    QVERIFY(kept->aliasName().startsWith(QLatin1String("Timage")));
    QCOMPARE(QFileInfo(kept->path()).absolutePath(),
             QFileInfo(CTPixmap::temporaryFolder()).absoluteFilePath());
    QCOMPARE(kept->storedBytes(), listed);
    QVERIFY(kept->isDecoded());
    // A holder naming the alias read finds the picture.
    CTOpen holder;
    putElement(holder,
               {QStringLiteral("ImageResource"), {{QStringLiteral("ImageAliasName"), alias}}, {}});
    QCOMPARE(CTPixmap::findResource(&holder), kept);
}

// A valid picture beyond what the program decodes is not listed to show nothing: the caller
// learns it is too large.
void tst_Pixmap::pictureTooLargeIsNotInserted()
{
    // At 20000 x 20000 the picture has 400 million pixels, about 1.6 GB at four bytes a pixel. The
    // caller gets null and the reason, and the list stays empty.
    Document doc;
    QString why;
    QCOMPARE(CTPixmap::createFromFile(QStringLiteral(HUGE_PNG), true, &why), nullptr);
    QCOMPARE(why,
             PictureSize::tooLargeMessage(QSize(20000, 20000))
                     + QStringLiteral(" Nothing was inserted."));
    QVERIFY(doc.images.entries().empty());
}

void tst_Pixmap::picturesAreReadByTheProgramsReaders_data()
{
    QTest::addColumn<QString>("name");
    // 16-bit colour with a transparent colour key, and a damaged file whose run lengths pass
    // its end: the toolkit's readers show them otherwise.
    QTest::newRow("PNG") << QStringLiteral("rgb16-trns.png");
    QTest::newRow("BMP") << QStringLiteral("pal8-rle-overrun.bmp");
}

// Without the program's start-up, as a tool or a fuzz target reads them.
void tst_Pixmap::picturesAreReadByTheProgramsReaders()
{
    QFETCH(QString, name);
    const QByteArray bytes = fileBytes(QStringLiteral(PICTURE_DATA "/") + name);
    QVERIFY(!bytes.isEmpty());
    // The expected image comes straight from the program's reader, so the comparison shows which
    // reader the inserted picture went through.
    const QImage own = name.endsWith(QLatin1String(".png")) ? PngReader::read(bytes)
                                                            : BmpReader::read(bytes);
    QVERIFY(!own.isNull());
    Document doc;
    offer(name, bytes);
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    QVERIFY(picture && picture->isDecoded());
    // Both sides are converted to 16 bits a channel, so a difference in the low bits of the 16-bit
    // picture is not rounded away.
    QCOMPARE(picture->displayPixmap()->convertToFormat(QImage::Format_RGBA64),
             own.convertToFormat(QImage::Format_RGBA64));
    picture->release();
}

// Ends the run with qFatal if the file cannot be written, since QVERIFY returns without a value
// and does not fit a function that returns one.
QString tst_Pixmap::offer(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the library file");
    // The path is captured by value because the function is called long after this one has
    // returned.
    setTestLibraryChoice([path] { return path; });
    return path;
}

void tst_Pixmap::vectorPictureSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QSize>("expected");
    // The picture measures 72 x 144. Fitting takes the smaller ratio: 36 x 200 allows 0.5 and
    // 1.39, giving 36 x 72, and 500 x 288 allows 6.9 and 2, giving 144 x 288. Without keepAspect
    // the size asked for is used as it is, and zero sides mean the natural size.
    QTest::newRow("natural size") << 0 << 0 << true << QSize(72, 144);
    QTest::newRow("fitted, narrow") << 36 << 200 << true << QSize(36, 72);
    QTest::newRow("fitted, low") << 500 << 288 << true << QSize(144, 288);
    QTest::newRow("stretched") << 36 << 200 << false << QSize(36, 200);
    QTest::newRow("no size, stretched") << 0 << 0 << false << QSize(72, 144);
}

void tst_Pixmap::vectorPictureSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, keepAspect);
    QFETCH(QSize, expected);
    Document doc;
    // 1440 units per inch, 1440 x 2880 units: one inch by two, filled black.
    offer(QStringLiteral("tall.wmf"),
          MetafileWriter({0, 0, 1440, 2880, 1440}, 1)
                  .brush(0, 0, 0, 0)
                  .select(0)
                  .rectangle(0, 0, 1440, 2880)
                  .eof()
                  .bytes());
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    QVERIFY(picture);
    QVERIFY(picture->isVector());
    QCOMPARE(picture->aliasName(), QStringLiteral("Timage%1_wmf").arg(picture->id()));
    QCOMPARE(picture->displayPixmap()->size(), QSize(72, 144));
    const QImage *scaled = picture->scaledPixmap(width, height, keepAspect);
    QCOMPARE(scaled->size(), expected);
    QCOMPARE(scaled->pixel(expected.width() / 2, expected.height() / 2), qRgb(0, 0, 0));
    // The same pointer, not just an equal image: what was scaled last is what the picture now
    // displays.
    QCOMPARE(picture->displayPixmap(), scaled);
    picture->release();
}

void tst_Pixmap::vectorPictureDropsAndRestoresData()
{
    Document doc;
    offer(QStringLiteral("square.wmf"), MetafileWriter().eof().bytes());
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    QVERIFY(picture->vectorImage());
    // With a single use left the data really goes, both the metafile and the image drawn from it;
    // acquire below has to restore both.
    picture->unload();
    QCOMPARE(picture->vectorImage(), nullptr);
    QCOMPARE(picture->displayPixmap(), nullptr);
    picture->acquire();
    QVERIFY(picture->vectorImage());
    QCOMPARE(picture->scaledPixmap(0, 0, true)->size(), QSize(72, 72));
    picture->release();
    picture->release();
    QVERIFY(doc.images.entries().empty());
}

void tst_Pixmap::undecodableVectorPictureIsEmpty()
{
    Document doc;
    // Below 72 units per inch there is no natural size.
    offer(QStringLiteral("coarse.wmf"), MetafileWriter({0, 0, 100, 100, 10}).eof().bytes());
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    // The picture is still inserted and known as a vector one. What comes back is a pointer to a
    // null image, not a null pointer, and naming a size of 50 x 50 does not help either.
    QVERIFY(picture->isVector());
    QVERIFY(picture->scaledPixmap(0, 0, true)->isNull());
    QVERIFY(picture->scaledPixmap(50, 50, false)->isNull());
    QVERIFY(vectorImageRect(picture->vectorImage(), 72).isNull());
    picture->release();
}

void tst_Pixmap::clipboardImageIsStoredAsBmp()
{
    Document doc;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    CTPixmap *picture = CTPixmap::createFromImage(image);
    QVERIFY(picture);
    QCOMPARE(picture->aliasName(), QStringLiteral("Timage%1_BMP").arg(picture->id()));
    // BM is the signature that opens a BMP file, so this checks the stored content and not just
    // the alias.
    QVERIFY(fileBytes(picture->path()).startsWith("BM"));
    QCOMPARE(doc.images.entries()[0]->useCount, 1u);
    // An image without a file behind it has its stored copy as source.
    QCOMPARE(doc.images.entries()[0]->sourcePath, picture->path());
    picture->release();
}

void tst_Pixmap::newAliasLeavesOtherFilesAlone()
{
    Document doc;
    const CTPixmap before; // the new picture will come next
    // Identifiers are handed out in sequence, so the next picture would want exactly this name.
    // The file is put there first to make it clash.
    const QString taken
            = CTPixmap::temporaryFolder() + QStringLiteral("/Timage%1_PNG").arg(before.id() + 1);
    {
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("someone else's");
    }
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    QVERIFY(picture->path() != taken);
    QCOMPARE(fileBytes(taken), QByteArray("someone else's"));
    QCOMPARE(fileBytes(picture->path()), fileBytes(m_library));
    // Alias and file name have to change together, or a saved reference would name another file.
    QCOMPARE(picture->aliasName(), QFileInfo(picture->path()).fileName());
    picture->release();
    QCOMPARE(fileBytes(taken), QByteArray("someone else's"));
    // The folder is shared by the tests, so the planted file must not stay and clash with a later
    // picture's name.
    QFile::remove(taken);
}

// The picture must have exactly one use. The release then removes its entry, and reading may list
// the same alias again, which is refused while it is still listed. The caller's pointer is dead
// afterwards; the returned picture belongs to the list and has no use counted.
CTPixmap *tst_Pixmap::writeAndRead(CTPixmap *picture, CTImageResourceList &list)
{
    CTXmlWriter writer;
    picture->writeXml(writer, true);
    picture->release(); // the stored copy goes: reading must bring it back
    CTOpen reader;
    if (!openWritten(reader, writer))
        return nullptr;
    auto read = std::make_unique<CTPixmap>();
    if (!read->readXml(&reader, true))
        return nullptr;
    // Ownership passes on only if the list has an entry; otherwise the unique_ptr deletes the
    // picture on return.
    return list.entries().empty() ? nullptr : read.release();
}

void tst_Pixmap::resourceDecidesKindByContent()
{
    Document doc;
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    CTPixmap *picture = CTPixmap::createFromImage(image);
    const QString alias = picture->aliasName();
    QVERIFY(alias.endsWith(QLatin1String("_BMP")));
    // The stored copy is a metafile, whatever its alias says.
    {
        // The block closes the file, so the new bytes are on disk before load() reads them.
        QFile file(picture->path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(MetafileWriter().eof().bytes());
    }
    picture->load(picture->path(), true); // the picture holds the bytes it writes
    CTPixmap *read = writeAndRead(picture, doc.images);
    QVERIFY(read);
    QCOMPARE(read->aliasName(), alias);
    QVERIFY(read->isVector());
    QCOMPARE(read->displayPixmap()->size(), QSize(72, 72));
}

void tst_Pixmap::arbitraryBytesSurviveSaveAndRead()
{
    Document doc;
    // 1 MiB from a generator with a fixed seed: all byte values can occur, zero and control
    // characters included, and a failure can be repeated.
    QByteArray noise(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(17);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    offer(QStringLiteral("noise.bin"), noise);
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    // A file that is no picture is still inserted; it just decodes to a null image. Its bytes have
    // to survive saving all the same.
    QVERIFY(picture->displayPixmap()->isNull());
    CTPixmap *read = writeAndRead(picture, doc.images);
    QVERIFY(read);
    QCOMPARE(fileBytes(read->path()), noise);
}

void tst_Pixmap::removedStoredCopyIsStillSaved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // Data functions run after initTestCase, so the library file already exists here.
    QTest::newRow("raster") << QStringLiteral("library.png") << fileBytes(m_library) << QSize(3, 2);
    QTest::newRow("vector") << QStringLiteral("square.wmf") << MetafileWriter().eof().bytes()
                            << QSize(72, 72);
}

// A cleaner of old temporary files may remove a stored copy while its picture is shown: the
// picture is still drawn, so it must still be saved.
void tst_Pixmap::removedStoredCopyIsStillSaved()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    Document doc;
    // The suffix keeps the raster row from writing over library.png, which the other tests use.
    offer(name + QStringLiteral(".copy"), bytes);
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    QVERIFY(picture);
    // Written while the stored copy still exists, as the reference for the text written after its
    // removal.
    CTXmlWriter whole;
    picture->writeXml(whole, true);
    QVERIFY(QFile::remove(picture->path()));

    CTXmlWriter writer;
    picture->writeXml(writer, true);
    QCOMPARE(writer.lines(), whole.lines());
    // Its data dropped by an undo record and taken back, it is drawn as before.
    picture->unload();
    picture->acquire();
    QCOMPARE(picture->scaledPixmap(0, 0, true)->size(), size);
    // Gives back the use added by acquire, so that the release inside writeAndRead is the last one
    // and frees the alias for reading.
    picture->release();
    CTPixmap *read = writeAndRead(picture, doc.images);
    QVERIFY(read);
    QCOMPARE(fileBytes(read->path()), bytes);
    QCOMPARE(read->displayPixmap()->size(), size);
}

QTEST_MAIN(tst_Pixmap)
#include "tst_pixmap.moc"
