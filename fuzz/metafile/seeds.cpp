// Writes the seed corpus of the metafile target with the tests' metafile writer:
// cmake --build <build> --target write_metafile_seeds && <build>/fuzz/write_metafile_seeds
#include "pictures/metafile/metafilewriter.h"

#include <QFile>
#include <QString>

// Builds small metafiles record by record in memory and saves each under a fixed name in the
// corpus folder, so a rerun overwrites the earlier files. Short ones each carry a single oddity,
// such as a false record size or an index outside the object table; three longer ones chain many
// records that depend on the objects and state set up before them.
static void put(const char *name, const QByteArray &bytes)
{
    QFile file(QStringLiteral(PARVANE_CORPUS_DIR "/") + QLatin1String(name));
    // main returns no status of its own, so qFatal is what makes a failed write visible; it ends
    // the run, and the seeds after it are not written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", name);
}

int main()
{
    put("eof-only.wmf", MetafileWriter().eof().bytes());
    MetafileWriter shapes({0, 0, 2880, 1440, 1440}, 3);
    // The chain's result is dropped, so the calls must change shapes itself for bytes() to see
    // them. Objects are numbered as created: pen 0, brush 1. Raw parameters stand in file order,
    // last argument first: 0x020C takes height 1440 before width 2880.
    shapes.pen(1, 5, 255, 0, 0)
            .select(0)
            .brush(2, 0, 0, 255, 4)
            .select(1)
            .record(0x0106, {2})
            .record(0x0104, {7})
            .record(0x001E, {})
            .record(0x020B, {10, 20})
            .record(0x020C, {1440, 2880})
            .record(0x0103, {2})
            .record(0x020D, {3, 4})
            .moveTo(0, 0)
            .lineTo(2000, 1000)
            .rectangle(100, 100, 800, 600)
            .record(0x0418, {700, 900, 200, 300})
            .record(0x061C, {40, 40, 1200, 2000, 900, 1500})
            .record(0x0817, {0, 500, 500, 1000, 1000, 1000, 0, 0})
            .record(0x0830, {1000, 500, 500, 0, 1000, 1000, 0, 0})
            .record(0x081A, {0, 500, 500, 1000, 1000, 1000, 0, 0})
            .record(0x0325, {3, 0, 0, 100, 100, 200, 0})
            .record(0x0324, {4, 0, 0, 100, 0, 100, 100, 0, 100})
            .record(0x02FB, {-240, 0, 0, 0, 400, 0, 0, 0, 0, 0x7241, 0x6169, 0x006c})
            .record(0x0521, {2, 0x4141, 5, 6})
            .record(0x0127, {-1})
            .record(0x01F0, {0})
            .record(0x01F0, {1})
            .eof();
    put("shapes.wmf", shapes.bytes());
    // Sizes count 16-bit words, three of them for the record's own size and function, so two
    // parameters make a true size of 5.
    put("huge-record.wmf", MetafileWriter().rawRecord(0x7FFFFFFF, 0x0213, {1, 2}).eof().bytes());
    put("zero-record.wmf", MetafileWriter().rawRecord(0, 0x0213, {1, 2}).eof().bytes());
    put("negative-count.wmf", MetafileWriter().record(0x0325, {-5, 1, 2}).eof().bytes());
    // Size 5 promises two parameters but one follows, and with no eof() the data ends inside the
    // record.
    put("cut-record.wmf", MetafileWriter().lineTo(1, 1).rawRecord(5, 0x0213, {7}).bytes());
    // Only entry 0 is ever filled; the two selects miss it on either side.
    put("select-outside.wmf",
        MetafileWriter({}, 2).pen(0, 1, 0, 0, 0).select(30000).select(-3).eof().bytes());
    put("unknown.wmf", MetafileWriter().record(0x0001, {}).eof().bytes());
    // The right edge, 50, lies left of the left edge, 100.
    put("bad-bounds.wmf", MetafileWriter({100, 0, 50, 100, 10}).eof().bytes());

    // Objects in their entries, text in created fonts, clipping and the map modes.
    MetafileWriter text({0, 0, 2880, 1440, 1440}, 6);
    // Creation order fixes the indexes used below: fonts 0 and 1, the 0x00F7 object 2, pen 3,
    // brush 4. An object inserted earlier would shift them. In 0x0538, 2 polygons of 4 and 3
    // points need 7 pairs after the counts.
    text.font(-200, 700, "Sans", true, true)
            .font(300, 400, "Symbol", false, false, 2, 450)
            .record(0x00F7, {0x300, 1, 0x00FF, 0})
            .pen(0x2001, 40, 0, 0, 255)
            .brush(2, 255, 0, 0, 3)
            .select(1)
            .select(3)
            .select(4)
            .deleteObject(2)
            .record(0x0201, MetafileWriter::colour(0, 255, 0))
            .record(0x0102, {2})
            .record(0x0209, MetafileWriter::colour(255, 0, 0))
            .record(0x012E, {24, 0})
            .record(0x0108, {5})
            .textOut(100, 500, "abc")
            .select(0)
            .record(0x012E, {6 | 8 | 1})
            .extTextOut(1400, 700, "Caf\xe9", 6, {100, 100, 1000, 800}, {100, 120, 90, 80})
            .record(0x001E, {})
            .record(0x0416, {1000, 2000, 200, 300})
            .record(0x0415, {600, 900, 400, 500})
            .record(0x0538, {2, 4, 3, 0, 0, 900, 0, 900, 900, 0, 900, 100, 100, 500, 100, 300,
                             600})
            .record(0x0127, {-1})
            .record(0x0103, {7})
            .record(0x020C, {100, 300})
            .record(0x020E, {1440, 2880})
            .record(0x0211, {10, 20})
            .record(0x0412, {2, 1, 3, 1})
            .record(0x020F, {-5, -5})
            .record(0x0410, {1, 2, 1, 2})
            .rectangle(10, 10, 90, 60)
            .record(0x0103, {4})
            .rectangle(100, -100, 500, -400)
            .record(0x061D, {0x0021, 0x00F0, 100, 200, 50, 60})
            .eof();
    put("text-clip-mapping.wmf", text.bytes());

    // Each bitmap record with one small bitmap, a pattern brush made of it, and bitmaps whose
    // headers promise more than they hold.
    const QList<qint16> bits
            = MetafileWriter::asWords(MetafileWriter::dib(2, {0xFF0000, 0x00FF00, 0x0000FF, 0}));
    // The bytes form the raster operation 0x00CC0020, a plain source copy, low word first.
    const QList<qint16> copy = MetafileWriter::colour(0x20, 0x00, 0xCC);
    QList<qint16> wide = bits;
    // Word 2, after the two words of header size, is the low half of the width: 32767 columns
    // claimed over pixels for two.
    wide[2] = 0x7FFF;
    MetafileWriter bitmaps({0, 0, 200, 200, 72}, 2);
    // The pattern brush of 0x0142 is the only object created, hence select(0) before the rectangle
    // it fills.
    bitmaps.record(0x0F43, copy + QList<qint16> {0, 2, 2, 0, 0, 100, 100, 0, 0} + bits)
            .record(0x0B41, copy + QList<qint16> {2, 2, 0, 0, -50, 80, 100, 0} + bits)
            .record(0x0940, copy + QList<qint16> {0, 0, 2, 2, 150, 150} + bits)
            .record(0x0D33, QList<qint16> {0, 2, 0, 0, 0, 2, 2, 10, 10} + bits)
            .record(0x0F43, copy + QList<qint16> {0, 2, 2, 0, 0, 100, 100, 0, 0} + wide)
            .record(0x0F43, copy + QList<qint16> {0, 32767, 32767, 0, 0, 100, 100, 0, 0} + bits)
            .record(0x0142, QList<qint16> {5, 0} + bits)
            .select(0)
            .rectangle(0, 100, 100, 200)
            .eof();
    put("bitmaps.wmf", bitmaps.bytes());
}
