// Writes the seed corpus of the metafile target with the tests' metafile writer:
// cmake --build <build> --target write_metafile_seeds && <build>/fuzz/write_metafile_seeds
#include "pictures/metafile/metafilewriter.h"

#include <QFile>
#include <QString>

static void put(const char *name, const QByteArray &bytes)
{
    QFile file(QStringLiteral(PARVANE_CORPUS_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", name);
}

int main()
{
    put("eof-only.wmf", MetafileWriter().eof().bytes());
    MetafileWriter shapes({0, 0, 2880, 1440, 1440}, 3);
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
    put("huge-record.wmf", MetafileWriter().rawRecord(0x7FFFFFFF, 0x0213, {1, 2}).eof().bytes());
    put("zero-record.wmf", MetafileWriter().rawRecord(0, 0x0213, {1, 2}).eof().bytes());
    put("negative-count.wmf", MetafileWriter().record(0x0325, {-5, 1, 2}).eof().bytes());
    put("cut-record.wmf", MetafileWriter().lineTo(1, 1).rawRecord(5, 0x0213, {7}).bytes());
    put("select-outside.wmf",
        MetafileWriter({}, 2).pen(0, 1, 0, 0, 0).select(30000).select(-3).eof().bytes());
    put("unknown.wmf", MetafileWriter().record(0x0001, {}).eof().bytes());
    put("bad-bounds.wmf", MetafileWriter({100, 0, 50, 100, 10}).eof().bytes());
}
