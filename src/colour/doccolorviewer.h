#ifndef PARVANE_DOCCOLORVIEWER_H
#define PARVANE_DOCCOLORVIEWER_H

#include <QColor>
#include <QLabel>
#include <QWidget>

#include <array>

class CTDocColorViewer;
class CTDocument;
class QStatusBar;

// One swatch of the document colours; a press makes it current, a double click picks its colour.
class CTColorLabel : public QLabel
{
    Q_OBJECT
public:
    enum State { Available = 0, Current = 1, Disabled = 2 };

    CTColorLabel(CTDocColorViewer *viewer, int index, QWidget *parent);

    void setState(int state);
    // The colour as background; the no-colour value as a grey "T".
    void showColor(const QColor &color);

    int index() const { return m_index; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    CTDocColorViewer *m_viewer;
    int m_index;
};

// The four document colour swatches of the status bar: 0 text, 1 border, 2 background and
// 3 text background. One of them is the current swatch, which picked colours go to.
class CTDocColorViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int swatchCount = 4;

    // Adds itself to the status bar as a permanent widget.
    explicit CTDocColorViewer(QStatusBar *statusBar);

    void selectSwatch(int index);
    // Runs the colour dialog for the current swatch; nothing without an open document.
    void chooseColor();
    // Shows the colour in the current swatch and announces it. The document stores it through
    // its own slot.
    void applyColor(CTDocument *document, const QColor &color);
    // Shows the open document's colours and enables the text swatches.
    void updateColors();

    int currentSwatch() const { return m_current; }
    CTColorLabel *swatch(int index) const { return m_swatches.at(std::size_t(index)); }

signals:
    void signalDocColorChanged(int index, QColor color);

public slots:
    // Shows a colour in a swatch without announcing it.
    void slotDocColorChanged(int index, QColor color);
    // The text swatches are usable only while text is being edited.
    void slotWordProcessorActive(bool active);
    // The block selection changed: one selected block lends its background and border colours.
    void slotBlockColor();

private:
    int m_current = 0;
    std::array<CTColorLabel *, swatchCount> m_swatches {};
};

#endif
