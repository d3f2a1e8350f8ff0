/*
 * Builds small metafiles in memory, writes them to a temporary directory, loads them and checks
 * the decoded records, the messages logged on the way and the result. Most tests go through
 * CTMetafileAction::load(); two drive CTVectorDecoder by hand, calling readHeader() and then
 * readRecords() with the same open file and record list. When the header is accepted, the list
 * starts with a header entry and closes with an end entry, even where decoding stopped early.
 * Damaged files are expected to keep the records read before the damage.
 */
#include "document/file/buffile.h"
#include "pictures/metafile/vectordecoder.h"
#include "pictures/metafile/vectorimage.h"

#include "pictures/metafile/metafilewriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Global because a Qt message handler is a plain function with no object to keep state in. The
// list outlives the MessageCapture that filled it, so a test can compare it after the guard is
// gone.
QStringList capturedMessages;

// Keeps the text and drops type and context. Nothing is passed on to the handler installed before,
// so captured messages do not reach the test log.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages.append(message);
}

// The decoder's diagnostics while the guard lives.
class MessageCapture
{
public:
    MessageCapture()
    {
        // Cleared before the handler goes in, so that messages of an earlier guard cannot mix with
        // those of this one.
        capturedMessages.clear();
        m_previous = qInstallMessageHandler(captureMessage);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

// Reduces the records to their kinds in file order, which lets a table row state a whole decoded
// file as a short list, header and end entries included.
QList<int> kindsOf(const CTVectorImage &image)
{
    QList<int> kinds;
    for (const CTMetafileRecord &record : image.records())
        kinds.append(record.kind);
    return kinds;
}

MetafileWriter::Bounds box(qint16 left, qint16 top, qint16 right, qint16 bottom, qint16 upi)
{
    return {left, top, right, bottom, upi};
}

} // namespace

class tst_VectorDecoder : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before each test function and again before each data row, so a row never
    // meets files that an earlier one wrote.
    void init();
    void decode_data();
    void decode();
    void storesCoordinatesRelativeToOrigin();
    void readsPenBrushAndFont();
    void countsRecords();
    void readsIntoOneList_data();
    void readsIntoOneList();
    void loadingAgainReplacesRecords();
    void missingFile();

private:
    // A test that needs two files side by side has to pass a second name, as the default one would
    // be overwritten.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("test.wmf"));

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Assigning the new directory destroys the previous one, and QTemporaryDir removes its files with
// it.
void tst_VectorDecoder::init() { m_dir = std::make_unique<QTemporaryDir>(); }

QString tst_VectorDecoder::write(const QByteArray &bytes, const QString &name)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // QVERIFY cannot be used in a function that returns a value, so a failed write ends the whole
    // run. The file is closed by its destructor before the caller gets the path, which puts the
    // bytes on disk in time for loading.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

void tst_VectorDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ok");
    // What isMetafile() returns for the file: 2 in the rows that begin with a whole placeable
    // header, 0 in those without one. It stays 2 when the rest of the file is damaged.
    QTest::addColumn<int>("headerType");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QStringList>("messages");

    namespace K = MetafileKind;
    // The decoder reports damaged records with this same text, giving the function number in
    // decimal: 0x0213 appears as 531.
    const QString unknown = QStringLiteral("ERROR: Unknown metarecord type %1");
    const QString badHeader = QStringLiteral("ERROR: Bad  metafile format, unknown header type");
    const QString badBounds = QStringLiteral("ERROR: Bad metafile bounds or resolution");

