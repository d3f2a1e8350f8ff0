/*
 * Records one change of an art text as two sets of values and puts either set back.
 * ArtTextValues::of() takes the values that a kind of change touches, and applyTo() writes the
 * same ones back. CTArtTextUndo keeps a set from before and one from after the change; undo() and
 * redo() differ only in the set they pass to restore(). Fill pictures are counted, so the record
 * takes its own uses when it is made and gives them back when it is destroyed.
 */
#include "arttext/arttextundo.h"

#include "arttext/arttext.h"
#include "document/blocks/objectblock.h"
#include "pictures/pixmap.h"

namespace {

// Names the kinds for which of() fills in fillPicture. A further kind that stores the picture must
// be added here as well, or the record would keep a pointer without a use of its own.
bool holdsPicture(int kind)
{
    return kind == ArtTextValues::Properties || kind == ArtTextValues::Fills;
}

// The picture fill as the values hold it: the art text takes its own use of the picture.
void restorePicture(CTArtText *art, const ArtTextValues &v)
{
    if (v.fillPicture) {
        // This use is for the art text. The record's own use stays untouched, so the same values
        // can be put back again after further undo and redo steps.
        v.fillPicture->acquire();
        art->setFillPicture(v.fillPicture);
    } else {
        art->setFillPicture(nullptr);
        // Set after the call above, so that the stored image is what remains.
        art->fillPixmap = v.picture;
    }
}

} // namespace

// Fills only the members of the given kind and leaves the rest at their defaults. The picture
// pointer is copied without taking a use, so it must still be valid when a CTArtTextUndo is made
// from the values.
ArtTextValues ArtTextValues::of(const CTArtText *art, int kind)
{
    ArtTextValues v;
    switch (kind) {
    case MoveShadow:
        v.textFactor = art->textFactor;
        v.shadowFactor = art->shadowFactor;
        v.shadowHandle = art->shadowHandle;
        break;
    case Properties:
        v.contourWidth = art->contourWidth;
        v.contourPen = art->contourPen;
        v.shadowFillKind = art->shadowFillKind;
        v.fontFile = art->fontFile;
        v.fontName = art->fontName;
        v.fillPicture = art->fillPicture();
        v.picture = art->fillPixmap;
        v.textFillKind = art->textFillKind;
        v.text = art->text;
        // Patterns and gradients are copied as objects, not as pointers, so a later edit of the
        // art text's own does not reach the record.
        v.textPattern = *art->textPattern;
        v.letterDistance = art->letterDistance;
        v.shadowPattern = *art->shadowPattern;
        v.drawingText = art->drawingText;
        v.textGradient = *art->textGradient;
        v.shadowGradient = *art->shadowGradient;
        break;
    case ShadowKind:
        v.flags = art->flags;
        // Drawing a shadow moves the handle, and a file holds it with or without a shadow.
        v.shadowHandle = art->shadowHandle;
        break;
    case Text:
        v.text = art->text;
        break;
    case Font:
        v.fontFile = art->fontFile;
        v.fontName = art->fontName;
        break;
    case ContourWidth:
        v.contourWidth = art->contourWidth;
        break;
    case ContourColor:
        v.contourPen = art->contourPen;
        break;
    case LetterDistance:
        v.letterDistance = art->letterDistance;
        break;
    case Fills:
        v.fillPicture = art->fillPicture();
        v.picture = art->fillPixmap;
        v.textFillKind = art->textFillKind;
        v.shadowFillKind = art->shadowFillKind;
        v.textPattern = *art->textPattern;
        v.shadowPattern = *art->shadowPattern;
        v.textGradient = *art->textGradient;
        v.shadowGradient = *art->shadowGradient;
        break;
    case ShadowStepX:
        v.shadowStepX = art->shadowStepX;
        break;
    case ShadowStepY:
        v.shadowStepY = art->shadowStepY;
        break;
    default:
        break;
    }
    return v;
}

