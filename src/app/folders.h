#ifndef PARVANE_FOLDERS_H
#define PARVANE_FOLDERS_H

#include <QString>

class QWidget;

// The per-user folder tree and the temporary folder of this run, and the start-up sweep of
// temporary folders that ended runs left behind.
class Folders
{
public:
    // Parent for the error boxes.
    explicit Folders(QWidget *parent = nullptr);

    QString userFolder() const { return m_userFolder; }
    QString tempFolderPath() const { return m_tempFolder; }

    // Creates the user folder tree, each folder only when missing. False (after telling the
    // user) when the user folder itself is not there and cannot be made.
    bool createUserFolders();

    // Creates (true) or removes (false) this run's temporary folder, telling the user on failure.
    bool tempFolder(bool create);

    // Deletes the files and links in a folder, then the folder; folders inside are left, so
    // that the removal then fails.
    static bool removeFolder(const QString &path);

    // Removes the folders "Parvane_<pid>" whose process has ended.
    static void sweepStaleTempFolders();

private:
    QWidget *m_parent;
    QString m_userFolder;
    QString m_tempFolder;
};

#endif
