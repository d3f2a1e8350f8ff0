#ifndef PARVANE_STARTUP_H
#define PARVANE_STARTUP_H

#include <functional>

class QWidget;

// The whole run of the program: start-up, the event loop and the exit. Returns the program's
// result: the event loop's, or -1 when the shared clipboard could not be made ready.
// beforeEventLoop runs once the main window is shown (tests drive the run from there).
int runParvane(int argc, char **argv, const std::function<void()> &beforeEventLoop = {});

// The style and the font the dialogs' fixed layouts are made for.
void setProgramLook();

// Shows the window and makes it the active one. A display without a window manager activates
// no window by itself, and until something does, none of the window's shortcuts works.
void showMainWindow(QWidget *window);

#endif
