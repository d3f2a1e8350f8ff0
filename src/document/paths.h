#ifndef PARVANE_PATHS_H
#define PARVANE_PATHS_H

#include <QString>

// Every installed or system path the program uses comes from here, so that tests can point the
// program at folders of their own. The defaults are the installed locations.
class Paths
{
public:
    // The shared data root, "/usr/share/Brevoxa" when installed.
    static QString dataRoot();
    static void setDataRoot(const QString &folder);

    // The system's temporary folder, "/var/tmp".
    static QString varTmp();
    static void setVarTmp(const QString &folder);

    // The home folder; by default that of the real user id's entry in the user database, empty
    // when there is none.
    static QString home();
    static void setHome(const QString &folder);

    // Below the data root.
    static QString dtdFile(); // Parvane/etc/parvane.dtd
    static QString sharedSettingsFile(); // Parvane/etc/parvane.ini
    static QString splashFile(); // Parvane/images/splash.bmp
    static QString docsFolder(); // Parvane/docs/en
    static QString binFolder(); // bin
    static QString pastehubProgram(); // bin/pastehub
    static QString helpdeckProgram(); // bin/helpdeck
    static QString sharedFontsFolder(); // fonts/ (with its slash)
    static QString sharedImagesFolder(); // images/ (with its slash)
    static QString defaultPaletteFile(); // palettes/default.bxpal
    static QString defaultPatternFile(); // patterns/default.bxptt
    static QString defaultGradientFile(); // gradients/default.bxgdt
    static QString dataPath(const QString &relative);

    // Below the system's temporary folder.
    static QString sharedClipboardFolder(); // BXClipboard/ (with its slash), shared by all users
    // The clipboard server's folder of the real user id: BXClipboard/<uid>/ (with its slash).
    static QString clipboardFolder();
    static QString runFolder(qint64 pid); // Parvane_<pid>

    // The per-user tree "<home>/Brevoxa" and its folders.
    static QString userFolder();
    static QString userPath(const QString &relative);
    static QString userSettingsFile(); // Parvane/etc/parvane.ini

    // Back to the installed defaults (tests call it between cases).
    static void reset();
};

#endif
