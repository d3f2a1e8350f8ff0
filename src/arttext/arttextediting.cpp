// Editing an art text on the page: activation, the shadow handle, the context menu and the tool
// bar's slots. Widgets and dialogs are reached through ArtTextHost.
#include "arttext/arttext.h"
#include "arttext/arttexthost.h"
#include "arttext/arttextundo.h"
#include "document/blocks/objectblock.h"
#include "document/editorhost.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/viewhost.h"
#include "geometry/gshape.h"
#include "pictures/pixmap.h"

#include <QCursor>
#include <QMouseEvent>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// A press or a move this close to the handle, in both directions, is on it.
constexpr int artHandleReach = 4;
// During a drag the square this far around the pointer must stay inside the block.
constexpr int artDragMargin = 8;

// Never null, because current() falls back to a host that does nothing, so the methods below call
// it without a check.
ArtTextHost *artHost() { return ArtTextHost::current(); }

QColor artGreyShadow() { return QColor(125, 125, 125); }

// Keeps a picture alive while a change may give up its last use before the undo record that
// needs it has taken its own.
class ArtPictureUse
{
public:
    // A null picture is accepted and simply holds nothing, as happens when there was no fill
    // picture before the change.
    explicit ArtPictureUse(CTPixmap *picture) : m_picture(picture)
    {
        if (m_picture)
            m_picture->acquire();
    }
    ~ArtPictureUse()
    {
        if (m_picture)
            m_picture->release();
    }
    // A copy would release a use it never acquired, so the guard cannot be copied.
    ArtPictureUse(const ArtPictureUse &) = delete;
    ArtPictureUse &operator=(const ArtPictureUse &) = delete;

private:
    CTPixmap *m_picture;
};

} // namespace

// Without a block, as in the dialog's preview, this does nothing, so the setters can call it
// unconditionally.
void CTArtText::repaintBlock()
{
    if (m_block) {
        m_block->dropCachedPicture();
        m_block->repaint();
    }
}

// Only empties the cache and asks for no paint; the block passed in is ignored in favour of the
// art text's own.
void CTArtText::slotReDraw(CTBlock *)
{
    if (m_block)
        m_block->dropCachedPicture();
}

// The new values are read from the art text here, so a caller must take before ahead of its change
// and call this only once the change is complete. The kind has to cover the changed fields, since
// it selects what both snapshots hold.
void CTArtText::record(int kind, const char *name, const ArtTextValues &before)
{
    new CTArtTextUndo(this, true, name, kind, before, kind, ArtTextValues::of(this, kind));
}

// ---------------------------------------------------------------------------------------------
// Activation

void CTArtText::slotActivate()
{
    active = true;
    // The main bar has to exist first: the shadow tools are appended to it, and without it nothing
    // is added.
    buildToolBar();
    // The shadow tools come back for the kind that is set; nothing changes, nothing is recorded.
    if (flags & AdjustableShadow) {
        artHost()->setOn(ArtTextHost::AdjustableButton, true);
        artHost()->setOn(ArtTextHost::ParallelButton, false);
        slotShadowmenu();
    } else if (flags & ParallelShadow) {
        artHost()->setOn(ArtTextHost::ParallelButton, true);
        artHost()->setOn(ArtTextHost::AdjustableButton, false);
        slotShadowmenu();
    }
    // No repaint is requested here; slotProperties(), which needs one at once, asks for it after
    // this call.
    if (m_block)
        m_block->dropCachedPicture();
}

