#ifndef PARVANE_DOCUMENTCOLORS_H
#define PARVANE_DOCUMENTCOLORS_H

#include "colour/doccolorhost.h"

class CTDocument;

// The open document as the colour swatches see it: its four colours and the colours of the
// one block the select tool holds. Current while the main window holds a document.
class DocumentColors : public DocColorHost
{
public:
    explicit DocumentColors(CTDocument *document) : m_document(document) { }

    QColor documentColor(int index) const override;
    void setDocumentColor(int index, const QColor &color) override;
    bool selectedBlockColors(QColor *background, QColor *border) const override;

private:
    CTDocument *m_document;
};

#endif