    QTest::newRow("EOF only") << MetafileWriter().eof().bytes() << true << 2
                              << QList<int> {K::Header, K::End} << QStringList();
    // Cuts off the 22 bytes of the placeable header, so that the file starts with the standard
    // header.
    QByteArray standard = MetafileWriter().eof().bytes().mid(22);
    QTest::newRow("metafile without placeable header")
            << standard << false << 0 << QList<int>() << QStringList {badHeader};
    QTest::newRow("empty file") << QByteArray() << false << 0 << QList<int>()
                                << QStringList {badHeader};
    // The two headers take 22 + 18 = 40 bytes. With 30 the type can still be recognised, but 10
    // bytes of the standard header are lacking.
    QTest::newRow("cut inside the header")
            << MetafileWriter().bytes().left(30) << false << 2 << QList<int>()
            << QStringList {QStringLiteral("ERROR: Metafile header cut short")};
    QTest::newRow("text between lines")
            << MetafileWriter()
                       .lineTo(1, 2)
                       .record(0x0521, {2, 0x4141, 5, 6})
                       .lineTo(3, 4)
                       .eof()
                       .bytes()
            << true << 2 << QList<int> {K::Header, K::LineTo, K::TextOut, K::LineTo, K::End}
            << QStringList();
    // The third word announces three letters and none follow. The record still gets its entry and
    // loading succeeds.
    QTest::newRow("extended text")
            << MetafileWriter().record(0x0A32, {1, 2, 3, 0}).eof().bytes() << true << 2
            << QList<int> {K::Header, K::ExtTextOut, K::End} << QStringList();
    // These four functions are known but leave no trace: no entry, no message and no failure.
    QTest::newRow("records skipped silently")
            << MetafileWriter()
                       .record(0x0139, {1, 2})
                       .record(0x014C, {})
                       .record(0x0548, {1, 2, 3, 4, 5})
                       .record(0x0B23, {1, 2, 3})
                       .eof()
                       .bytes()
            << true << 2 << QList<int> {K::Header, K::End} << QStringList();
    QTest::newRow("skipped record keeps its entry")
            << MetafileWriter().record(0x001E, {}).record(0x0626, {7, 8, 9}).eof().bytes() << true
            << 2 << QList<int> {K::Header, K::SaveDC, K::Escape, K::End} << QStringList();
    // Decoding stops at the function it does not know, so the second line is lost while the first
    // stays. The end entry is added all the same.
    QTest::newRow("unknown function")
            << MetafileWriter().lineTo(1, 1).record(0x0001, {}).lineTo(2, 2).eof().bytes() << false
            << 2 << QList<int> {K::Header, K::LineTo, K::End} << QStringList {unknown.arg(1)};
    // The function number is read as a signed 16-bit value: 0x8001 is 32769, and 32769 - 65536 =
    // -32767.
    QTest::newRow("unknown function is signed")
            << MetafileWriter().record(0x8001, {}).eof().bytes() << false << 2
            << QList<int> {K::Header, K::End} << QStringList {unknown.arg(-32767)};
    // A checksum that does not match loads all the same.
    QByteArray badChecksum = MetafileWriter().lineTo(1, 1).eof().bytes();
    // Bytes 20 and 21, the last word of the placeable header, hold its checksum.
    badChecksum[20] = char(0xFF);
    QTest::newRow("wrong checksum") << badChecksum << true << 2
                                    << QList<int> {K::Header, K::LineTo, K::End} << QStringList();
    // The record list follows the file, not the header's word count.
    QTest::newRow("header claims two billion words")
            << MetafileWriter({}, 0, 2000000000u).lineTo(1, 1).eof().bytes() << true << 2
            << QList<int> {K::Header, K::LineTo, K::End} << QStringList();

    // Hostile records end decoding as an unknown function does.
    QTest::newRow("record size 0x7FFFFFFF")
            << MetafileWriter().rawRecord(0x7FFFFFFF, 0x0213, {1, 2}).eof().bytes() << false << 2
            << QList<int> {K::Header, K::End} << QStringList {unknown.arg(0x0213)};
    // A size counts the three words of the record's own head, so anything below 3 is impossible,
    // and a size of 0 would never move the reader forward.
    QTest::newRow("record size 0")
            << MetafileWriter().rawRecord(0, 0x0213, {1, 2}).eof().bytes() << false << 2
            << QList<int> {K::Header, K::End} << QStringList {unknown.arg(0x0213)};
    // Function 0 ends a file only with a possible size; here it is treated like a damaged record.
    QTest::newRow("EOF of size 0")
            << MetafileWriter().rawRecord(0, 0, {}).bytes() << false << 2
            << QList<int> {K::Header, K::End} << QStringList {unknown.arg(0)};
    // The count is signed, so it has to be checked for a negative value before it is used as a
    // length.
    QTest::newRow("polyline count -5")
            << MetafileWriter().record(0x0325, {-5, 1, 2}).eof().bytes() << false << 2
            << QList<int> {K::Header, K::End} << QStringList {unknown.arg(0x0325)};
    // Three points need six words, but four follow the count.
    QTest::newRow("polygon count beyond its record")
            << MetafileWriter().record(0x0324, {3, 1, 2, 3, 4}).eof().bytes() << false << 2
            << QList<int> {K::Header, K::End} << QStringList {unknown.arg(0x0324)};
    // A pen takes five words: style, two for the width and two for the colour.
    QTest::newRow("pen record too short")
            << MetafileWriter().record(0x02FA, {0, 1}).eof().bytes() << false << 2
            << QList<int> {K::Header, K::End} << QStringList {unknown.arg(0x02FA)};
    // An arc takes eight words: two corners of its box, a start point and an end point.
    QTest::newRow("arc record too short")
            << MetafileWriter().record(0x0817, {1, 2, 3, 4, 5, 6}).eof().bytes() << false << 2
            << QList<int> {K::Header, K::End} << QStringList {unknown.arg(0x0817)};
    // Size 5 promises two parameters after the three-word head, and the file ends after one.
    QTest::newRow("cut inside a record")
            << MetafileWriter().lineTo(1, 1).rawRecord(5, 0x0213, {7}).bytes() << false << 2
            << QList<int> {K::Header, K::LineTo, K::End} << QStringList {unknown.arg(0x0213)};
    // Three of the six bytes of a record head: the function number cannot be read and is reported
    // as 0.
    QTest::newRow("cut inside a record head")
            << MetafileWriter().lineTo(1, 1).raw(QByteArray("\x05\x00\x00", 3)).bytes() << false
            << 2 << QList<int> {K::Header, K::LineTo, K::End} << QStringList {unknown.arg(0)};
    QTest::newRow("no EOF") << MetafileWriter().lineTo(1, 1).bytes() << false << 2
                            << QList<int> {K::Header, K::LineTo, K::End}
                            << QStringList {unknown.arg(0)};

