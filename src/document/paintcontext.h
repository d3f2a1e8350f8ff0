#ifndef PARVANE_PAINTCONTEXT_H
#define PARVANE_PAINTCONTEXT_H

// What the document is drawn for. While a page is printed nothing that is there for the screen
// alone reaches it: no selection of text or cells, caret, handle, formatting or overflow mark,
// grid or guide; text and pictures are drawn for a device of any resolution. Every paint path of
// pages, blocks, tables, text and objects asks printing() before it draws such a mark, so that
// what is printed is the document alone whichever command left the mark behind.
class PaintContext
{
public:
    static bool printing() { return s_printing > 0; }

    // Printing from construction to destruction; scopes nest.
    class Printing
    {
    public:
        Printing() { ++s_printing; }
        ~Printing() { --s_printing; }
        Printing(const Printing &) = delete;
        Printing &operator=(const Printing &) = delete;
    };

private:
    static inline int s_printing = 0;
};

#endif
