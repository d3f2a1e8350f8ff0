#ifndef PARVANE_LAYOUTHOST_H
#define PARVANE_LAYOUTHOST_H

#include <QObject>

class CTBlock;
class CTTextBlock;

// The text layout as text blocks see it: a block asks for its chain to be laid out again, and
// hears when a block was. The text engine implements it and makes itself current when it is
// made; without it nothing is laid out and nothing is announced.
class LayoutHost : public QObject
{
    Q_OBJECT
public:
    explicit LayoutHost(QObject *parent = nullptr);
    ~LayoutHost() override;

    // Lays out the chain of the block in the mode; a null block does nothing. Modes: 0 from
    // the previous block, 1 this block, 2 whole chain, 3 from here on, 4 from the previous
    // block up to this one.
    virtual void wrap(CTTextBlock *block, int arg, int mode);
    // As wrap, but asked from inside a layout (a cell growing while its text is laid out) it
    // runs once that layout has ended.
    virtual void wrapWhenFree(CTTextBlock *block, int arg, int mode);

    // Never null: without a text engine the host that lays out nothing.
    static LayoutHost *current();
    static void setCurrent(LayoutHost *host);

signals:
    void wrapped(CTBlock *block);
};

#endif