// The cases must match those of of() member by member, and the kind must be the one the values
// were taken with. Values taken as Text but applied as ContourWidth would set the contour width to
// the default 0. Patterns and gradients are assigned into the art text's existing objects, so its
// pointers to them stay the same.
void ArtTextValues::applyTo(CTArtText *art, int kind) const
{
    switch (kind) {
    case MoveShadow:
        art->textFactor = textFactor;
        art->shadowFactor = shadowFactor;
        art->shadowHandle = shadowHandle;
        break;
    case Properties:
        art->contourWidth = contourWidth;
        art->contourPen = contourPen;
        art->shadowFillKind = shadowFillKind;
        art->fontFile = fontFile;
        art->fontName = fontName;
        restorePicture(art, *this);
        art->textFillKind = textFillKind;
        art->text = text;
        *art->textPattern = textPattern;
        art->letterDistance = letterDistance;
        *art->shadowPattern = shadowPattern;
        art->drawingText = drawingText;
        *art->textGradient = textGradient;
        *art->shadowGradient = shadowGradient;
        break;
    case ShadowKind:
        art->flags = flags;
        art->shadowHandle = shadowHandle;
        break;
    case Text:
        art->text = text;
        break;
    case Font:
        art->fontFile = fontFile;
        art->fontName = fontName;
        break;
    case ContourWidth:
        art->contourWidth = contourWidth;
        break;
    case ContourColor:
        art->contourPen = contourPen;
        break;
    case LetterDistance:
        art->letterDistance = letterDistance;
        break;
    case Fills:
        restorePicture(art, *this);
        art->textFillKind = textFillKind;
        art->shadowFillKind = shadowFillKind;
        *art->textPattern = textPattern;
        *art->shadowPattern = shadowPattern;
        *art->textGradient = textGradient;
        *art->shadowGradient = shadowGradient;
        break;
    case ShadowStepX:
        art->shadowStepX = shadowStepX;
        break;
    case ShadowStepY:
        art->shadowStepY = shadowStepY;
        break;
    default:
        break;
    }
}

CTArtTextUndo::CTArtTextUndo(CTArtText *artText, bool newFrame, const char *name, int oldKind,
                             ArtTextValues oldValues, int newKind, ArtTextValues newValues)
    : CTUndoSubFrame(newFrame, name),
      m_artText(artText),
      m_oldKind(oldKind),
      m_oldValues(std::move(oldValues)),
      m_newKind(newKind),
      m_newValues(std::move(newValues))
{
    // The tests read the members because the parameters have been moved from. Old and new values
    // count separately: if both hold the same picture, it gets two uses here and loses two in the
    // destructor.
    if (holdsPicture(m_oldKind) && m_oldValues.fillPicture)
        m_oldValues.fillPicture->acquire();
    if (holdsPicture(m_newKind) && m_newValues.fillPicture)
        m_newValues.fillPicture->acquire();
}

CTArtTextUndo::~CTArtTextUndo()
{
    // The kinds and pictures do not change after construction, so the same tests release exactly
    // the uses taken there.
    if (holdsPicture(m_oldKind) && m_oldValues.fillPicture)
        m_oldValues.fillPicture->release();
    if (holdsPicture(m_newKind) && m_newValues.fillPicture)
        m_newValues.fillPicture->release();
}

// The values go in first, so that a block drawn anew after losing its cached picture shows them.
// An art text without a block has no such picture to drop.
void CTArtTextUndo::restore(const ArtTextValues &values, int kind)
{
    values.applyTo(m_artText, kind);
    if (CTObjectBlock *block = m_artText->block())
        block->dropCachedPicture();
    // Deactivating comes last, when the restored values are already in place.
    if (m_artText->active)
        m_artText->slotDeactivate();
}

void CTArtTextUndo::undo() { restore(m_oldValues, m_oldKind); }

void CTArtTextUndo::redo() { restore(m_newValues, m_newKind); }