void CTArtText::slotDeactivate()
{
    active = false;
    artHost()->clearToolBar();
    repaintBlock();
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

bool CTArtText::nearHandle(int x, int y) const
{
    // The limit is inclusive. With the handle at (40, 30), a pointer at (44, 26) is on it and one
    // at (45, 30) is not.
    return std::abs(x - shadowHandle.x()) <= artHandleReach
            && std::abs(y - shadowHandle.y()) <= artHandleReach;
}

void CTArtText::mousePress(QPainter *, QMouseEvent *event, int x, int y)
{
    // 1. An undo may have taken the tool bar down while the block stayed active.
    if (artHost()->objectBarEmpty())
        slotActivate();
    // 2.
    if (active && flags > 0)
        repaintBlock();
    // 3.
    if (event->button() == Qt::RightButton) {
        // The menu opens with or without a shadow, so this comes before the hasShadow() test, and
        // a right press never starts a drag.
        showContextMenu(event, x, y);
        return;
    }
    // 4.
    if (event->button() != Qt::LeftButton || !hasShadow())
        return;
    // A press elsewhere also ends a drag that is still marked as running, so later moves cannot
    // shift the shadow.
    if (!nearHandle(x, y)) {
        draggingHandle = false;
        return;
    }
    // The flag keeps override and restore in pairs: the hand may already be up from hovering, and
    // a second override would need a second restore.
    if (!m_handCursorShown) {
        ViewHost::current()->setOverrideCursor(QCursor(Qt::PointingHandCursor));
        m_handCursorShown = true;
    }
    // The values are saved now because each move overwrites the factors and each render the
    // handle; mouseRelease() needs the originals for its undo record.
    draggingHandle = true;
    dragStartTextFactor = textFactor;
    dragStartShadowFactor = shadowFactor;
    dragStartHandle = shadowHandle;
}

void CTArtText::mouseMove(QMouseEvent *, int x, int y)
{
    if (!hasShadow())
        return;
    // 1. The view's own cursor is the one it showed before the hand first appeared.
    if (nearHandle(x, y)) {
        // Hovering alone changes the cursor; no button needs to be down.
        if (!m_handCursorShown) {
            ViewHost::current()->setOverrideCursor(QCursor(Qt::PointingHandCursor));
            m_handCursorShown = true;
        }
    } else if (m_handCursorShown) {
        ViewHost::current()->restoreOverrideCursor();
        m_handCursorShown = false;
    }
    // 2.
    if (!draggingHandle || !outline || !m_block)
        return;
    // The event position is relative to the bounding rectangle's corner, while the block is tested
    // in the coordinates of the outline itself. The outline comes from the last render, so no drag
    // takes effect before the first one.
    const QPoint p = outline->boundingRect().topLeft() + QPoint(x, y);
    for (const QPoint corner :
         {QPoint(-artDragMargin, -artDragMargin), QPoint(artDragMargin, -artDragMargin),
          QPoint(-artDragMargin, artDragMargin), QPoint(artDragMargin, artDragMargin)}) {
        // One corner outside is enough to ignore the move, and the factors keep their last
        // accepted values. A pointer at (50, 20) tests (42, 12), (58, 12), (42, 28) and (58, 28),
        // each shifted by the rectangle's corner.
        if (!m_block->contains(p + corner))
            return;
    }
    // 3., 4. In single precision; a handle on an axis gives no factor along it.
    if (shadowHandle.x() != 0 && shadowHandle.y() != 0) {
        // Each factor is scaled by how far the pointer lies along its axis compared with the
        // handle: factor 0.52, handle x 40 and pointer x 50 give 0.52 * 50 / 40 = 0.65. The ratio
        // is right only while shadowHandle was placed with the current factors, hence the repaint
        // at the end of the move.
        const float t = textFactor * float(x) / float(shadowHandle.x());
        const float s = shadowFactor * float(y) / float(shadowHandle.y());
        // The two factors are accepted or refused together: 1.1 with 0.5 changes neither. The zero
        // test above likewise skips both, which also avoids dividing by zero.
        if (t >= 0.0f && t <= 1.0f && s >= 0.0f && s <= 1.0f) {
            textFactor = t;
            shadowFactor = s;
        }
    }
    // 5. The render places the handle anew.
    repaintBlock();
}

void CTArtText::mouseRelease(QMouseEvent *, int, int)
{
    if (!draggingHandle)
        return;
    // The hand may be gone already, if the pointer left the handle during the drag, and must not
    // be restored twice.
    if (m_handCursorShown) {
        ViewHost::current()->restoreOverrideCursor();
        m_handCursorShown = false;
    }
    // Filled by hand from the values saved at the press, because ArtTextValues::of() would now
    // read the dragged ones. Only the three values belonging to MoveShadow are set.
    ArtTextValues before;
    before.textFactor = dragStartTextFactor;
    before.shadowFactor = dragStartShadowFactor;
    before.shadowHandle = dragStartHandle;
    record(ArtTextValues::MoveShadow, "Move Shadow", before);
    draggingHandle = false;
}

void CTArtText::mouseDoubleClick(QMouseEvent *, int, int) { }

void CTArtText::keyPress(QKeyEvent *) { }

void CTArtText::keyRelease(QKeyEvent *) { }

// ---------------------------------------------------------------------------------------------
// Context menu

void CTArtText::showContextMenu(QMouseEvent *event, int, int)
{
    // Taken before the menu acts, since slotShadow() and slotShadow1() change the flags without
    // recording anything; the record is made at the end of this method.
    const ArtTextValues old = ArtTextValues::of(this, ArtTextValues::ShadowKind);
    const int before = flags;
    switch (artHost()->contextMenu(event->globalPosition().toPoint(), getFlags(AdjustableShadow),
                                   getFlags(ParallelShadow))) {
    case ArtTextHost::AdjustableItem:
        slotShadow();
        break;
    case ArtTextHost::ParallelItem:
        slotShadow1();
        break;
    case ArtTextHost::PropertiesItem:
        slotProperties();
        break;
    default:
        break;
    }
    // Covers a dismissed menu and a properties dialog that left the shadow kind alone;
    // slotProperties() makes its own record.
    if (flags == before)
        return;
    // The menu's names end in a blank, unlike the tool bar's.
    const bool adjustable = flags & AdjustableShadow;
    const bool parallel = flags & ParallelShadow;
    // The name follows from the resulting flags, not from the item chosen: choosing the adjustable
    // item goes from 0x20 to 0x40 as a set, but from 0x40 to 0 as a removal.
    const char *name = adjustable && !parallel ? "Set Adjustable Shadow "
            : parallel && !adjustable          ? "Set Parallel Shadow "
                                               : "Remove Shadow ";
    record(ArtTextValues::ShadowKind, name, old);
}

// A toggle: a kind that is set is removed, otherwise it replaces whatever was set. It records
// nothing, which is left to showContextMenu().
void CTArtText::switchShadow(int mask, int own, int other)
{
    const auto ownButton = ArtTextHost::Button(own);
    const auto otherButton = ArtTextHost::Button(other);
    if (flags & mask) {
        setFlags(mask, false);
        artHost()->setOn(ownButton, false);
        removeShadowTools();
    } else {
        // slotShadowmenu() below appends the shadow tools, so the set shown for the other kind
        // comes off first.
        if (artHost()->isOn(otherButton))
            removeShadowTools();
        // Setting this kind clears the other bit as well, so only the other button still needs
        // switching off.
        setFlags(mask, true);
        artHost()->setOn(otherButton, false);
        artHost()->setOn(ownButton, true);
        // What the kind's button does when it is switched on alone.
        slotShadowmenu();
        repaintBlock();
    }
    repaintBlock();
}

void CTArtText::slotShadow()
{
    switchShadow(AdjustableShadow, ArtTextHost::AdjustableButton, ArtTextHost::ParallelButton);
}

void CTArtText::slotShadow1()
{
    switchShadow(ParallelShadow, ArtTextHost::ParallelButton, ArtTextHost::AdjustableButton);
}

void CTArtText::slotProperties()
{
    const ArtTextValues before = ArtTextValues::of(this, ArtTextValues::Properties);
    // The dialog may replace the fill picture, while before still refers to the old one. The use
    // is held until the method returns, after the record has been made.
    const ArtPictureUse keep(before.fillPicture);
    if (!artHost()->editProperties(this))
        return;
    updateTextFillButtons(textFillKind);
    if (flags)
        updateShadowFillButtons(shadowFillKind);
    // Rebuilds the tool bar from the new values, including the shadow tools if a kind is set.
    slotActivate();
    repaintBlock();
    record(ArtTextValues::Properties, "Change Properties", before);
}

// ---------------------------------------------------------------------------------------------
// The tool bar

void CTArtText::buildToolBar()
{
    artHost()->buildToolBar(this);
    updateTextFillButtons(textFillKind);
}

void CTArtText::slotShadowmenu()
{
    artHost()->addShadowTools(this);
    updateShadowFillButtons(shadowFillKind);
}

// Removes the tools but leaves the flags alone; callers change the shadow kind themselves, some
// before and some after this call.
void CTArtText::removeShadowTools()
{
    artHost()->removeShadowTools();
    repaintBlock();
}

void CTArtText::updateTextFillButtons(int kind)
{
    if (kind < ColorFill || kind > PictureFill)
        return;
    // The four buttons follow one another in the order of FillKind, so base plus kind finds each
    // one: kind 2 gives TextGradientButton. Exactly one ends up on. Reordering either enum would
    // break this.
    for (int k = ColorFill; k <= PictureFill; ++k)
        artHost()->setOn(ArtTextHost::Button(ArtTextHost::TextColorButton + k), k == kind);
}

void CTArtText::updateShadowFillButtons(int kind)
{
    if (kind < ColorFill || kind > PictureFill)
        return;
    // The same arithmetic from the shadow's base button; a kind outside 0 to 3 was refused above
    // and leaves the buttons as they are.
    for (int k = ColorFill; k <= PictureFill; ++k)
        artHost()->setOn(ArtTextHost::Button(ArtTextHost::ShadowColorButton + k), k == kind);
}

void CTArtText::shadowButtonClicked(int mask, int own, int other, const char *setName)
{
    // Only a click on the tool bar switches the kind; without one the buttons tell nothing.
    if (!artHost()->hasToolBar())
        return;
    const ArtTextValues old = ArtTextValues::of(this, ArtTextValues::ShadowKind);
    const int before = flags;
    // Both states are read before anything is switched, and they already reflect the click. With
    // the parallel kind set, a click on the adjustable button finds both on, which means a change
    // of kind.
    const bool ownOn = artHost()->isOn(ArtTextHost::Button(own));
    const bool otherOn = artHost()->isOn(ArtTextHost::Button(other));
    if (ownOn && !otherOn) {
        setFlags(mask, true);
        slotShadowmenu();
        repaintBlock();
    } else if (!ownOn && !otherOn) {
        setFlags(mask, false);
        removeShadowTools();
    } else if (ownOn && otherOn) {
        // From one kind to the other: the shadow tools stay.
        setFlags(mask, true);
        artHost()->setOn(ArtTextHost::Button(other), false);
        repaintBlock();
    }
    // Own button off with the other on matches no branch, and a state that already agrees with the
    // flags changes nothing; neither leaves an undo step.
    if (flags == before)
        return;
    record(ArtTextValues::ShadowKind, ownOn ? setName : "Remove Shadow", old);
}

void CTArtText::slotShadoa()
{
    shadowButtonClicked(AdjustableShadow, ArtTextHost::AdjustableButton,
                        ArtTextHost::ParallelButton, "Set Adjustable Shadow");
}

void CTArtText::slotShadop()
{
    shadowButtonClicked(ParallelShadow, ArtTextHost::ParallelButton, ArtTextHost::AdjustableButton,
                        "Set Parallel Shadow");
}

// The field must be the one that kind stands for, or undo would restore a different value. An
// unchanged value is recorded too.
void CTArtText::setValue(int *field, int value, int kind, const char *name)
{
    const ArtTextValues before = ArtTextValues::of(this, kind);
    *field = value;
    repaintBlock();
    record(kind, name, before);
}

void CTArtText::slotWidth(int value)
{
    setValue(&contourWidth, value, ArtTextValues::ContourWidth, "Contour Width");
}

void CTArtText::slotdistance(int value)
{
    setValue(&letterDistance, value, ArtTextValues::LetterDistance, "ArtText Distance");
}

void CTArtText::slotshadX(int value)
{
    setValue(&shadowStepX, value, ArtTextValues::ShadowStepX, "Change X Shadow");
}

void CTArtText::slotshadY(int value)
{
    setValue(&shadowStepY, value, ArtTextValues::ShadowStepY, "Change Y Shadow");
}

// The reset buttons change their spin boxes, whose change signals record the new values.
void CTArtText::slotWidthdef()
{
    // The width is not written here: the spin box reports its change to slotWidth(), which stores
    // and records it. At the default already, no record arises.
    if (contourWidth != 1)
        artHost()->setSpinValue(ArtTextHost::WidthSpin, 1);
    artHost()->setOn(ArtTextHost::WidthResetButton, false);
}

void CTArtText::slotdistancedef()
{
    if (letterDistance != 5)
        artHost()->setSpinValue(ArtTextHost::DistanceSpin, 5);
    artHost()->setOn(ArtTextHost::DistanceResetButton, false);
}

void CTArtText::slotshaddef()
{
    // Each step goes through its own slot, so resetting both leaves two undo records.
    if (shadowStepX != 3)
        artHost()->setSpinValue(ArtTextHost::StepXSpin, 3);
    if (shadowStepY != 3)
        artHost()->setSpinValue(ArtTextHost::StepYSpin, 3);
    artHost()->setOn(ArtTextHost::SizeResetButton, false);
}

void CTArtText::slotColorcontour()
{
    const ArtTextValues before = ArtTextValues::of(this, ArtTextValues::ContourColor);
    const QColor chosen = artHost()->chooseColor(contourPen.color());
    if (chosen.isValid()) {
        contourPen.setColor(chosen);
        repaintBlock();
        record(ArtTextValues::ContourColor, "Color Contour", before);
    }
    // Reached after a cancelled dialog as well, so the button never stays pressed.
    artHost()->setOn(ArtTextHost::ContourColorButton, false);
}

// The index is ignored; the host is asked for the current entry, and without one the font stays as
// it was.
void CTArtText::slotFontNameList(int)
{
    QString name;
    QString file;
    if (!artHost()->currentFont(&name, &file))
        return;
    const ArtTextValues before = ArtTextValues::of(this, ArtTextValues::Font);
    fontName = name;
    fontFile = file;
    repaintBlock();
    record(ArtTextValues::Font, "Edit Font", before);
}

void CTArtText::slotEdit()
{
    const std::optional<QString> edited = artHost()->editText(text);
    // Only a cancelled dialog stops here. An edited text that is empty is still stored and
    // recorded.
    if (!edited)
        return;
    const ArtTextValues before = ArtTextValues::of(this, ArtTextValues::Text);
    text = *edited;
    repaintBlock();
    record(ArtTextValues::Text, "Edit ArtText", before);
}

// ---------------------------------------------------------------------------------------------
// The fill chooser

void CTArtText::slotColor() { chooseFill(1, true); }

void CTArtText::slotPattern() { chooseFill(2, true); }

void CTArtText::slotGradient() { chooseFill(3, true); }

void CTArtText::slotImage() { chooseFill(4, true); }

void CTArtText::slotColorS() { chooseFill(1, false); }

void CTArtText::slotPatternS() { chooseFill(2, false); }

void CTArtText::slotGradientS() { chooseFill(3, false); }

void CTArtText::slotImageS() { chooseFill(4, false); }

// Changes one fill of the text or the shadow and records all fills together, because a change to
// the text's fill can also alter the shadow's. Fill counts from 1 but the kinds and the name table
// from 0: fill 3 for the text takes frameNames[2][1], "ArtText Gradient Fill".
void CTArtText::chooseFill(int fill, bool toText)
{
    static const char *const frameNames[4][2] = {
            {"Shadow Color Fill", "ArtText Color Fill"},
            {"Shadow Pattern Fill", "ArtText Pattern Fill"},
            {"Shadow Gradient Fill", "ArtText Gradient Fill"},
            {"Shadow Image Insert", "ArtText Image Insert"},
    };
    if (fill < 1 || fill > 4)
        return;
    // 1.
    const ArtTextValues before = ArtTextValues::of(this, ArtTextValues::Fills);
    // setFillPicture() gives up the old picture's use, perhaps the last one, while before still
    // needs the picture for the record.
    const ArtPictureUse keep(before.fillPicture);
    // 2.
    const auto greyShadow = [this] {
        // The shadow's picture fill borrows the text's picture, so it cannot outlast it: once the
        // text takes another fill, the shadow falls back to plain grey. Other shadow fills are
        // left alone.
        if (shadowFillKind == PictureFill) {
            shadowFillKind = ColorFill;
            shadowPattern->setBkgColor(artGreyShadow());
        }
    };
    const auto refresh = [this] {
        updateTextFillButtons(textFillKind);
        // The shadow's buttons matter only while a shadow kind is set.
        if (flags)
            updateShadowFillButtons(shadowFillKind);
    };
    bool accepted = false;
    switch (fill) {
    case 1: {
        CTPatternEdit *pattern = toText ? textPattern.get() : shadowPattern.get();
        // The colour fill has no field of its own; it is the background colour of the pattern.
        const QColor chosen = artHost()->chooseColor(pattern->bkgColor());
        if (chosen.isValid()) {
            pattern->setBkgColor(chosen);
            if (toText) {
                textFillKind = ColorFill;
                greyShadow();
            } else {
                // The shadow's pattern also returns to style 0, whereas the text's keeps its
                // style.
                pattern->setPatternStyle(0);
                shadowFillKind = ColorFill;
            }
            refresh();
            accepted = true;
        }
        break;
    }
    case 2: {
        // A shadow cannot take a pattern while the text shows a picture. The click has already
        // moved the buttons, so they are put back before leaving without a repaint or record.
        if (!toText && textFillKind == PictureFill) {
            updateShadowFillButtons(shadowFillKind);
            return;
        }
        if (!toText && !flags)
            return;
        std::unique_ptr<CTPatternEdit> edited = EditorHost::current()->editPattern(
                toText ? textPattern.get() : shadowPattern.get());
        // A null result counts as cancelled. Otherwise the result is copied into the existing
        // object, so pointers to that object stay valid.
        if (edited) {
            *(toText ? textPattern : shadowPattern) = *edited;
            (toText ? textFillKind : shadowFillKind) = PatternFill;
            if (toText)
                greyShadow();
            refresh();
            accepted = true;
        }
        break;
    }
    case 3: {
        if (!toText && !flags)
            return;
        std::unique_ptr<CTGradientFieldEdit> edited = EditorHost::current()->editGradient(
                toText ? textGradient.get() : shadowGradient.get());
        // Handled like the pattern: null leaves the old gradient and its kind in force.
        if (edited) {
            *(toText ? textGradient : shadowGradient) = *edited;
            (toText ? textFillKind : shadowFillKind) = GradientFill;
            if (toText)
                greyShadow();
            refresh();
            accepted = true;
        }
        break;
    }
    default:
        if (toText) {
            // A picture without a stored copy is given back rather than kept unshown.
            CTPixmap *picture = CTPixmap::insertFromLibrary();
            if (!picture || picture->path().isEmpty()) {
                if (picture)
                    picture->release();
                updateTextFillButtons(textFillKind);
                return;
            }
            // The use obtained from the library passes to the art text, so it is not released
            // here.
            setFillPicture(picture);
            textFillKind = PictureFill;
            // A new picture for the text resets any shadow fill to grey, not just a picture fill
            // as greyShadow() does.
            shadowFillKind = ColorFill;
            shadowPattern->setBkgColor(artGreyShadow());
            refresh();
            accepted = true;
        } else {
            if (!flags)
                return;
            // There is no picture to share unless the text's fill is one, so the shadow's buttons
            // go back to the kind in force.
            if (textFillKind != PictureFill) {
                updateShadowFillButtons(shadowFillKind);
                return;
            }
            // The shadow takes the text's picture.
            shadowFillKind = PictureFill;
            // Only the kind changes; no second picture is stored and no further use is taken.
            updateShadowFillButtons(PictureFill);
            accepted = true;
        }
        break;
    }
    // After a cancelled dialog the clicked button no longer matches the fill, so the buttons are
    // set from the unchanged kind.
    if (!accepted) {
        if (toText)
            updateTextFillButtons(textFillKind);
        else
            updateShadowFillButtons(shadowFillKind);
    }
    // 3., 4.
    repaintBlock();
    // Comes after every change above, because record() reads the new values at this point.
    if (accepted)
        record(ArtTextValues::Fills, frameNames[fill - 1][toText ? 1 : 0], before);
}
