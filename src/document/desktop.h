#ifndef PARVANE_DESKTOP_H
#define PARVANE_DESKTOP_H

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

class CTBlock;

// The blocks of a view that stick out of their page. They stay in their page's list and carry
// the desktop flag; this is a second index of them, drawn and hit-tested beside the pages. It
// never deletes a block.
class CTDesktop : public QObject
{
    Q_OBJECT
public:
    explicit CTDesktop(const QString &name = QString());
    ~CTDesktop() override;

    void addBlock(CTBlock *block);
    CTBlock *removeBlock(CTBlock *block);
    // Numbers count from 1.
    CTBlock *block(uint number) const;
    int count() const { return int(m_blocks.size()); }
    const QList<CTBlock *> &blocks() const { return m_blocks; }
    // The topmost block under a point in document coordinates.
    CTBlock *blockAt(const QPoint &p) const;
    // Adds the blocks meeting the rectangle whose pages do not: the view collects those.
    void blocksInRect(const QRect &rect, QList<CTBlock *> *blocks) const;

private:
    QList<CTBlock *> m_blocks;
};

#endif
