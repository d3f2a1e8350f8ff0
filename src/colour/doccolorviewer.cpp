#include "colour/doccolorviewer.h"

#include "colour/pickers/colordialog.h"
#include "colour/doccolorhost.h"
#include "document/colorvalue.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStatusBar>

namespace {

constexpr int textSwatch = 0;
constexpr int borderSwatch = 1;
constexpr int backgroundSwatch = 2;
constexpr int textBackgroundSwatch = 3;

constexpr const char *toolTips[CTDocColorViewer::swatchCount]
        = {"Text Color", "Border Color", "Background Color", "Text background Color"};

bool isSwatch(int index) { return index >= 0 && index < CTDocColorViewer::swatchCount; }

} // namespace

CTColorLabel::CTColorLabel(CTDocColorViewer *viewer, int index, QWidget *parent)
    : QLabel(parent), m_viewer(viewer), m_index(index)
{
    setFixedSize(20, 20);
    setAlignment(Qt::AlignCenter);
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
    setText(none ? QStringLiteral("T") : QString());
}

void CTColorLabel::mousePressEvent(QMouseEvent *event)
{
    m_viewer->selectSwatch(m_index);
    event->accept();
}

void CTColorLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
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
        m_swatches[std::size_t(i)] = label;
    }
    setFixedSize(80, 20);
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

void CTDocColorViewer::chooseColor()
{
    const DocColorHost *host = DocColorHost::current();
    if (!host)
        return;
    QColor color = host->documentColor(m_current);
    const bool allowTransparent
            = m_current == backgroundSwatch || m_current == textBackgroundSwatch;
    if (CTColorDialog::getColor(0, color, this, allowTransparent).isValid())
        applyColor(nullptr, color);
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
    slotWordProcessorActive(true);
    const DocColorHost *host = DocColorHost::current();
    if (!host)
        return;
    for (int i = 0; i < swatchCount; ++i)
        swatch(i)->showColor(host->documentColor(i));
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
        return;
    }
    if (m_current == textSwatch || m_current == textBackgroundSwatch) {
        m_current = borderSwatch;
        swatch(m_current)->setState(CTColorLabel::Current);
    }
    swatch(textSwatch)->setState(CTColorLabel::Disabled);
    swatch(textBackgroundSwatch)->setState(CTColorLabel::Disabled);
}

void CTDocColorViewer::slotBlockColor()
{
    DocColorHost *host = DocColorHost::current();
    QColor background;
    QColor border;
    if (!host || !host->selectedBlockColors(&background, &border))
        return;
    swatch(backgroundSwatch)->showColor(background);
    host->setDocumentColor(backgroundSwatch, background);
    host->setDocumentColor(borderSwatch, border);
    swatch(borderSwatch)->showColor(border);
}
