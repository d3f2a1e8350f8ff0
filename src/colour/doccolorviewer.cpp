/*
 * Shows the document's colours as swatches in the status bar and lets the user change them. A
 * press on a label makes its swatch current; a double click runs the colour dialog, and the choice
 * passes through applyColor() to the signal's receivers. The slots bring document and block
 * changes back into the labels. Press, dialog and enabling all work on m_current, which always
 * holds a valid swatch index.
 */
#include "colour/doccolorviewer.h"

#include "app/parvane.h"
#include "colour/pickers/colordialog.h"
#include "document/blocks/block.h"
#include "document/blocks/border.h"
#include "document/colorvalue.h"
#include "document/document.h"
#include "tools/select.h"
#include "views/documentview.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStatusBar>

namespace {

// These numbers are at once positions in m_swatches and toolTips and the colour indices passed to
// the document, so they cannot be renumbered here alone.
constexpr int textSwatch = 0;
constexpr int borderSwatch = 1;
constexpr int backgroundSwatch = 2;
constexpr int textBackgroundSwatch = 3;

constexpr const char *toolTips[CTDocColorViewer::swatchCount]
        = {"Text Color", "Border Color", "Background Color", "Text background Color"};

bool isSwatch(int index) { return index >= 0 && index < CTDocColorViewer::swatchCount; }

// The main window's open document; null when none is open.
CTDocument *currentDocument()
{
    const CTParvane *window = CTParvane::instance();
    return window ? window->document() : nullptr;
}

// The one block the select tool of the main window's view holds; null for none or several, or
// while another tool is on.
const CTBlock *selectedBlock()
{
    const CTParvane *window = CTParvane::instance();
    const CTDocumentView *view = window ? window->documentView() : nullptr;
    // The cast gives null for a null agent as well as for another tool, so one test covers both.
    const auto *select = view ? dynamic_cast<const CTSelect *>(view->getAgent()) : nullptr;
    return select ? select->selectedBlock() : nullptr;
}

} // namespace

CTColorLabel::CTColorLabel(CTDocColorViewer *viewer, int index, QWidget *parent)
    : QLabel(parent), m_viewer(viewer), m_index(index)
{
    setFixedSize(20, 20);
    setAlignment(Qt::AlignCenter);
    // Lets the label paint the Window colour that showColor() puts into its palette.
    setAutoFillBackground(true);
}

void CTColorLabel::setState(int state)
{
    switch (state) {
    case Available:
        setEnabled(true);
        setLineWidth(1);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    // Only the frame style changes here. A label coming from Disabled must pass through Available
    // first, or it stays disabled with the wide line.
    case Current:
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        break;
    case Disabled:
        setEnabled(false);
        setLineWidth(4);
        setFrameStyle(QFrame::Panel | QFrame::Plain);
        break;
    default:
        break;
    }
}

void CTColorLabel::showColor(const QColor &color)
{
    const bool none = isNoColor(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, none ? QColor(192, 192, 192) : color);
    setPalette(palette);
    // The empty text removes a "T" left by an earlier no-colour value.
    setText(none ? QStringLiteral("T") : QString());
}

void CTColorLabel::mousePressEvent(QMouseEvent *event)
{
    m_viewer->selectSwatch(m_index);
    event->accept();
}

void CTColorLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers a press before the double click, so this swatch is already current when
    // chooseColor() reads m_current.
    m_viewer->chooseColor();
    event->accept();
}

CTDocColorViewer::CTDocColorViewer(QStatusBar *statusBar) : QWidget(statusBar)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < swatchCount; ++i) {
        auto *label = new CTColorLabel(this, i, this);
        label->setToolTip(QString::fromLatin1(toolTips[i]));
        label->setState(CTColorLabel::Available);
        layout->addWidget(label);
        // The labels are children of this widget, which deletes them; the array only points to
        // them.
        m_swatches[std::size_t(i)] = label;
    }
    // Four labels of 20 pixels without margins or spacing fill the 80 exactly, so another swatch
    // count or label size needs another width.
    setFixedSize(80, 20);
    // Set directly, since selectSwatch() returns early for the index that is already current.
    swatch(m_current)->setState(CTColorLabel::Current);
    if (statusBar)
        statusBar->addPermanentWidget(this, 0);
}

void CTDocColorViewer::selectSwatch(int index)
{
    if (index == m_current || !isSwatch(index))
        return;
    swatch(m_current)->setState(CTColorLabel::Available);
    m_current = index;
    swatch(m_current)->setState(CTColorLabel::Current);
}

// The starting colour comes from the document, not from the label, and the dialog works on a local
// copy, so Cancel changes neither.
void CTDocColorViewer::chooseColor()
{
    // 1.
    CTDocument *document = currentDocument();
    if (!document)
        return;
    // 2.
    QColor color = document->color(uint(m_current));
    const bool allowTransparent
            = m_current == backgroundSwatch || m_current == textBackgroundSwatch;
    // 3.
    if (CTColorDialog::getColor(0, color, this, allowTransparent).isValid())
        applyColor(document, color);
}

void CTDocColorViewer::applyColor(CTDocument *, const QColor &color)
{
    if (!isSwatch(m_current))
        return;
    swatch(m_current)->showColor(color);
    emit signalDocColorChanged(m_current, color);
}

void CTDocColorViewer::updateColors()
{
    // Runs before the document check, so the text swatches are enabled even when no document is
    // open; the labels then keep the colours they last showed.
    slotWordProcessorActive(true);
    const CTDocument *document = currentDocument();
    if (!document)
        return;
    for (int i = 0; i < swatchCount; ++i)
        swatch(i)->showColor(document->color(uint(i)));
}

void CTDocColorViewer::slotDocColorChanged(int index, QColor color)
{
    if (isSwatch(index))
        swatch(index)->showColor(color);
}

void CTDocColorViewer::slotWordProcessorActive(bool active)
{
    if (active) {
        swatch(textSwatch)->setState(CTColorLabel::Available);
        swatch(textBackgroundSwatch)->setState(CTColorLabel::Available);
        // A text swatch that stayed current (the first one, from the start) keeps that look.
        if (m_current == textSwatch || m_current == textBackgroundSwatch)
            swatch(m_current)->setState(CTColorLabel::Current);
        return;
    }
    // A disabled swatch must not stay current, or picked colours would still go to it, so the
    // border swatch takes over. The old label needs no reset because Disabled replaces its frame
    // below. When text editing starts again, the border swatch stays current.
    if (m_current == textSwatch || m_current == textBackgroundSwatch) {
        m_current = borderSwatch;
        swatch(m_current)->setState(CTColorLabel::Current);
    }
    swatch(textSwatch)->setState(CTColorLabel::Disabled);
    swatch(textBackgroundSwatch)->setState(CTColorLabel::Disabled);
}

void CTDocColorViewer::slotBlockColor()
{
    // 1.
    CTDocument *document = currentDocument();
    const CTBlock *block = selectedBlock();
    if (!document || !block)
        return;
    // 2.
    const QColor background = block->backgroundColor();
    // A block without a border object gives an invalid colour, which goes to the document and the
    // label like any other.
    const QColor border = block->border() ? block->border()->color() : QColor();
    swatch(backgroundSwatch)->showColor(background);
    // The document's slot is called directly and signalDocColorChanged is not emitted here, unlike
    // in applyColor(), where the user has picked a colour.
    document->slotDocColorChanged(backgroundSwatch, background);
    document->slotDocColorChanged(borderSwatch, border);
    swatch(borderSwatch)->showColor(border);
}
