/*
 * Writes a whole file through QSaveFile, so the target path gets the new contents only when commit
 * succeeds. The order is open, writeAll, finish; write runs all three.
 */
#include "document/file/wholefile.h"

#include <QSaveFile>

namespace WholeFile {

bool open(QSaveFile &file, QString *why)
{
    if (file.open(openMode))
        return true;
    if (why)
        *why = file.errorString();
    return false;
}

bool writeAll(QSaveFile &file, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the bytes, so the rest is offered again; a result of 0
        // ends the loop as a failure.
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += qsizetype(written);
    }
    return true;
}

bool finish(QSaveFile &file, bool written, QString *why)
{
    // After a failed write commit is skipped, which leaves an existing target as it was.
    if (written && file.commit())
        return true;
    if (why)
        *why = file.errorString();
    file.cancelWriting();
    return false;
}

bool write(const QString &path, QByteArrayView bytes, QString *why)
{
    QSaveFile file(path);
    return open(file, why) && finish(file, writeAll(file, bytes), why);
}

} // namespace WholeFile
