#ifndef PARVANE_DOCCOLORHOST_H
#define PARVANE_DOCCOLORHOST_H

class QColor;

// What the document colour swatches read from and store into the open document and its block
// selection. Whoever opens a document makes it the current host; without one no document is
// open and the swatches do not ask for colours.
class DocColorHost
{
public:
    virtual ~DocColorHost() = default;

    // Document colours by swatch index: 0 text, 1 border, 2 background, 3 text background.
    virtual QColor documentColor(int index) const = 0;
    virtual void setDocumentColor(int index, const QColor &color) = 0;
    // The background and border colours of the one block the select tool holds; false when it
    // holds none or several, or the view's tool is not the select tool.
    virtual bool selectedBlockColors(QColor *background, QColor *border) const = 0;

    static DocColorHost *current();
    static void setCurrent(DocColorHost *host);
};

#endif
