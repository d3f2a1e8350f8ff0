#ifndef PARVANE_OBJECTBLOCK_H
#define PARVANE_OBJECTBLOCK_H

#include "document/blocks/block.h"
#include "pictures/shrunkpicture.h"

#include <QPixmap>
#include <QPoint>

#include <functional>

class CTArtText;
class CTChartObject;
class CTMaster_Calendar;
class CTPixmap;
class CTStretch;

// A block holding one object: a picture, a chart, a calendar or art text, drawn fitted into
// the outline through a cached picture. A picture is a shared resource of which the block
// holds one use; the other objects belong to the block. An object the block stops holding
// passes to the undo record of that change.
class CTObjectBlock : public CTBlock
{
    Q_OBJECT
public:
    enum HeldKind { Nothing = 0, Picture = 1, Chart = 2, Calendar = 3, ArtText = 5 };
    enum PictureMode { Clip = 0, Scale = 1, Stretch = 2 };

    CTObjectBlock(std::unique_ptr<CTGShape> outline, CTTextBlock *parent, int flags);
    CTObjectBlock(std::unique_ptr<CTGShape> outline, CTPage *page, int flags);
    CTObjectBlock(CTTextBlock *parent, int flags);
    CTObjectBlock(CTPage *page, int flags);
    ~CTObjectBlock() override;

    // A new block with a rectangular outline the picture's size at (x, y), holding a new
    // picture made from the image; null when the picture cannot be made. Not in the page's
    // list yet.
    static CTObjectBlock *createForImage(CTPage *page, const QImage &image, QPoint at);
    // A block on the page read from a clipboard payload; null, with nothing kept, when the
    // payload held no readable block with an outline.
    static std::unique_ptr<CTObjectBlock> fromPayload(CTPage *page, const QString &payload);

    // Before a block that could not be read is thrown away: gives back the picture uses its
    // reading took, keeping the pictures listed for the references still to be read.
    void returnReadPictures();

    // With noUndo nothing is recorded and the caller owns what was held before; otherwise the
    // record made owns it.
    void insertImage(CTPixmap *picture, bool noUndo);
    // Gives back the held picture's use and holds the picture instead, without undo: a block
    // pasted from another document named a picture of that document.
    void replacePicture(CTPixmap *picture);
    void insertChart(CTChartObject *chart, bool noUndo);
    void insertCalendar(CTMaster_Calendar *calendar, bool noUndo);
    void insertArtText(CTArtText *artText, bool noUndo);
    void clear(bool noUndo);
    void setPictureMode(int mode, bool noUndo);
    void setPictureOffset(int x, int y, bool noUndo);

    int heldKind() const { return m_heldKind; }
    QObject *heldObject() const { return m_heldObject; }
    CTPixmap *picture() const;
    CTChartObject *chart() const;
    CTMaster_Calendar *calendar() const;
    CTArtText *artText() const;
    int pictureMode() const { return m_pictureMode; }
    QPoint pictureOffset() const { return m_pictureOffset; }
    QPixmap cachedPicture() const { return m_cachedPicture; }
    void dropCachedPicture()
    {
        m_cachedPicture = QPixmap();
        markChanged();
    }
    // The outline's bounding rectangle with the outline's rotation undone.
    QRect unrotatedRect() const;
    // "Remove " and the held kind's name.
    QString removeText() const;

    // Fills the context menu without showing it; insertMenuItems shows it.
    void fillContextMenu(QMenu *menu);

    // CTBlock.
    void writeXml(CTXmlWriter &writer, bool flag) override;
    void drawContents(QPainter *painter, const QRect &rect) override;
    CTBlock *blockAt(int x, int y) override;
    void blocksInRect(const QRect &rect, QList<CTBlock *> *blocks) override;
    void invalidate(bool dropCache) override;
    void insertMenuItems(const QPoint &screenPoint, QMenu *menu) override;
    void activate() override;
    void deactivate() override;
    void keyPress(QKeyEvent *event) override;
    void keyRelease(QKeyEvent *event) override;
    void mouseMove(QMouseEvent *event, int x, int y) override;
    void mousePress(QMouseEvent *event, int x, int y) override;
    void mouseRelease(QMouseEvent *event, int x, int y) override;
    void mouseDoubleClick(QMouseEvent *event, int x, int y) override;
    void copyToClipboard(QString &kind) override;
    void pasteFromText(const QString &payload) override;
    void readXml(CTOpen *reader, bool takeId) override;

public slots:
    void resize(CTPrlgramm frame, double sx, double sy) override;
    void skew(CTPrlgramm frame, double sx, double sy) override;
    void rotate(QPoint center, double angle) override;
    void moveBy(int dx, int dy) override;
    void slotInsertChart();
    void slotInsertImage();
    void slotInsertArtText();
    void slotInsertCalendar();
    void slotClip();
    void slotClear();
    void slotScale();
    void slotStretch();

signals:
    void signalActivate();
    void signalDeactivate();

private:
    void init();
    // Gives back the picture uses the held object took while being read, keeping the pictures
    // listed; a held picture is no longer held.
    void returnHeldPictureUses();
    // Makes the object the held one; the previous one is the caller's (or a record's).
    void hold(int kind, QObject *object);
    // With a part (in block coordinates) only that part is made, at factor of its size.
    void renderCache(QPainter *painter, const QRect &part, double factor);
    // The held picture fitted by the picture mode through the stretch; a vector picture is
    // rendered at detail times the size asked for a block.
    QPixmap fittedPicture(CTStretch &stretch, double detail);
    // The contents for a printed sheet, at its resolution and cut to the outline's path.
    void printContents(QPainter *painter, const QRect &rect);
    // Draws through the painter, into the outline as scale() fits a picture of the size.
    void printScaled(QPainter *painter, QSize size, const std::function<void(QPainter *)> &draw);
    // A vector picture played onto the sheet as the fitting the mode asks for would place it;
    // false where the fitting is no mere move or scaling (a warp, a turned clip).
    bool printVectorPicture(QPainter *painter, const QRect &part);
    // The dotted frame of a clipped picture, shifted by delta; drawn twice it is gone.
    void drawPictureFrame(QPainter *painter, QPoint delta);
    bool isClippedPicture() const;
    void readChild(CTOpen *reader, const QString &name);

    int m_pictureMode = Clip;
    QPixmap m_cachedPicture;
    // What the cached picture shows of a large block; null when it shows the whole block.
    QRect m_cachedPart;
    double m_cachedFactor = 1;
    CTShrunkPicture m_shrunkPicture; // the cached picture as the screen shows it below 100 %
    int m_heldKind = Nothing;
    QPoint m_pictureOffset;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    QObject *m_heldObject = nullptr; // owned as the class comment says
    bool m_unreadable = false; // while reading: a held element could not be read
};

#endif
