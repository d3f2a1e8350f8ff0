#ifndef PARVANE_TEXTDOCVIEW_H
#define PARVANE_TEXTDOCVIEW_H

#include "views/documentview.h"

#include <QLabel>

// The floating label that names the page the vertical slider stands for while it is dragged.
// It stays where its geometry put it: move() is ignored.
class CTPageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CTPageLabel(QWidget *parent = nullptr);

public slots:
    void move(int x, int y);
};

// The view of a text document: every page of every section one below the other in a single
// column, 50 pixels from the contents' left and top edges at any zoom, 9 units apart.
class CTTextDocView : public CTDocumentView
{
    Q_OBJECT
public:
    explicit CTTextDocView(QWidget *parent = nullptr, const char *name = nullptr);
    ~CTTextDocView() override;

    CTPageLabel *pageLabel() const { return m_label.get(); }

public slots:
    void slotDocumentChanged(int code) override;
    void slotSliderMoved(int value);
    void slotSliderReleased();
    void slotSliderPressed();

protected:
    void drawPages(QPainter *painter, const QRect &area, int bufferX, int bufferY) override;

private:
    std::unique_ptr<CTPageLabel> m_label;
};

#endif
