/*
 * Checks how palette cells become bytes and files and how they come back. record() encodes one
 * cell, and the decode rows join such records or cut them short to show what a partial record
 * yields. The file tests work in a fresh temporary folder and cover a replaced file, a write
 * stopped by a size limit, a missing file and paths that name folders. The last test compares the
 * file named by PARVANE_BUILT_PALETTE with the encoded default cells.
 */
#include "colour/palettes/defaultpalette.h"
#include "colour/palettes/palettefile.h"

#include "../../document/file/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// QTest stores the values of a data row by meta type, so Cell has to be declared as one.
Q_DECLARE_METATYPE(Cell)

namespace {

QByteArray record(qint32 model, qint32 v1, qint32 v2, qint32 v3)
{
    return PaletteFile::encode({Cell {model, v1, v2, v3}});
}

} // namespace

class tst_PaletteFile : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void recordBytes();
    void fileRoundTrip();
    void fullDiskKeepsTheOldFile();
    void unreadableFileKeepsCells();
    void unusablePaths();
    void shippedPalette();
};

void tst_PaletteFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Cell>>("cells");

    QTest::newRow("empty file") << QByteArray() << QList<Cell>();
    QTest::newRow("values stored as chosen, unchecked") << record(0, -1, 300, 70000)
                    + record(7, 1, 2, 3) << QList<Cell>({{0, -1, 300, 70000}, {7, 1, 2, 3}});
    // The last 8 bytes fill the third cell's model and first value; the rest stays 0.
    QTest::newRow("40 bytes")
            << (record(0, 255, 0, 0) + record(140, 10, 20, 30) + record(2, 300, 128, 200)).left(40)
            << QList<Cell>({{0, 255, 0, 0}, {140, 10, 20, 30}, {2, 300, 0, 0}});
    // A part of the model lies over the fresh cell's model 5, byte by byte.
    QTest::newRow("one byte of a record") << (record(1, 9, 9, 9) + QByteArray(1, '\x07'))
                                          << QList<Cell>({{1, 9, 9, 9}, {7, 0, 0, 0}});
    // Low byte first: 0x02 + 0x01 * 256 = 0x0102. These two bytes replace the low half of the
    // default model 5, whose upper bytes are 0.
    QTest::newRow("two bytes of a model")
            << QByteArray("\x02\x01", 2) << QList<Cell>({{0x0102, 0, 0, 0}});
}

void tst_PaletteFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Cell>, cells);
    QCOMPARE(PaletteFile::decode(bytes), cells);
}

void tst_PaletteFile::recordBytes()
{
    // Little-endian, four signed 32-bit fields in the order model, value1, value2, value3.
    QCOMPARE(record(140, 1, -2, 0x01020304),
             QByteArray("\x8c\0\0\0\x01\0\0\0\xfe\xff\xff\xff\x04\x03\x02\x01", 16));
}

void tst_PaletteFile::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.bxpal"));
    const QList<Cell> cells = {{0, 10, 20, 30}, {140, 0, 255, 12}, {2, 359, 1, 2}};
    QVERIFY(PaletteFile::write(path, cells));
    // Three cells of 16 bytes each, with no header around them.
    QCOMPARE(QFileInfo(path).size(), 48);
    QList<Cell> read;
    QVERIFY(PaletteFile::read(path, &read));
    QCOMPARE(read, cells);
    // Writing again replaces the contents.
    QVERIFY(PaletteFile::write(path, cells.mid(1, 1)));
    // The list still holds three cells here, so read() has to replace its contents and not append.
    QVERIFY(PaletteFile::read(path, &read));
    QCOMPARE(read, cells.mid(1, 1));
}

void tst_PaletteFile::fullDiskKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mine.bxpal"));
    const QList<Cell> cells = {{0, 10, 20, 30}, {140, 0, 255, 12}};
    QVERIFY(PaletteFile::write(path, cells));
    {
        // Two cells take 32 bytes and the doubled list 64, so a limit of 40 lies below what the
        // second write needs.
        const FileSizeLimit full(40);
        QVERIFY(full.isSet());
        QVERIFY(!PaletteFile::write(path, cells + cells));
    }
    QList<Cell> read;
    QVERIFY(PaletteFile::read(path, &read));
    QCOMPARE(read, cells);
    // The failed write must leave no partial or temporary file beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"mine.bxpal"});
}

void tst_PaletteFile::unreadableFileKeepsCells()
{
    QTemporaryDir dir;
    QList<Cell> cells = {{0, 1, 2, 3}};
    QVERIFY(!PaletteFile::read(dir.filePath(QStringLiteral("missing.bxpal")), &cells));
    QCOMPARE(cells, QList<Cell>({{0, 1, 2, 3}}));
}

void tst_PaletteFile::unusablePaths()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.bxpal"));
    const QList<Cell> old = {{0, 1, 2, 3}};
    QVERIFY(PaletteFile::write(path, old));
    // A folder is no palette file, and no file can be made below a plain file.
    QVERIFY(!PaletteFile::write(dir.path(), old));
    QVERIFY(!PaletteFile::write(path + QStringLiteral("/inner.bxpal"), old));
    QList<Cell> read;
    QVERIFY(PaletteFile::read(path, &read));
    QCOMPARE(read, old);
    QVERIFY(!PaletteFile::read(dir.path(), &read));
}

void tst_PaletteFile::shippedPalette()
{
    QFile file(QStringLiteral(PARVANE_BUILT_PALETTE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes, PaletteFile::encode(defaultPaletteCells()));
    // An empty file would pass the remainder check and skip the loop below, so it is ruled out
    // here.
    QVERIFY(bytes.size() > 0);
    QCOMPARE(bytes.size() % PaletteFile::recordSize, 0);
    for (const Cell &cell : PaletteFile::decode(bytes))
        QVERIFY2(cellColor(cell).isValid(), qPrintable(QString::number(cell.model)));
}

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(tst_PaletteFile)
#include "tst_palettefile.moc"
