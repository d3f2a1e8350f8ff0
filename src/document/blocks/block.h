#ifndef PARVANE_BLOCK_H
#define PARVANE_BLOCK_H

#include "document/blocks/blockfill.h"
#include "document/docobject.h"
#include "geometry/prlgramm.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>
#include <utility>

class Border;
class CTAutoShape;
class CTDocument;
class CTGShape;
class CTOpen;
class CTPage;
class CTShapeOutline;
class CTTextBlock;
class QAction;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPainter;

// Everything placed on a page: an outline giving form and place, a border, a background colour,
// a fill with its cached rendering, a parent (a page, or a text block for a child block) and a
// flag word. A top-level block's outline is in page coordinates, a child's relative to the
// top-left of its parent's outline bounding rectangle.
class CTBlock : public CTDocObject
{
    Q_OBJECT
public:
    enum Flag {
        ChildFlag = 0x1,
        VisibleFlag = 0x2,
        DefaultFlag = 0x4,
        TransparentFlag = 0x8,
        DesktopFlag = 0x10,
        RightResizableFlag = 0x20,
        DownResizableFlag = 0x40,
        HeaderFlag = 0x80,
        FooterFlag = 0x100,
        AutoFontSizeFlag = 0x200,
        SingleLineFlag = 0x400,
        OutlineFillFlag = 0x800,
    };

    // The block takes the outline; with a page or a parent block it belongs there, but is not
    // yet in its list.
    explicit CTBlock(int flags);
    CTBlock(CTPage *page, int flags);
    CTBlock(CTTextBlock *parent, int flags);
    CTBlock(std::unique_ptr<CTGShape> outline, CTPage *page, int flags);
    CTBlock(std::unique_ptr<CTGShape> outline, CTTextBlock *parent, int flags);
    ~CTBlock() override;

    // Painting (fill, contents, border, children), with the painter set up for the page.
    virtual void paint(QPainter *painter);
    virtual void paint(QPainter *painter, const QRect &clip);
    virtual void drawContents(QPainter *painter, const QRect &rect);
    virtual void drawChildren(QPainter *painter);
    virtual void drawChildren(QPainter *painter, const QRect &clip);
    virtual void repaint();
    // The rectangle is in the parent's coordinates.
    virtual void repaint(const QRect &rect);
    virtual void draw(QPainter *painter, const QRect &clip);
    virtual void relayout();
    // The block under a point in the parent's coordinates, or null.
    virtual CTBlock *blockAt(int x, int y) = 0;
    // Appends every block whose document rectangle lies inside the rectangle.
    virtual void blocksInRect(const QRect &rect, QList<CTBlock *> *blocks) = 0;
    virtual bool isTextBlock() const;
    virtual bool canResize() const;
    virtual bool canRotate() const;
    virtual bool canSkew() const;
    bool isParametric() const;
    bool isCurve() const;
    virtual bool isSelectable() const;
    virtual bool setSize(int w, int h);
    virtual bool resizeBy(int dw, int dh);
    virtual void moveTo(int x, int y);
    virtual void invalidate(bool emitChanged);
    // Puts an auto-shape outline back to an earlier copy of it, exactly (an undo of a transform
    // the shape laid itself out after); false, with nothing changed, for any other outline.
    virtual bool restoreOutline(const CTAutoShape &state);
    virtual QRect repaintArea() const;
    virtual CTShapeOutline *shapeOutline() const;
    // Adds the block's items to a context menu; the subclasses add theirs and show it.
    virtual void insertMenuItems(const QPoint &screenPoint, QMenu *menu);
    virtual void activate();
    virtual void deactivate();
    virtual void keyPress(QKeyEvent *event);
    virtual void keyRelease(QKeyEvent *event);
    virtual void mouseMove(QMouseEvent *event, int x, int y);
    virtual void mousePress(QMouseEvent *event, int x, int y);
    virtual void mouseRelease(QMouseEvent *event, int x, int y);
    virtual void mouseDoubleClick(QMouseEvent *event, int x, int y);
    // Packs the block for the shared clipboard; kind receives the entry kind.
    virtual void copyToClipboard(QString &kind) = 0;
    virtual void pasteFromText(const QString &payload) = 0;
    // Reads the block from the reader's current element; with takeId "ID" becomes the id.
    virtual void readXml(CTOpen *reader, bool takeId) = 0;

