#ifndef PARVANE_ARTTEXT_H
#define PARVANE_ARTTEXT_H

#include "arttext/shadowframe.h"
#include "arttext/truetype/ttfglyphreader.h"

#include <QImage>
#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <span>

class CTBlock;
class CTGShape;
class CTGradientFieldEdit;
class CTObjectBlock;
class CTOpen;
class CTPatternEdit;
class CTPixmap;
class CTXmlWriter;
class QKeyEvent;
class QMouseEvent;
class QPainter;
struct ArtTextValues;

// The font chosen last in an "ArtText Properties" dialog, shared by every art text and dialog
// of the run: a new art text takes it and the dialog's preview draws with it.
extern QString currentFontName;
extern QString currentFontFile;

// A line of text held by an object block, drawn from the glyph outlines of a TrueType file,
// warped into the frame of the block outline, filled with a colour, pattern, gradient or
// picture, outlined, and optionally shadowed. Stored as the element "ArtText". A QObject
// rather than a widget: it is never shown, and model code must run without a widget
// application.
class CTArtText : public QObject
{
    Q_OBJECT
public:
    // For an object block: the block's defaults, and its activation and change signals.
    explicit CTArtText(CTObjectBlock *block);
    // For the preview of the properties dialog: no block, no connections.
    CTArtText();
    ~CTArtText() override;

    enum ShadowKind { AdjustableShadow = 0x40, ParallelShadow = 0x20 };
    enum FillKind { ColorFill = 0, PatternFill = 1, GradientFill = 2, PictureFill = 3 };
    // The text a render lays out; longer texts are kept whole and drawn with their start.
    static constexpr int maxCharacters = 56;

    CTObjectBlock *block() const { return m_block; }

    // The art text's picture for the block outline: the block's fill, the text warped into the
    // frame of the outline's four corner nodes, masked by the outline. The painter is not used.
    QPixmap renderPixmap(QPainter *painter, CTGShape *outline);
    // The dialog's 540 x 110 preview over white, without a mask.
    QPixmap renderPreview();
    // The text of renderPixmap() drawn through the painter, in the coordinates of the outline's
    // bounding rectangle, without the fill and the mask, which the caller draws and cuts to:
    // a device finer than the screen gets the glyphs' outlines rather than pixels.
    void print(QPainter *target, CTGShape *outline);

    // Editing on the page: the object block passes its events while the art text is active,
    // with positions relative to the top-left corner of the block's bounding rectangle.
    void mousePress(QPainter *painter, QMouseEvent *event, int x, int y);
    virtual void mouseRelease(QMouseEvent *event, int x, int y);
    virtual void mouseMove(QMouseEvent *event, int x, int y);
    virtual void mouseDoubleClick(QMouseEvent *event, int x, int y);
    virtual void keyPress(QKeyEvent *event);
    virtual void keyRelease(QKeyEvent *event);
    void showContextMenu(QMouseEvent *event, int x, int y);

    // The tool bar on the Object Bar (through ArtTextHost): the main tools, and the shadow
    // tools while a shadow kind is set.
    void buildToolBar();
    void removeShadowTools();
    void updateTextFillButtons(int kind);
    void updateShadowFillButtons(int kind);
    // The fill buttons' chooser: fill 1 colour, 2 pattern, 3 gradient, 4 picture.
    void chooseFill(int fill, bool toText);

    void writeXml(CTXmlWriter *writer, bool flag) const;
    void readXml(CTOpen *reader, bool flag);

    // The picture fill holds one counted use of its picture; the art text takes it over and
    // gives up the previous picture's use.
    void setFillPicture(CTPixmap *picture);
    CTPixmap *fillPicture() const { return m_fillPicture; }
    // The picture fill's picture with its use, which the caller now holds; the fill is empty.
    CTPixmap *takeFillPicture();

