/*
 * Takes a file's identity, size and modification time from stat, and compares a stored stamp with
 * a fresh one to notice a replaced or edited file.
 */
#include "app/filestamp.h"

#include <QFile>

#include <sys/stat.h>

FileStamp FileStamp::of(const QString &fileName)
{
    FileStamp stamp;
    struct stat info;
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return stamp;
    stamp.m_exists = true;
    stamp.m_device = quint64(info.st_dev);
    stamp.m_inode = quint64(info.st_ino);
    stamp.m_size = qint64(info.st_size);
    // Seconds and nanoseconds in one number: 5 s and 20 ns become 5000000020.
    stamp.m_modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

bool FileStamp::changedOnDisk(const QString &fileName) const
{
    if (isNull())
        return false;
    const FileStamp now = of(fileName);
    return !now.isNull() && now != *this;
}
