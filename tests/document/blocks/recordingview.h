#ifndef PARVANE_TESTS_RECORDINGVIEW_H
#define PARVANE_TESTS_RECORDINGVIEW_H

#include "document/blocks/block.h"
#include "document/viewhost.h"

#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRect>

// A view host keeping the repaints and active-block changes the blocks asked for, in order, and
// giving painters on a picture of its own. Current while it exists.
class RecordingView : public ViewHost
{
public:
    RecordingView() : m_buffer(400, 600, QImage::Format_RGB32)
    {
        m_buffer.fill(Qt::white);
        setCurrent(this);
    }

    void repaintBlock(CTBlock *block) override
    {
        if (block)
            repaintedBlocks.append(block);
    }
    void repaintContents(const QRect &rect) override { repaintedContents.append(rect); }
    std::unique_ptr<QPainter> pagePainter(const CTPage *page) override
    {
        return page ? std::make_unique<QPainter>(&m_buffer) : nullptr;
    }
    void setActiveBlock(CTBlock *block) override
    {
        activeBlockCalls.append(block);
        m_activeBlock = block;
    }
    void setRasterOp(QPainter *painter, RasterOp op) override
    {
        if (op == RasterOp::NotXor)
            painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        else if (op == RasterOp::Xor)
            painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    }
    // Only presses and releases differ from the event's own buttons.
    MouseState mouseState(const QMouseEvent *event) const override
    {
        Qt::MouseButtons buttons = event->buttons();
        if (event->type() == QEvent::MouseButtonPress)
            buttons &= ~event->button();
        else if (event->type() == QEvent::MouseButtonRelease)
            buttons |= event->button();
        return {buttons, event->modifiers()};
    }

    CTBlock *getActiveBlock() const override { return m_activeBlock; }
    const QImage &backBuffer() const { return m_buffer; }
    void clearRecords()
    {
        repaintedBlocks.clear();
        repaintedContents.clear();
        activeBlockCalls.clear();
    }

    QList<CTBlock *> repaintedBlocks;
    QList<QRect> repaintedContents;
    QList<CTBlock *> activeBlockCalls; // nulls included

private:
    QImage m_buffer;
    QPointer<CTBlock> m_activeBlock; // a view never keeps a block that was deleted
};

#endif