    bool active = false;
    bool onPage = true;
    QImage fillPixmap; // the picture fill's display picture
    QString text;
    QPen contourPen {QColor(0, 0, 0), 0};
    int contourWidth = 1;
    int letterDistance = 5;
    std::unique_ptr<CTPatternEdit> textPattern;
    std::unique_ptr<CTPatternEdit> shadowPattern;
    std::unique_ptr<CTGradientFieldEdit> textGradient;
    std::unique_ptr<CTGradientFieldEdit> shadowGradient;
    QString fontFile;
    QString fontName;
    bool drawingText = true; // which fill the glyphs take: the text's, or the shadow's
    QPoint shadowHandle; // picture coordinates, recomputed by every render with a shadow
    float textFactor = 0.52f;
    float shadowFactor = 0.52f;
    int shadowStepX = 3;
    int shadowStepY = 3;
    float dragStartTextFactor = 0;
    float dragStartShadowFactor = 0;
    QPoint dragStartHandle;
    bool draggingHandle = false;
    int flags = 0;
    int textFillKind = ColorFill;
    int shadowFillKind = ColorFill;
    CTGShape *outline = nullptr; // the outline of the last render; not owned

public slots:
    void slotActivate();
    void slotDeactivate();
    void slotShadow();
    void slotShadow1();
    void slotProperties();
    void slotEdit();
    void slotWidth(int value);
    void slotWidthdef();
    void slotColorcontour();
    void slotdistance(int value);
    void slotdistancedef();
    void slotColor();
    void slotPattern();
    void slotGradient();
    void slotImage();
    void slotShadowmenu();
    void slotShadoa();
    void slotShadop();
    void slotColorS();
    void slotPatternS();
    void slotGradientS();
    void slotImageS();
    void slotshadX(int value);
    void slotshadY(int value);
    void slotshaddef();
    void slotReDraw(CTBlock *block);
    void slotFontNameList(int index);
    // Shadow kind bits: setting one clears the other.
    bool getFlags(int mask) const { return (flags & mask) == mask; }
    void setFlags(int mask, bool on);
    void nonshadow() { setFlags(AdjustableShadow, true); }
    void shadow() { setFlags(AdjustableShadow, false); }
    void nonshadow1() { setFlags(ParallelShadow, true); }
    void shadow1() { setFlags(ParallelShadow, false); }
    bool isShadow() const { return getFlags(AdjustableShadow); }
    bool isShadow1() const { return getFlags(ParallelShadow); }

private:
    bool hasShadow() const { return flags & (AdjustableShadow | ParallelShadow); }
    // Empties the block's cached picture and has the view paint it again.
    void repaintBlock();
    // Records one change of the kind, in an undo frame of its own.
    void record(int kind, const char *name, const ArtTextValues &before);
    // A shadow-kind button clicked: mask is its kind, own and other the two buttons.
    void shadowButtonClicked(int mask, int own, int other, const char *setName);
    // The context menu's shadow commands.
    void switchShadow(int mask, int own, int other);
    // A spin box's value stored and recorded.
    void setValue(int *field, int value, int kind, const char *name);
    bool nearHandle(int x, int y) const;

    // Rendering, with the painter's origin on the anchor corner.
    void drawArtText(int boxWidth, int boxHeight, std::span<const uchar> fontBytes);
    void drawGlyphs(int boxWidth, int boxHeight, int count, QPoint q0, QPoint q1, QPoint q2,
                    QPoint q3, std::span<const uchar> fontBytes);
    void drawGlyphsAtQuad(int boxWidth, int boxHeight, std::span<const uchar> fontBytes);
    ShadowFrame shadowFrame(const Quad &frameCorners) const;
    // The handle where a render of the block's outline as it is now puts it. A file holds that
    // rather than shadowHandle, which waits for the next repaint after a resize or an undo.
    QPoint placedShadowHandle() const;
    // The fill picture warped onto the corner frame, over white.
    QImage warpFill(const QImage &fill) const;
    // Draws a fill of the nominal size (the picture may be finer) warped as warpFill does: on a
    // sheet through the painter's transform, at the picture's own resolution; on screen as
    // warpFill's picture.
    void drawWarpedFill(QSize nominal, const QImage &fill);
    // Lays out renderText: the boxes and widths of its characters; false when the line would
    // have no width or no height.
    bool measure(std::span<const uchar> fontBytes, int count, int *advance, int *height, int *minY);
    // Draws character i's glyph with its box's left edge at slot, in font units.
    void drawGlyphInSlot(int i, int slot, std::span<const uchar> fontBytes);
    void fill(int boxWidth, int boxHeight, QPoint q3);
    QPen glyphPen() const;
    int drawnLetterDistance() const;

    CTObjectBlock *m_block = nullptr;
    CTPixmap *m_fillPicture = nullptr;
    bool m_handCursorShown = false;

    // The working state of one render.
    QRect boundingRect;
    Quad corners;
    std::array<QPoint, 4> quad;
    std::array<QPoint, 3> fontBox;
    short letterGap = 0;
    int charCount = 0;
    QString renderText;
    QPainter *painter = nullptr;
    // Steps 3 to 8 of a render: the text warped into the outline's frame, through the painter.
    void drawInFrame(QPainter *target, CTGShape *shape);
    // The picture drawn on, in its painter's coordinates, and that painter's transform onto it.
    QRect pictureRect;
    QTransform pictureTransform;
    std::array<short, maxCharacters> boxXMin {};
    std::array<short, maxCharacters> boxYMin {};
    std::array<short, maxCharacters> boxXMax {};
    std::array<short, maxCharacters> boxYMax {};
    std::array<int, maxCharacters> boxWidth {};
    TTFGlyphReader glyphs;
};

#endif
