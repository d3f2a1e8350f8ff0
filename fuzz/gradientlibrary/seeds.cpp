// Writes the seed files of the gradient library fuzz target into its corpus folder. The shipped
// library is copied there by hand from the build (data/gradients/default.bxgdt).
#include "colour/fills/gradientlibrary.h"
#include "colour/fills/librarystream.h"

#include <QDataStream>
#include <QFile>

namespace {

bool writeSeed(const char *name, const QByteArray &bytes)
{
    QFile file(QStringLiteral(PARVANE_CORPUS_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray streamOf(qint32 count, qint32 columns, qint32 rows, int cells)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    LibraryStream::prepare(out);
    out << count << columns << rows << QStringLiteral("wide");
    for (int i = 0; i < cells; ++i)
        out << qint32(200) << qint32(50) << qint32(36) << qint32(180) << qint32(0) << qint32(50)
            << qint32(70) << qint32(50) << qint32(50) << qint32(0) << quint32(0xffffffff)
            << quint32(0xff000000);
    return bytes;
}

} // namespace

int main()
{
    GradientLibrary::Fields one;
    one.push_back(std::make_unique<CTGradientFieldEdit>());
    const QByteArray single = GradientLibrary::encode(one);
    QByteArray pastTheEnd = single;
    pastTheEnd[3] = 5; // a count of 5 over one field
    QByteArray negative(4, char(0xff));
    bool ok = writeSeed("empty.bxgdt", QByteArray()) && writeSeed("negative-count.bxgdt", negative)
            && writeSeed("new-library.bxgdt", single)
            && writeSeed("count-past-the-end.bxgdt", pastTheEnd)
            && writeSeed("five-by-one.bxgdt", streamOf(1, 5, 1, 5));
    return ok ? 0 : 1;
}
