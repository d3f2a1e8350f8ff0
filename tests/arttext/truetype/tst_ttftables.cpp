/*
 * Runs a TrueType table reader over files that the TTFWriter helpers build in memory and over one
 * installed font. It checks that tables and the family name are found, and that nothing comes back
 * when the bytes they need are missing. Several broken inputs are valid files cut short or with
 * one byte overwritten. The tests of table ranges call readTableDirectory() first and then copy
 * its result out of tableSet(), so that order has to stay.
 */
#include "arttext/truetype/ttftables.h"

#include <QFile>
#include <QTest>

#include "ttfwriter.h"

using namespace TTFWriter;

namespace {

// Puts a zero byte before each character, which is big-endian UTF-16 for Latin-1 text: "Ar"
// becomes 00 41 00 72.
QByteArray twoByte(const QByteArray &text)
{
    QByteArray out;
    for (const char c : text)
        out.append('\0').append(c);
    return out;
}

// nameTable() numbers its records from 0, so the four fillers put the caller's string in the
// record with name id 4.
QList<QByteArray> fiveNames(const QByteArray &fifth)
{
    return {"Copyright", "Family", "Book", "Unique", fifth};
}

// A font that cannot be opened gives an empty array, which callers have to allow for.
QByteArray systemFont()
{
    QFile file(QStringLiteral(SYSTEM_TTF));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_TtfTables : public QObject
{
    Q_OBJECT
private slots:
    void readers();
    void familyName_data();
    void familyName();
    void directoryFindsEveryTable();
    void rangeStaysInsideOtherBytes();
};

void tst_TtfTables::readers()
{
    // The length is given because the data holds a zero byte; without it the array would end after
    // two bytes.
    const QByteArray data("\xff\xfe\x00\x01\x80", 5);
    QCOMPARE(readShort(bytesOf(data), 0), std::optional<qint16>(-2));
    QCOMPARE(readUShort(bytesOf(data), 0), std::optional<quint16>(0xfffe));
    QCOMPARE(readULong(bytesOf(data), 0), std::optional<quint32>(0xfffe0001));
    QCOMPARE(readUShort(bytesOf(data), 3), std::optional<quint16>(0x0180));
    // Values that reach past the end are not read.
    QCOMPARE(readUShort(bytesOf(data), 4), std::nullopt);
    // Four bytes from offset 2 would need six in all, one more than there are.
    QCOMPARE(readULong(bytesOf(data), 2), std::nullopt);
    // Adding 2 to this offset wraps round to 1, so a bounds check written as offset + size would
    // let it through.
    QCOMPARE(readShort(bytesOf(data), std::size_t(-1)), std::nullopt);
}

void tst_TtfTables::familyName_data()
{
    // Column names and types must match the QFETCH calls in familyName().
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");

    const Table name {"name", nameTable(fiveNames("Arial"))};
    QTest::newRow("one-byte") << fontFile({name}) << "Arial";
    // nameTable() writes the same platform and encoding as for the one-byte row, so only the
    // string's bytes and length tell the two apart.
    QTest::newRow("two-byte") << fontFile({{"name", nameTable(fiveNames(twoByte("Arial")))}})
                              << "Arial";
    QTest::newRow("latin-1") << fontFile({{"name", nameTable(fiveNames("Caf\xe9"))}})
                             << QString::fromLatin1("Caf\xe9");
    // The fifth record whatever it holds, not the family name record.
    QTest::newRow("fifth record") << fontFile(
            {{"name", nameTable({"C", "Family", "Bold", "U", "Full Bold", "V"})}})
                                  << "Full Bold";
    QTest::newRow("real font") << systemFont() << "DejaVu Sans";

    // Nothing is read from outside the file or the name table.
    QTest::newRow("empty") << QByteArray() << QString();
    // The table count takes bytes 4 and 5, and only the first of them is left.
    QTest::newRow("cut header") << fontFile({name}).left(5) << QString();
    QTest::newRow("no name table") << fontFile({{"cmap", QByteArray(8, 'x')}}) << QString();
    QTest::newRow("four records") << fontFile({{"name", nameTable({"C", "F", "B", "Unique"})}})
                                  << QString();
    // The file is 28 + 96 = 124 bytes and "Arial" fills its last five, so losing eight removes the
    // whole string while the directory still gives the full table length.
    QTest::newRow("name table cut") << fontFile({name}).chopped(8) << QString();
    // Keeps the 12-byte header and half of the single 16-byte directory entry.
    QTest::newRow("directory cut") << fontFile({name}).left(20) << QString();
    // The reader stops where the bytes end and keeps what it found.
    QTest::newRow("more tables than the file holds") << fontFile({name}, 300) << "Arial";
    // As a signed short this count is -1, unlike the 300 above, and the expected name is empty.
    QTest::newRow("negative table count") << fontFile({name}, 0xffff) << QString();
    // Header and directory stay whole, but the tables they point to are gone. value_or(0) covers a
    // font that could not be loaded.
    QTest::newRow("real font cut after its directory")
            << systemFont().left(12 + 16 * readShort(bytesOf(systemFont()), 4).value_or(0))
            << QString();

    QByteArray storagePastTable = fontFile({name});
    // The name table's storage offset, 4 bytes into the table at offset 28.
    storagePastTable[28 + 4] = char(0x7f);
    // The changed high byte turns the storage offset from 66 into 0x7f42, far past the 96-byte
    // table.
    QTest::newRow("storage past the table") << storagePastTable << QString();
    // The same change to the directory entry turns the table's offset from 28 into 0x7f00001c.
    QByteArray tablePastFile = fontFile({name});
    tablePastFile[12 + 8] = char(0x7f); // the name table's offset in the directory
    QTest::newRow("table past the file") << tablePastFile << QString();
}

void tst_TtfTables::familyName()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QCOMPARE(ttfFamilyName(bytesOf(file)), name);
}

// Other tags before, between and after the five are passed over.
void tst_TtfTables::directoryFindsEveryTable()
{
    // The cmap and glyf sizes are not multiples of four, so padding follows them in the file. The
    // comparisons below therefore also check that a range ends at the directory's length, before
    // the padding.
    const QByteArray file = fontFile({{"OS/2", QByteArray(4, 'o')},
                                      {"cmap", QByteArray(6, 'c')},
                                      {"cvt ", QByteArray(4, 'v')},
                                      {"glyf", QByteArray(10, 'g')},
                                      {"head", QByteArray(54, 'h')},
                                      {"hhea", QByteArray(4, 'e')},
                                      {"loca", QByteArray(8, 'l')},
                                      {"name", nameTable(fiveNames("Sans"))},
                                      {"post", QByteArray(4, 'p')}});
    readTableDirectory(*readShort(bytesOf(file), 4), bytesOf(file));
    const TTFTables set = tableSet();
    const auto text = [&file](const TTFRange &range) {
        const std::span<const uchar> bytes = range.in(bytesOf(file));
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    };
    QCOMPARE(text(set.cmap), QByteArray(6, 'c'));
    QCOMPARE(text(set.glyf), QByteArray(10, 'g'));
    QCOMPARE(text(set.head), QByteArray(54, 'h'));
    QCOMPARE(text(set.loca), QByteArray(8, 'l'));
    // This range covers only the string itself, not the name table around it.
    QCOMPARE(text(set.familyName), QByteArray("Sans"));
}

// A table set kept from one file and applied to a shorter one gives nothing.
void tst_TtfTables::rangeStaysInsideOtherBytes()
{
    const QByteArray font = systemFont();
    // Ends the test when the font is missing; the next line dereferences an optional that would
    // then be empty.
    QVERIFY(!font.isEmpty());
    readTableDirectory(*readShort(bytesOf(font), 4), bytesOf(font));
    const TTFTables set = tableSet();
    QVERIFY(set.glyf.present);
    // Shows that the range works on its own file, so the empty result below is due to the shorter
    // bytes.
    QVERIFY(!set.glyf.in(bytesOf(font)).empty());
    // One byte of glyf is left, so the table's start is still inside; the result must be empty,
    // not that single byte.
    const QByteArray shorter = font.left(qsizetype(set.glyf.offset + 1));
    QVERIFY(set.glyf.in(bytesOf(shorter)).empty());
}

QTEST_MAIN(tst_TtfTables)
#include "tst_ttftables.moc"
