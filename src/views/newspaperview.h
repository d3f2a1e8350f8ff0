#ifndef PARVANE_NEWSPAPERVIEW_H
#define PARVANE_NEWSPAPERVIEW_H

#include "views/documentview.h"

// The view of a newspaper: the pages of the first section edge to edge in a grid, filled row by
// row when the document's Arrange flag is set (Column pages across), else column by column (Row
// pages down), with a 50-pixel margin around at any zoom.
class CTNewsPaperView : public CTDocumentView
{
    Q_OBJECT
public:
    explicit CTNewsPaperView(QWidget *parent = nullptr, const char *name = nullptr);
    ~CTNewsPaperView() override;

    int columnCount() const;
    int rowCount() const;
    // Only the first section's pages are laid out.
    bool showsPage(const CTPage *page) const override;

public slots:
    void slotDocumentChanged(int code) override;

protected:
    void drawPages(QPainter *painter, const QRect &area, int bufferX, int bufferY) override;
};

#endif
