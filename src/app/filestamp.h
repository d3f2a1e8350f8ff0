#ifndef PARVANE_FILESTAMP_H
#define PARVANE_FILESTAMP_H

#include <QString>
#include <QtGlobal>

// What a file on disk was when the program last read or wrote it, enough to tell that another
// program, or another window of this one, has saved over it since: a save replaces the file
// (a new one takes its name), an edit in place changes its time or size.
class FileStamp
{
public:
    FileStamp() = default;

    // The file as it is now; a null stamp when there is none at the path.
    static FileStamp of(const QString &fileName);

    bool isNull() const { return !m_exists; }
    // Whether the file at the path is no longer the one stamped. A null stamp (nothing read or
    // written yet) and a file that is gone since count as unchanged: nobody's work is there.
    bool changedOnDisk(const QString &fileName) const;

    bool operator==(const FileStamp &other) const = default;

private:
    bool m_exists = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
};

#endif
