#ifndef PARVANE_DROPCAPSTATE_H
#define PARVANE_DROPCAPSTATE_H

#include <QSize>

// What an undo record keeps of a paragraph's drop cap to give it back: whether the paragraph
// shows one, and the size of its drop cap rectangle, which the file keeps with or without one.
// An invalid size leaves the rectangle as it is.
struct DropCapState
{
    bool shown = false;
    QSize size;
};

#endif