    // Headers that give no sound natural size make the picture undecodable.
    QTest::newRow("units per inch below 72")
            << MetafileWriter(box(0, 0, 100, 100, 71)).eof().bytes() << false << 2 << QList<int>()
            << QStringList {badBounds};
    // The natural size comes from dividing by the units per inch, so 0 must be refused before a
    // size is worked out.
    QTest::newRow("units per inch 0") << MetafileWriter(box(0, 0, 100, 100, 0)).eof().bytes()
                                      << false << 2 << QList<int>() << QStringList {badBounds};
    QTest::newRow("right left of left") << MetafileWriter(box(100, 0, 50, 100, 1440)).eof().bytes()
                                        << false << 2 << QList<int>() << QStringList {badBounds};
    QTest::newRow("bottom above top") << MetafileWriter(box(0, 100, 100, -100, 1440)).eof().bytes()
                                      << false << 2 << QList<int>() << QStringList {badBounds};
    // The width is 32000 + 32000 = 64000 units, more than 16 bits can hold as a signed value, and
    // at 72 units per inch it gives 64000 pixels at 72 dpi.
    QTest::newRow("natural size above 16384")
            << MetafileWriter(box(-32000, 0, 32000, 100, 72)).eof().bytes() << false << 2
            << QList<int>() << QStringList {badBounds};
}

void tst_VectorDecoder::decode()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, ok);
    QFETCH(int, headerType);
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, messages);

    const QString path = write(file);
    CTMetafileAction image;
    bool loaded = false;
    {
        // The inner block limits the capture to loading; what isMetafile() may log further down is
        // not compared.
        MessageCapture capture;
        loaded = image.load(path);
    }
    QCOMPARE(loaded, ok);
    // Compared for failed loads too, since they keep the entries decoded up to the damage. A
    // refused header leaves no entry at all.
    QCOMPARE(kindsOf(image), kinds);
    QCOMPARE(capturedMessages, messages);
    QCOMPARE(CTVectorImage::isMetafile(path), headerType);
}