    // Parts and values.
    CTGShape *outline() const { return m_outline.get(); }
    // Replaces (and deletes) the outline; the block becomes its owner and it gets an outline
    // object when it has none.
    void setOutline(std::unique_ptr<CTGShape> outline);
    Border *border() const { return m_border.get(); }
    void setBorder(std::unique_ptr<Border> border);
    QColor backgroundColor() const { return m_backgroundColor; }
    int fillKind() const { return m_fill.kind; }
    const BlockFill &fill() const { return m_fill; }
    CTPixmap *pictureFill() const { return m_fill.picture; }
    CTPatternEdit *patternFill() const { return m_fill.pattern; }
    CTGradientFieldEdit *gradientFill() const { return m_fill.gradient; }
    // Store a fill object with its kind; the previous one is not freed (undo records keep it).
    void setFill(const BlockFill &fill);
    void setPictureFill(CTPixmap *picture);
    void setPatternFill(CTPatternEdit *pattern);
    void setGradientFill(CTGradientFieldEdit *gradient);
    QPixmap fillPixmap() const { return m_fillPixmap; }
    void dropFillPixmap()
    {
        m_fillPixmap = QPixmap();
        m_maskedFill = QPixmap();
    }
    int flags() const { return m_flags; }
    void setFlagWord(int flags) { m_flags = flags; }

    // The page of a top-level block, the parent block of a child; null when gone or unset.
    CTPage *parentPage() const;
    CTTextBlock *parentBlock() const;
    // The page of the outermost parent block.
    CTPage *page() const;
    CTDocument *document() const;

    // Geometry.
    QRect boundingRect() const;
    bool contains(const QPoint &p) const;
    QRect documentRect() const;
    QPoint parentOrigin() const;
    QPoint mapToDocument(int x, int y) const;
    std::unique_ptr<CTGShape> documentShape() const;
    CTBlock *nextBlock();
    bool isAncestorOf(const CTBlock *block) const;
    bool hasDesktopAncestor() const;
    void updateDesktopState();
    void appearanceChanged(bool emitChanged);
    // Moves on whenever what the block draws may have changed and never comes back to a value
    // any block had: whoever shows blocks compares it with the value it last drew.
    quint64 changeStamp() const { return m_changeStamp; }
    void markChanged();

    // Painting helpers.
    std::unique_ptr<QPainter> createPainter();
    QPainter *translatePainter(QPainter *painter) const;
    QRect borderRect(int mx, int my) const;
    QRect documentBorderRect(int mx, int my) const;
    // The rectangle moved from the parent's coordinates into the document's.
    QRect mapRectToDocument(const QRect &rect) const;

    // Border, background and fill.
    void applyBorderColor();
    void setBorderWidth(int width);
    void setBorderStyle(int style);
    void applyBackgroundColor();
    void setBackgroundColor(const QColor &color);
    void updateFillPixmap();

    // Parents. With internal nothing is recorded and the block is not put into its new
    // container (the undo records do that at the recorded place).
    void moveToPage(CTPage *page, bool internal);
    void moveIntoBlock(CTTextBlock *parent, bool internal);
    // Frees a fill object no block uses any more, by its kind.
    static void releaseFill(BlockFill &fill);

    // Sets the parent without moving anything; the lists are the caller's.
    void setParentPage(CTPage *page);
    void setParentBlock(CTTextBlock *parent);

public slots:
    virtual void slotConvertToCurve();
    virtual void moveBy(int dx, int dy);
    virtual void moveCenter(QPoint p);
    virtual void rotate(QPoint center, double angle);
    virtual void resize(CTPrlgramm frame, double sx, double sy);
    virtual void skew(CTPrlgramm frame, double sx, double sy);
    virtual void slotSendBack(int record);
    virtual void slotLevelBack(int record);
    virtual void slotBringForward(int record);
    virtual void slotLevelForward(int record);
    virtual void slotPicture();
    virtual void slotPattern();
    virtual void slotGradient();

