#ifndef PARVANE_HELPLAUNCHER_H
#define PARVANE_HELPLAUNCHER_H

#include <QString>

#include <sys/types.h>

// Opens a help page, given by its path below the documentation folder (empty: the index), in
// the help viewer. A viewer that already runs is stopped first, so that only one runs. Returns
// at once; false when the viewer could not be started (the error went to the error stream).
bool showHelpPage(const QString &page);

// Whether a help viewer runs; its process id is then in helpViewerPid().
bool findHelpViewer();
pid_t helpViewerPid();

// Help > home page: starts the default browser on the home page, or tells the user why not.
void openHomePage(const QString &defaultBrowser);

// Starts a browser (its path and its program name) on the home page; does nothing for an empty
// path. False when it could not be started.
bool launchBrowser(const QString &path, const QString &programName);

// The address of the program's home page.
QString homePageAddress();

#endif