// Most records store their parameters last first, so y comes before x: {50, 100} sets the origin
// to (100, 50). The decoder turns them round and subtracts the origin, which makes the line to
// (150, 80) end at (50, 30).
void tst_VectorDecoder::storesCoordinatesRelativeToOrigin()
{
    // The placeable header's top-left is the first origin; SetWindowOrg replaces it.
    const QByteArray bytes = MetafileWriter(box(10, 20, 400, 400, 1440))
                                     .lineTo(30, 40)
                                     .record(0x020B, {50, 100})
                                     .lineTo(150, 80)
                                     .record(0x041B, {60, 110, 55, 105})
                                     .record(0x0817, {50, 100, 51, 101, 60, 110, 55, 105})
                                     .record(0x0325, {2, 100, 50, 90, 40})
                                     .record(0x020D, {7, 3})
                                     .record(0x0538, {1, 2, 100, 50, 90, 40})
                                     .eof()
                                     .bytes();
    CTMetafileAction image;
    QVERIFY(image.load(write(bytes)));
    const CTMetafileRecordList &r = image.records();
    // Header, eight drawing and state records, and the end entry.
    QCOMPARE(r.size(), size_t(10));
    const CTMetafileHeader header = *image.header();
    // The bounds are moved to start at zero: 400 - 10 = 390 wide and 400 - 20 = 380 high. The
    // corner removed here is kept as the origin.
    QCOMPARE(header.bounds, QRect(0, 0, 390, 380));
    QCOMPARE(header.origin, QPoint(10, 20));
    QCOMPARE(header.unitsPerInch, 1440);
    auto values = [&](size_t i, int n) {
        return QList<qint32>(r[i].values.begin(), r[i].values.begin() + n);
    };
    QCOMPARE(values(1, 2), QList<qint32>({20, 20}));
    QCOMPARE(r[2].kind, int(MetafileKind::SetWindowOrg));
    // The new origin is stored relative to itself, 100 - 100 and 50 - 50.
    QCOMPARE(values(2, 2), QList<qint32>({0, 0}));
    QCOMPARE(values(3, 2), QList<qint32>({50, 30}));
    QCOMPARE(values(4, 4), QList<qint32>({5, 5, 10, 10}));
    // Box first, then start point (101, 101 - 50 = 51 down) and end point; less the origin (100,
    // 50) they become (1, 1) and (0, 0).
    QCOMPARE(values(5, 8), QList<qint32>({5, 5, 10, 10, 1, 1, 0, 0}));
    // Polyline points are stored x first, unlike the parameters of the records above.
    QCOMPARE(r[6].points, QPolygon({QPoint(0, 0), QPoint(-10, -10)}));
    QCOMPARE(values(7, 2), QList<qint32>({3, 7})); // viewport origin: absolute
    // A record the player reads itself keeps its parameters as stored, and their origin.
    QCOMPARE(r[8].kind, int(MetafileKind::PolyPolygon));
    // The end record takes the last 6 bytes of the file; the 12 before it are the six parameter
    // words.
    QCOMPARE(r[8].data, bytes.mid(bytes.size() - 6 - 12, 12));
    QCOMPARE(r[8].origin, QPoint(100, 50));
}

void tst_VectorDecoder::readsPenBrushAndFont()
{
    QByteArray face("Courier");
    // Height, width, escapement, orientation and weight, then eight single-byte fields packed in
    // pairs. The low byte of 0x0001 is the italic flag.
    QList<qint16> font {-24, 0, 0, 0, 700, 0x0001, 0x0000, 0x0000, 0x0000};
    face.append('\0');
    // Packs two letters into a word, low byte first: 'C' 0x43 and 'o' 0x6F give 0x6F43. An odd
    // last byte would get a zero as its partner.
    for (qsizetype i = 0; i < face.size(); i += 2)
        font.append(qint16(quint8(face[i]) | (i + 1 < face.size() ? quint8(face[i + 1]) << 8 : 0)));
    const QByteArray bytes = MetafileWriter()
                                     .pen(2, 5, 0x11, 0x22, 0x33)
                                     .brush(2, 0x44, 0x55, 0x66, 4)
                                     .record(0x02FB, font)
                                     .eof()
                                     .bytes();
    CTMetafileAction image;
    QVERIFY(image.load(write(bytes)));
    const CTMetafileRecordList &r = image.records();
    QCOMPARE(r[1].values[0], 2);
    QCOMPARE(r[1].values[1], 5);
    // Red sits in the lowest byte, so 0x11, 0x22, 0x33 read as 0x332211.
    QCOMPARE(quint32(r[1].values[3]), 0x332211u);
    QCOMPARE(r[2].values[0], 2);
    QCOMPARE(quint32(r[2].values[1]), 0x665544u);
    QCOMPARE(r[2].values[2], 4);
    QCOMPARE(r[3].values[0], -24);
    QCOMPARE(r[3].values[4], 700);
    QCOMPARE(r[3].values[5], 1); // italic
    QCOMPARE(r[3].name, QByteArray("Courier"));
}

// The count that readRecords() returns includes the end record but not the header entry, hence 3
// for two drawing records and 1 for a file with none.
void tst_VectorDecoder::countsRecords()
{
    const QString path = write(MetafileWriter().lineTo(1, 1).moveTo(2, 2).eof().bytes());
    CTBufFile file(0);
    QVERIFY(file.open(QFile::encodeName(path).constData(), "rb"));
    CTVectorDecoder decoder;
    CTMetafileRecordList records;
    // Has to run first: it leaves the file at the first record, where readRecords() goes on.
    QVERIFY(decoder.readHeader(&file, records));
    QCOMPARE(decoder.readRecords(&file, records), 3);

    const QString eofOnly = write(MetafileWriter().eof().bytes(), QStringLiteral("eof.wmf"));
    CTBufFile second(0);
    QVERIFY(second.open(QFile::encodeName(eofOnly).constData(), "rb"));
    CTVectorDecoder other;
    CTMetafileRecordList only;
    QVERIFY(other.readHeader(&second, only));
    QCOMPARE(other.readRecords(&second, only), 1);
}