    bool getFlags(int mask) const { return (m_flags & mask) == mask; }
    void setFlags(int mask, bool on);
    void show() { setFlags(VisibleFlag, true); }
    void hide() { setFlags(VisibleFlag, false); }
    void transparent() { setFlags(TransparentFlag, true); }
    void nontransparent() { setFlags(TransparentFlag, false); }
    void setRightResizable();
    void setDownResizable();
    void setNotResizable();
    void setAutoFontSizeOn() { setFlags(AutoFontSizeFlag, true); }
    void setAutoFontSizeOff() { setFlags(AutoFontSizeFlag, false); }
    void setSingleLineOn() { setFlags(SingleLineFlag, true); }
    void setSingleLineOff() { setFlags(SingleLineFlag, false); }
    bool isDesktopBlock() const { return getFlags(DesktopFlag); }
    bool isTransparent() const { return getFlags(TransparentFlag); }
    bool isDefBlock() const { return getFlags(DefaultFlag); }
    bool isVisible() const { return getFlags(VisibleFlag); }
    bool isChild() const { return getFlags(ChildFlag); }
    bool isHeader() const { return getFlags(HeaderFlag); }
    bool isFooter() const { return getFlags(FooterFlag); }
    bool isRightResizable() const { return getFlags(RightResizableFlag); }
    bool isDownResizable() const { return getFlags(DownResizableFlag); }
    bool isSingleLine() const { return getFlags(SingleLineFlag); }
    bool isAutoFontSize() const { return getFlags(AutoFontSizeFlag); }

    // Parses a clipboard payload of packed element lines against the document type
    // definition; false when that cannot be loaded or nothing was parsed. With whole set, a
    // payload with a broken length field is refused instead of read up to it.
    static bool parsePayload(CTOpen &reader, const QString &payload, bool whole = false);

signals:
    void signalChanged(CTBlock *block);

protected:
    // restoreOutline without the invalidation.
    bool assignOutline(const CTAutoShape &state);
    // Adds a context-menu item that carries its command id.
    static QAction *addMenuItem(QMenu *menu, const QString &text, int id);
    // Reads the outline, border and fill children shared by the block elements; false for
    // any other element name.
    bool readCommonChild(CTOpen *reader, const QString &name);
    // Writes the outline, the border and the fill as children of the open element.
    void writeCommonChildren(CTXmlWriter &writer) const;
    // The "BkgColor" value as read; a transparent block keeps the rgb, marked as no colour.
    void readBackgroundColor(const QString &name);
    // The colour as read, without notices or repaints.
    void storeBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    // Frees the present fill and takes this one.
    void replaceFill(const BlockFill &fill);

private:
    void init(std::unique_ptr<CTGShape> outline, CTDocObject *parent, int flags);
    void paintFill(QPainter *painter, const QRect &bounds, const QRect &clip = QRect());
    bool paintFillPart(QPainter *painter, const QRect &bounds, const QRect &clip);
    // The fill for a printed sheet, at its resolution and cut to the outline's path; false
    // when it is left to the screen's way (a pattern on a block of huge size).
    bool printFill(QPainter *painter, const QRect &bounds, const QRect &clip);
    void paintBorder(QPainter *painter);
    QPoint containerOrigin() const;
    // Moves the outline into the coordinates of a container at newOrigin and takes the block
    // out of its present one.
    void leaveContainer(const QPoint &newOrigin);
    // Moves the block to index to among its siblings (page list or child list).
    void reorder(int to);

    QPixmap m_fillPixmap;
    // The fill cut to the outline as last painted, with the keys of the fill and mask it was
    // cut from: cutting takes several images of the block's size.
    QPixmap m_maskedFill;
    std::pair<qint64, qint64> m_maskedFillKeys;
    BlockFill m_fill;
    std::unique_ptr<CTGShape> m_outline;
    std::unique_ptr<Border> m_border;
    QColor m_backgroundColor;
    // A page or a text block; a QPointer, so that a block an undo record still holds does not
    // reach a page that a later record has already freed.
    QPointer<CTDocObject> m_parent;
    int m_flags = 0;
    quint64 m_changeStamp = 0;
};

#endif
