#ifndef PARVANE_FILEDIR_H
#define PARVANE_FILEDIR_H

#include <QByteArrayList>
#include <QFileInfoList>
#include <QString>
#include <QStringList>

#include <memory>

class QDir;
class QFile;

// The shell's file-system chores: searching a tree for files by name and content, creating and
// testing one file or folder, copying and deleting files and folder trees, splitting paths.
// A folder is never one through a symbolic link: links are copied and deleted as themselves.
class CTFileDir
{
public:
    // No name: neither file nor folder; the "Yes to All" state stays as it is.
    CTFileDir();
    // Sets the process-wide "Yes to All" state to confirm; a non-empty name makes a file object
    // (isFile) or a folder object.
    CTFileDir(const QString &name, bool confirm, bool isFile);
    ~CTFileDir();

    CTFileDir(const CTFileDir &) = delete;
    CTFileDir &operator=(const CTFileDir &) = delete;

    // A folder object creates the folder name (relative names below its own folder); a file
    // object creates or truncates its own file, whatever name says.
    bool create(const QString &name);
    bool exists() const;

    static bool isFolder(const QString &path);
    static bool removeFile(const QString &path);
    // The text before the last "/"; empty without one or when it is the first character.
    static QString folderOf(const QString &path);
    // The text after the last "/"; empty without one.
    static QString fileNameOf(const QString &path);

    bool copyFile(const QString &source, const QString &destinationFolder);
    // Exclusions are Latin-1 paths compared as exact strings.
    bool copy(const QString &source, const QString &destinationFolder, bool recursive,
              const QByteArrayList &exclusions);
    // Deletes a file, or a folder tree after asking for each entry unless "Yes to All" holds;
    // thirdButton is the text of the answer that stops.
    bool remove(const QString &path, const QString &thirdButton);

    // Depth first, a folder's own match before the matches inside it; symbolic links are not
    // followed. With both name and text empty nothing matches.
    QStringList findFiles(const QString &folder, const QString &name, const QString &text);
    // Looks only at the first 1000 bytes; resets the "Yes to All" state.
    bool fileContains(const QString &path, const QString &text);
    static QString readFileStart(const QString &path);

private:
    bool listFolder(const QString &path);

    QFileInfoList m_lastListing;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QDir> m_folder;
    QString m_name;
};

#endif
