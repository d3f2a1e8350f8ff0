#include "pictures/imageresource.h"
#include "pictures/pixmap.h"

#include "document/itemlist.h"
#include "document/paths.h"

#include "../document/fills/xmlfixture.h"
#include "document/xml/xmlparser.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The open document's part of the picture code: a registry, a picture list and a temporary
// folder of the run below the test's own /var/tmp.
struct Document
{
    Document()
    {
        CTItemList::setCurrent(&items);
        CTImageResourceList::setCurrent(&images);
    }
    ~Document()
    {
        images.clear();
        CTItemList::setCurrent(nullptr);
    }
    CTItemList items;
    CTImageResourceList images;
};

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

private:
    QTemporaryDir m_dir;
    QString m_library; // a 3 x 2 PNG outside the temporary folder
};

void tst_Pixmap::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Paths::setVarTmp(m_dir.filePath(QStringLiteral("var")));
    QVERIFY(QDir().mkpath(CTPixmap::temporaryFolder()));
    m_library = m_dir.filePath(QStringLiteral("library.png"));
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_library, "PNG"));
}

void tst_Pixmap::init()
{
    CTPixmap::setLibraryChooser([this] { return m_library; });
}

void tst_Pixmap::cleanupTestCase()
{
    CTPixmap::setLibraryChooser({});
    Paths::reset();
}

void tst_Pixmap::libraryPictureIsShared()
{
    Document doc;
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    QVERIFY(picture);
    const QString alias = QStringLiteral("Timage%1_PNG").arg(picture->id());
    QCOMPARE(picture->aliasName(), alias);
    QCOMPARE(picture->path(), CTPixmap::temporaryFolder() + u'/' + alias);
    QCOMPARE(fileBytes(picture->path()), fileBytes(m_library));
    QCOMPARE(picture->displayPixmap()->size(), QSize(3, 2));

    QCOMPARE(CTPixmap::insertFromLibrary(), picture);
    QCOMPARE(doc.images.entries().size(), size_t(1));
    QCOMPARE(doc.images.entries()[0]->useCount, 2u);

    picture->release();
    QCOMPARE(doc.images.entries()[0]->useCount, 1u);
    const QString stored = picture->path();
    picture->release();
    QVERIFY(doc.images.entries().empty());
    QVERIFY(!QFile::exists(stored));
    QVERIFY(QFile::exists(m_library));
}

void tst_Pixmap::cancelledLibraryChangesNothing()
{
    Document doc;
    CTPixmap::setLibraryChooser([] { return QString(); });
    QCOMPARE(CTPixmap::insertFromLibrary(), nullptr);
    QVERIFY(doc.images.entries().empty());
}

void tst_Pixmap::unloadAndAcquire()
{
    Document doc;
    CTPixmap *picture = CTPixmap::insertFromLibrary();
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
    QCOMPARE(picture->scaledPixmap(10, 10, true)->size(), QSize(3, 2));
    picture->unload();
    picture->acquire();
    QCOMPARE(entry->useCount, 2u);
    QVERIFY(picture->displayPixmap());
    picture->release();
    picture->release();
    QVERIFY(doc.images.entries().empty());
}

void tst_Pixmap::resourceRoundTrip()
{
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
    auto picture = std::make_unique<CTPixmap>();
    QVERIFY(picture->readXml(&reader, true));
    CTPixmap *read = picture.release(); // listed: the list owns it now
    QCOMPARE(CTOpen::name(reader.current()), QStringLiteral("Resource"));
    QCOMPARE(read->id(), id);
    QCOMPARE(read->aliasName(), alias);
    QCOMPARE(doc.images.entries()[0]->useCount, 0u);
    QCOMPARE(doc.images.entries()[0]->sourcePath, read->path());
    QCOMPARE(fileBytes(read->path()), original);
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
    QCOMPARE(doc.images.entries()[0]->useCount, 2u);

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
    QTest::newRow("parent path") << QStringLiteral("../evil");
    QTest::newRow("absolute") << m_dir.filePath(QStringLiteral("evil"));
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("empty") << QString();
    QTest::newRow("listed already") << QStringLiteral("Timage1_PNG");
}

void tst_Pixmap::aliasCannotLeaveTheTemporaryFolder()
{
    QFETCH(QString, alias);
    Document doc;
    CTPixmap::insertFromLibrary(); // Timage1_PNG
    const QByteArray listed
            = fileBytes(CTPixmap::temporaryFolder() + QStringLiteral("/Timage1_PNG"));

    CTOpen reader;
    putElement(reader,
               {QStringLiteral("Resource"),
                {{QStringLiteral("ID"), QStringLiteral("7")},
                 {QStringLiteral("ImageAliasName"), alias}},
                {}});
    CTPixmap picture;
    QVERIFY(!picture.readXml(&reader, true));
    QCOMPARE(doc.images.entries().size(), size_t(1));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("evil"))));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("var/evil"))));
    QCOMPARE(fileBytes(CTPixmap::temporaryFolder() + QStringLiteral("/Timage1_PNG")), listed);
}

QTEST_MAIN(tst_Pixmap)
#include "tst_pixmap.moc"