void tst_VectorDecoder::readsIntoOneList_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("entries"); // with the header and end entries

    QTest::newRow("one record") << MetafileWriter().lineTo(1, 1).eof().bytes() << 3;
    QTest::newRow("only the end") << MetafileWriter().eof().bytes() << 2;
    // Resets are passed over without an entry; text has one.
    QTest::newRow("records without entries") << MetafileWriter()
                                                        .record(0x0521, {1, 0x41, 0, 0})
                                                        .moveTo(1, 1)
                                                        .record(0x014C, {0})
                                                        .record(0x001E, {})
                                                        .eof()
                                                        .bytes()
                                             << 5;
    QTest::newRow("stops at an unknown record")
            << MetafileWriter().moveTo(1, 1).record(0x7777, {}).moveTo(2, 2).eof().bytes() << 3;
    QTest::newRow("stops at a record longer than the file")
            << MetafileWriter().moveTo(1, 1).rawRecord(900, 0x0213, {1, 1}).eof().bytes() << 3;
    // Header, two moves and an end entry that no record in the file stands for.
    QTest::newRow("file ends without an end record")
            << MetafileWriter().moveTo(1, 1).moveTo(2, 2).bytes() << 4;
    // Long files: a record far longer than a read-ahead piece, and thousands of six-byte
    // records behind an eight-byte one, which cut record headers at every boundary.
    QList<qint16> points {20000};
    // With head and count the record is 3 + 1 + 40000 = 40004 words long, which is 80008 bytes.
    for (int i = 0; i < 20000; ++i)
        points << qint16(i) << qint16(i / 2);
    QTest::newRow("a long polyline")
            << MetafileWriter().record(0x0325, points).lineTo(5, 5).eof().bytes() << 4;
    MetafileWriter many;
    many.select(0);
    for (int i = 0; i < 30000; ++i)
        many.record(0x001E, {});
    // Header, the selection, 30000 short records and the end.
    QTest::newRow("many short records") << many.eof().bytes() << 30003;
}

void tst_VectorDecoder::readsIntoOneList()
{
    // The list is made as long as the file needs at once, never grown record by record.
    QFETCH(QByteArray, file);
    QFETCH(int, entries);
    CTBufFile buffered(0);
    QVERIFY(buffered.open(QFile::encodeName(write(file)).constData(), "rb"));
    CTVectorDecoder decoder;
    CTMetafileRecordList records;
    QVERIFY(decoder.readHeader(&buffered, records));
    // The result is left unchecked because rows with damaged files share this body.
    decoder.readRecords(&buffered, records);
    QCOMPARE(int(records.size()), entries);
    // Appending entry by entry would typically leave spare capacity behind, so equality shows that
    // the length was known beforehand.
    QCOMPARE(records.capacity(), records.size());
}

// Appending instead of replacing would leave five entries after the second load, not two.
void tst_VectorDecoder::loadingAgainReplacesRecords()
{
    CTMetafileAction image;
    QVERIFY(image.load(write(MetafileWriter().lineTo(1, 1).eof().bytes())));
    QVERIFY(image.load(write(MetafileWriter().eof().bytes(), QStringLiteral("b.wmf"))));
    QCOMPARE(kindsOf(image), QList<int>({MetafileKind::Header, MetafileKind::End}));
    image.clear();
    QVERIFY(image.records().empty());
    QVERIFY(!image.header());
}

void tst_VectorDecoder::missingFile()
{
    CTMetafileAction image;
    // A picture is loaded first so that the failing load has old records to drop.
    QVERIFY(image.load(write(MetafileWriter().eof().bytes())));
    MessageCapture capture;
    QVERIFY(!image.load(m_dir->filePath(QStringLiteral("missing.wmf"))));
    QVERIFY(image.records().empty());
    QCOMPARE(CTVectorImage::isMetafile(m_dir->filePath(QStringLiteral("missing.wmf"))), 0);
    // A file that cannot be opened is reported by the result alone, whereas an empty file logs a
    // bad header.
    QVERIFY(capturedMessages.isEmpty());
}

// Decoding needs no window system, so a core application is enough. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_VectorDecoder)
#include "tst_vectordecoder.moc"
