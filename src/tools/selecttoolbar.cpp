// The selection tool's controls in the Object Bar and the commands behind them.
#include "tools/select.h"

#include "app/dialogexec.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "app/widgets/spinbox.h"
#include "document/blocks/block.h"
#include "document/blocks/blockundo.h"
#include "document/blocks/border.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/rounding.h"
#include "document/units.h"
#include "geometry/geometryhelpers.h"
#include "geometry/geometryxml.h"
#include "geometry/gshape.h"
#include "tools/aligndlg.h"
#include "tools/trackers/autoshapesnapshot.h"
#include "tools/trackers/blocktransformundo.h"
#include "tools/trackers/keptoutlines.h"
#include "tools/trackers/snapping.h"
#include "tools/trackers/tracker.h"
#include "views/documentview.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <optional>

namespace {

// These ids do double duty: addButton picks a button's picture by them and hands them to the bar
// as item ids, so they have to stay distinct. FieldGroup marks the one frame that holds all the
// fields and has no picture.
enum ItemId {
    FieldGroup = 0,
    AnchorButton = 1,
    ChangeSelectButton = 2,
    FlipHor = 3,
    FlipVer = 4,
    AlignButton = 5
};
// The unit code handed to convertUnit for points, the measure in which blocks and frames are moved
// and sized here; the fields show the document's own unit.
constexpr int pointUnit = 0;
// The arrow step in points while the grid does not snap.
constexpr int nudgePoints = 5;

// The small pictures of the tool bar's buttons.
QPixmap buttonPicture(int id)
{
    // Draws on a transparent 16 by 16 pixmap. AlignButton has no case of its own and gets the
    // default picture, as would any id added without a case.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    switch (id) {
    case AnchorButton:
        p.drawEllipse(6, 1, 3, 3);
        p.drawLine(7, 4, 7, 14);
        p.drawLine(3, 6, 11, 6);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this start and span of 180 degrees draw the lower half of the ellipse.
        p.drawArc(2, 6, 11, 9, 180 * 16, 180 * 16);
        break;
    case ChangeSelectButton:
        p.drawArc(2, 2, 12, 12, 30 * 16, 280 * 16);
        p.drawLine(13, 4, 13, 8);
        p.drawLine(13, 8, 9, 8);
        break;
    case FlipHor:
        p.drawPolygon(QPolygon({QPoint(7, 2), QPoint(7, 13), QPoint(1, 13)}));
        // The brush is set only between the two triangles, so the first stays an outline and the
        // second is filled; the pair reads as a shape and its mirror image.
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(9, 2), QPoint(9, 13), QPoint(15, 13)}));
        break;
    case FlipVer:
        p.drawPolygon(QPolygon({QPoint(2, 7), QPoint(13, 7), QPoint(13, 1)}));
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(2, 9), QPoint(13, 9), QPoint(13, 15)}));
        break;
    default:
        p.drawLine(2, 1, 2, 15);
        p.fillRect(3, 3, 10, 3, Qt::black);
        p.fillRect(3, 9, 6, 3, Qt::black);
        break;
    }
    return pixmap;
}

// Asked afresh at each conversion, so values follow the current document's unit; without a
// document unit code 2 stands in.
int documentUnit()
{
    const CTDocument *doc = CTDocumentView::currentDocument();
    return doc ? doc->unit() : 2;
}

double toUnit(double points) { return convertUnit(pointUnit, points, documentUnit()); }

// The extent along the frame's own axis that the tracker measures round a block's outline once
// it is resized by factor.
double resizedExtent(const CTBlock *block, const CTPrlgramm &frame, double factor, bool horizontal)
{
    // The trial shape is owned here and dropped on return, so factors can be tried without
    // resizing the block.
    std::unique_ptr<CTGShape> outline = block->documentShape();
    outline->resize(frame, horizontal ? factor : 1.0, horizontal ? 1.0 : factor);
    // Built with the outline's own angle, so a turned block is measured along its sides and not by
    // its upright bounding box.
    const CTPrlgramm after(outline->polygon(), 0.0, outline->angle());
    return horizontal ? after.width() : after.height();
}

// The factor that gives one block the typed extent. An auto-shape is laid out again in its
// scaled frame and its outline reaches past that frame, or stays inside it, by units that do not
// scale (its handles, rounded on their own, may set its extent), so the plain ratio misses by a
// unit or two. The ratio is corrected once by what it reached, then tried a unit or two either
// side; the closest wins, the plain ratio when none is closer. Kinds laid out about their centre
// in whole halves only ever have even extents: an odd one is missed by a unit.
double fittedFactor(const CTBlock *block, const CTPrlgramm &frame, int target, double extent,
                    bool horizontal)
{
    // The callers return on a zero extent before they get here, so the division holds. A target of
    // 120 for an extent of 100 gives 1.2.
    const double plain = target / extent;
    // With several blocks selected the callers pass null: there is no single outline to fit, and
    // the plain ratio is used for the whole frame.
    if (!block || !block->outline())
        return plain;
    double best = plain;
    double bestError = 0;
    auto tryFactor = [&](double factor) {
        const double reached = resizedExtent(block, frame, factor, horizontal);
        const double error = std::abs(roundHalfAwayFromZero(reached) - target);
        // The first call passes the plain ratio itself and must be taken whatever its error, since
        // bestError holds no measurement yet. Later factors have to be strictly closer, so a tie
        // keeps the earlier one.
        if (factor == plain || error < bestError) {
            best = factor;
            bestError = error;
        }
        return reached;
    };
    const double reached = tryFactor(plain);
    // An exact hit needs no more tries, and an outline with no extent cannot be divided by below.
    if (bestError == 0 || reached <= 0)
        return best;
    // Scales the ratio by how far it missed. With extent 100 and target 120 the plain ratio is
    // 1.2; if the outline then reaches 123, the corrected factor is 1.2 * 120 / 123, about 1.171.
    const double corrected = plain * target / reached;
    // Tries the corrected factor first, then aims one unit and two units to either side. For
    // target 120, d = -1 scales it by 119 / 120. The order matters because ties go to the earlier
    // try.
    for (int d : {0, -1, 1, -2, 2}) {
        tryFactor(corrected * (target + d) / target);
        if (bestError == 0)
            break;
    }
    return best;
}
// Keeps the fraction. The position slots subtract the corner first and round last, so that only
// the final whole-point shift is rounded.
double toPointsExact(double value) { return convertUnit(documentUnit(), value, pointUnit); }

// With measure set, the limits and the step are given in points, converted to the document's unit,
// and the unit's abbreviation is shown behind the number. Otherwise they are plain numbers, as for
// degrees and border width.
CTSpinBox *makeField(QWidget *parent, QRect geometry, double minPoints, double maxPoints,
                     double stepPoints, int decimals, bool measure)
{
    auto *field = new CTSpinBox(parent);
    field->setGeometry(geometry);
    field->setCheckInput(true);
    field->setFocusPolicy(Qt::ClickFocus);
    // Read once, so the limits, step and suffix of one field all belong to the same unit.
    const int unit = documentUnit();
    field->setMinValue(measure ? convertUnit(pointUnit, minPoints, unit) : minPoints);
    field->setMaxValue(measure ? convertUnit(pointUnit, maxPoints, unit) : maxPoints);
    field->setStep(measure ? convertUnit(pointUnit, stepPoints, unit) : stepPoints);
    field->setDecimals(decimals);
    if (measure)
        field->setSuffix(unitAbbreviation(unit));
    return field;
}

void addLabel(QWidget *parent, const char *text, QRect geometry)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(geometry);
}

// Shows a state on a toggle button without running its command. A null button is passed over, so
// callers need not check that the bar still exists.
void setToggle(CTDockToolButton *button, bool on)
{
    if (button && button->isOn() != on) {
        // The button's signals are held back while it is set; otherwise showing a state could call
        // slotChangeSelect or slotSetAnchor as if the user had clicked.
        const QSignalBlocker blocker(button);
        button->setOn(on);
    }
}

} // namespace

// Needs m_toolBar to be set already. The button becomes a child of the bar's content widget, so it
// lives and dies with the bar and the tool only watches it through a QPointer. The slot is a
// string made by SLOT() and is looked up on this tool.
CTDockToolButton *CTSelect::addButton(int id, const char *text, const char *slot, bool toggle)
{
    auto *button = new CTDockToolButton(buttonPicture(id), QString::fromLatin1(text), this, slot,
                                        m_toolBar->contentWidget());
    button->setTextLabel(QString::fromLatin1(text), true);
    if (toggle)
        button->setToggleButton(true);
    m_toolBar->addWidget(button, 20, 20, id);
    return button;
}

// Creates the controls and connects them, but fills in no values: that is the work of
// updateToolBar. Without a main window nothing is built, hasToolBar stays false and the other tool
// bar methods check for that.
void CTSelect::buildToolBar()
{
    CTParvane *window = CTParvane::instance();
    if (!window)
        return;
    // Stored before anything else, because addButton and the field group both take their parent
    // from m_toolBar.
    m_toolBar = window->getObjectBar(true, true);
    m_anchorButton = addButton(AnchorButton, "Show anchor", SLOT(slotSetAnchor()), true);
    m_toolBar->addSeparator();
    m_changeSelectButton
            = addButton(ChangeSelectButton, "Change Select", SLOT(slotChangeSelect()), true);
    m_toolBar->addSeparator();

    // All the fields sit in one frame that the bar treats as a single item. They are placed by
    // hand inside it, so a wider label or field means moving those after it and widening the 700
    // given to addWidget; the last field ends at 660 + 35 = 695.
    auto *group = new QFrame(m_toolBar->contentWidget());
    group->setFrameStyle(QFrame::NoFrame);
    addLabel(group, "X:", QRect(0, 0, 15, 20));
    m_xField = makeField(group, QRect(15, 0, 65, 20), -99999, 99999, 5, 2, true);
    addLabel(group, "Y:", QRect(85, 0, 15, 20));
    m_yField = makeField(group, QRect(100, 0, 65, 20), -99999, 99999, 5, 2, true);
    addLabel(group, "Width:", QRect(170, 0, 35, 20));
    m_widthField = makeField(group, QRect(205, 0, 60, 20), 5, 1500, 10, 2, true);
    addLabel(group, "Height:", QRect(270, 0, 40, 20));
    m_heightField = makeField(group, QRect(310, 0, 60, 20), 5, 1500, 10, 2, true);
    addLabel(group, "Rotate:", QRect(375, 0, 40, 20));
    m_rotateField = makeField(group, QRect(415, 0, 45, 20), 0, 360, 5, 0, false);
    addLabel(group, "Border style:", QRect(465, 0, 70, 20));
    m_borderStyleField = new QComboBox(group);
    m_borderStyleField->setGeometry(540, 0, 90, 20);
    // The order counts: slotSetBorderStyle reads index 0 as no border and 1 as a solid line. A
    // blank third item, index 2, comes and goes to show that there is no single style.
    m_borderStyleField->addItem(QStringLiteral("No Border"));
    m_borderStyleField->addItem(QStringLiteral("Solid Line"));
    m_borderStyleField->setFocusPolicy(Qt::ClickFocus);
    addLabel(group, "width:", QRect(630, 0, 30, 20));
    m_borderWidthField = makeField(group, QRect(660, 0, 35, 20), 1, 15, 1, 0, false);
    m_toolBar->addWidget(group, 700, 20, FieldGroup);

    // leaveValue has overloads for double and int, so each connection names the one its slot
    // takes: the border width is a whole number, the others are doubles.
    connect(m_xField, qOverload<double>(&CTSpinBox::leaveValue), this, &CTSelect::slotSetX);
    connect(m_yField, qOverload<double>(&CTSpinBox::leaveValue), this, &CTSelect::slotSetY);
    connect(m_widthField, qOverload<double>(&CTSpinBox::leaveValue), this, &CTSelect::slotSetWidth);
    connect(m_heightField, qOverload<double>(&CTSpinBox::leaveValue), this,
            &CTSelect::slotSetHeight);
    connect(m_rotateField, qOverload<double>(&CTSpinBox::leaveValue), this,
            &CTSelect::slotSetRotate);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so updateToolBar
    // can set the shown style without changing blocks or recording undo steps.
    connect(m_borderStyleField, &QComboBox::activated, this, &CTSelect::slotSetBorderStyle);
    connect(m_borderWidthField, qOverload<int>(&CTSpinBox::leaveValue), this,
            &CTSelect::slotSetBorderWidth);

    m_flipHorButton = addButton(FlipHor, "Flip horizontally", SLOT(slotFlipHor()), false);
    m_flipVerButton = addButton(FlipVer, "Flip vertically", SLOT(slotFlipVer()), false);
    m_toolBar->addSeparator();
    m_alignButton = addButton(AlignButton, "Alignment", SLOT(slotAlign()), false);
    window->updateObjectBar();
}

// Each pointer is tested because every widget is watched on its own and turns null when it is
// destroyed. Once this returns true, a method can use all the controls without further checks.
bool CTSelect::hasToolBar() const
{
    return m_toolBar && m_anchorButton && m_changeSelectButton && m_flipHorButton && m_flipVerButton
            && m_alignButton && m_xField && m_yField && m_widthField && m_heightField
            && m_rotateField && m_borderStyleField && m_borderWidthField;
}

// A bar that no longer holds this tool's controls is left alone, since it may already have been
// filled by another tool.
void CTSelect::emptyToolBar()
{
    CTParvane *window = CTParvane::instance();
    if (!window || !hasToolBar())
        return;
    window->getObjectBar(true, true);
    window->updateObjectBar();
    // Forgetting the bar makes hasToolBar answer false from here on, whatever the state of the
    // pointers to the single controls.
    m_toolBar = nullptr;
}

void CTSelect::syncAnchorButton() { setToggle(m_anchorButton, m_showAnchor); }

// The fields count from the page's corner while blocks lie in document coordinates. With a page
// starting at y = 900, a corner at y = 950 is shown as 50. An empty selection or a block without a
// page gives (0, 0).
QPoint CTSelect::pageOrigin() const
{
    const CTPage *page = m_selection.isEmpty() ? nullptr : m_selection.first()->page();
    return page ? page->rect().topLeft() : QPoint();
}

// Needs a tracker; the callers check for one. At 60 degrees the cosine is 0.5 and the top-left
// corner is taken, at 180 degrees it is -1 and the opposite one is. slotSetX and slotSetY must
// measure from the same corner as updateToolBar shows, or retyping a shown value would move the
// selection.
QPoint CTSelect::shownCorner() const
{
    const CTPrlgramm &frame = m_tracker->frame();
    // A frame turned over by more than a quarter (a flipped shape's, at half a turn) is the
    // same frame as the one turned back with its origin at the opposite corner: both show the
    // corner that lies toward the top left.
    return std::cos(frame.rotation()) < 0 ? frame.bottomRight() : frame.topLeft();
}

void CTSelect::setBorderStyleItem(bool mixed, int style)
{
    // A blank item left from an earlier call goes first, so that the list has two entries again
    // and a new blank one lands at index 2.
    if (m_borderStyleField->count() == 3)
        m_borderStyleField->removeItem(2);
    if (mixed) {
        m_borderStyleField->addItem(QStringLiteral(" "));
        m_borderStyleField->setCurrentIndex(2);
    } else {
        // Any pen style other than NoPen is shown as the solid line, the only drawn style the list
        // offers.
        m_borderStyleField->setCurrentIndex(style == Qt::NoPen ? 0 : 1);
    }
}

// Brings every control in line with the selection, the tracker's frame and the mode. It reads the
// state and changes no block, so it can also be called to put back a typed value that was refused.
void CTSelect::updateToolBar()
{
    if (!hasToolBar())
        return;
    const bool any = !m_selection.isEmpty() && m_tracker;
    // The rotate field is left out because it is enabled by a rule of its own below; only the
    // empty case adds it, to clear and disable it with the others.
    QList<CTSpinBox *> frameFields {m_xField, m_yField, m_widthField, m_heightField};
    if (!any) {
        setToggle(m_changeSelectButton, false);
        m_changeSelectButton->setEnabled(false);
        m_flipHorButton->setEnabled(false);
        m_flipVerButton->setEnabled(false);
        m_alignButton->setEnabled(false);
        frameFields.append(m_rotateField.data());
        for (CTSpinBox *field : frameFields) {
            field->clearText();
            field->setEnabled(false);
        }
        // With nothing selected the list shows its blank item, so neither style seems to be in
        // force.
        if (m_borderStyleField->count() != 3)
            m_borderStyleField->addItem(QStringLiteral(" "));
        m_borderStyleField->setCurrentIndex(2);
        m_borderStyleField->setEnabled(false);
        m_borderWidthField->clearText();
        m_borderWidthField->setEnabled(false);
        return;
    }
    m_changeSelectButton->setEnabled(true);
    // The button is disabled only in this mode, when some selected block cannot rotate. In the
    // rotate and skew mode it stays enabled, so there is a way back.
    if (m_mode == MoveResize) {
        setToggle(m_changeSelectButton, false);
        if (!allCanRotate())
            m_changeSelectButton->setEnabled(false);
    } else {
        setToggle(m_changeSelectButton, true);
    }
    m_flipHorButton->setEnabled(true);
    m_flipVerButton->setEnabled(true);
    m_alignButton->setEnabled(true);

    const CTPrlgramm &frame = m_tracker->frame();
    const QPoint corner = shownCorner() - pageOrigin();
    m_xField->setValue(toUnit(corner.x()));
    m_yField->setValue(toUnit(corner.y()));
    // Rounded to whole points before the conversion, because a typed size is rounded to whole
    // points as well.
    m_widthField->setValue(toUnit(roundHalfAwayFromZero(frame.width())));
    m_heightField->setValue(toUnit(roundHalfAwayFromZero(frame.height())));
    for (CTSpinBox *field : frameFields)
        field->setEnabled(true);

    // A single block with an outline shows that outline's angle; other selections show the angle
    // of the tracker's frame. slotSetRotate chooses its starting angle in the same way, and the
    // two have to agree.
    const CTBlock *single = selectedBlock();
    const double angle
            = single && single->outline() ? single->outline()->angle() : m_tracker->frameRotation();
    m_rotateField->setValue(roundHalfAwayFromZero(radToDeg(angle)));
    m_rotateField->setEnabled(allCanRotate());

    // The first block is the measure for the rest: style and width are shown only if all the
    // others match it. A block without a border counts as NoPen with width 0.
    const Border *firstBorder = m_selection.first()->border();
    const int style = firstBorder ? firstBorder->penStyle() : int(Qt::NoPen);
    const int width = firstBorder ? firstBorder->width() : 0;
    bool sameStyle = true;
    bool sameWidth = true;
    bool allNone = true;
    for (const CTBlock *block : std::as_const(m_selection)) {
        const Border *border = block->border();
        const int s = border ? border->penStyle() : int(Qt::NoPen);
        sameStyle = sameStyle && s == style;
        sameWidth = sameWidth && (border ? border->width() : 0) == width;
        allNone = allNone && s == Qt::NoPen;
    }
    setBorderStyleItem(!sameStyle, style);
    m_borderStyleField->setEnabled(true);
    // The width can be edited as soon as one block has a border. Widths of 2 and 0 therefore leave
    // the field enabled but blank, and only a selection with no border at all disables it.
    if (allNone) {
        m_borderWidthField->clearText();
        m_borderWidthField->setEnabled(false);
    } else {
        if (sameWidth && width != 0)
            m_borderWidthField->setValue(width);
        else
            m_borderWidthField->clearText();
        m_borderWidthField->setEnabled(true);
    }
}

// Moves the selection by whole points, records the step and takes the frame along. Callers have
// checked that there is a tracker.
void CTSelect::moveSelection(int dx, int dy)
{
    // Where there is an area the outlines must stay in, the shift is cut down to what fits, so the
    // selection may stop short of the typed position.
    if (const std::optional<QRect> area = keptOutlineArea(m_selection)) {
        const QPoint kept = moveKeptInside(keptReach(m_selection), QPoint(dx, dy), *area);
        dx = kept.x();
        dy = kept.y();
    }
    // A value that rounds to where the selection stands, or that is held there, is no change
    // and no undo step; the fields show where it stands.
    if (dx == 0 && dy == 0) {
        updateToolBar();
        return;
    }
    // Taken before the blocks move: repaintUnion needs the old place as well as the new one, or
    // the old picture would stay on screen.
    const QRect oldArea = selectionBounds();
    for (CTBlock *block : std::as_const(m_selection))
        block->moveBy(dx, dy);
    new CTBlockTransformUndo(true, "Move", m_selection, CTBlockTransformUndo::Move,
                             CTBlockTransformUndo::Values::move(dx, dy)); // the stack owns it
    // A pure move leaves the frame's size and angle as they are, so it is shifted along and not
    // measured again.
    m_tracker->moveFrame(dx, dy);
    repaintUnion(oldArea);
    updateToolBar();
}

void CTSelect::slotSetX(double x)
{
    if (!m_tracker || m_selection.isEmpty())
        return;
    const double points = toPointsExact(x);
    // The shift is the typed position plus the page's left edge less the shown corner. With the
    // page at 40 and the corner at 140 the field shows 100; typing 110 gives 110 - 140 + 40 = 10.
    moveSelection(roundHalfAwayFromZero(points - shownCorner().x() + pageOrigin().x()), 0);
}

void CTSelect::slotSetY(double y)
{
    if (!m_tracker || m_selection.isEmpty())
        return;
    const double points = toPointsExact(y);
    moveSelection(0, roundHalfAwayFromZero(points - shownCorner().y() + pageOrigin().y()));
}

int CTSelect::nudgeStep(bool horizontal) const
{
    // The grid may be spaced differently along x and y, hence the direction.
    return Snapping::gridSnaps() ? Snapping::gridSpacing(horizontal) : nudgePoints;
}

// Works out the new position in the document's unit and hands it to the slots for typed values, so
// holding, undo and refresh are the same. Their rounding to whole points absorbs the error of
// converting there and back.
void CTSelect::nudge(bool horizontal, int sign)
{
    if (!m_tracker || m_selection.isEmpty())
        return;
    const QPoint corner = shownCorner() - pageOrigin();
    const int step = sign * nudgeStep(horizontal);
    const double value = toUnit(horizontal ? corner.x() + step : corner.y() + step);
    // The move shows where the selection went, which is short of the value where it is held.
    if (horizontal)
        slotSetX(value);
    else
        slotSetY(value);
}

void CTSelect::slotXUp() { nudge(true, 1); }
void CTSelect::slotXDown() { nudge(true, -1); }
// Up raises the number in the field; as y grows down the page, that moves the selection down.
void CTSelect::slotYUp() { nudge(false, 1); }
void CTSelect::slotYDown() { nudge(false, -1); }

// Resizes the selection about the frame, then shifts it, as one command with two undo records.
// When it returns false no block was changed and the fields already show the old values again, so
// callers simply leave.
bool CTSelect::resizeSelection(const CTPrlgramm &frame, double sx, double sy, QPoint shift,
                               const char *name)
{
    // A size that would take an outline past where a file keeps it is not made.
    const bool kept = changeStaysKept(m_selection, [&](CTGShape *shape) {
        // The trial makes the same resize and shift in the same order as the real change below, so
        // that what is tested is what will be done.
        shape->resize(frame, sx, sy);
        shape->moveBy(shift.x(), shift.y());
    });
    if (!kept) {
        updateToolBar();
        return false;
    }
    // Each record keeps the shapes as its own step left them: the resize's before the move.
    AutoShapeSnapshot before(m_selection);
    // The snapshot above has to be taken before this loop, since it holds the shapes to go back
    // to.
    for (CTBlock *block : std::as_const(m_selection))
        block->resize(frame, sx, sy);
    // Recorded between the resize and the move, so this record sees the resized shapes at their
    // unshifted place. The first argument is true for the record that opens a command and false
    // for those that follow in it.
    new CTBlockTransformUndo(true, name, m_selection, CTBlockTransformUndo::Resize,
                             CTBlockTransformUndo::Values::resize(frame, sx, sy),
                             std::move(before));
    for (CTBlock *block : std::as_const(m_selection))
        block->moveBy(shift.x(), shift.y());
    new CTBlockTransformUndo(false, "Move", m_selection, CTBlockTransformUndo::Move,
                             CTBlockTransformUndo::Values::move(shift.x(), shift.y()));
    return true;
}

void CTSelect::slotSetWidth(double width)
{
    if (!m_tracker || m_selection.isEmpty())
        return;
    const QRect oldArea = selectionBounds();
    // A copy, because the resize and both undo values need the old frame while the tracker's own
    // is about to change.
    const CTPrlgramm frame = m_tracker->frame();
    const int newWidth = roundHalfAwayFromZero(toPointsExact(width));
    const double w = frame.width();
    if (w == 0.0)
        return;
    // Moves the blocks back by half their growth, along the frame's own width, so they grow about
    // the middle. From 100 to 120 the offset is (100 - 120) / 2 = -10, which for an upright frame
    // is 10 to the left.
    const QPoint shift = frame.mapToPage((w - newWidth) / 2, 0) - frame.topLeft();
    const double sx = fittedFactor(selectedBlock(), frame, newWidth, w, true);
    if (!resizeSelection(frame, sx, 1.0, shift, "Resize"))
        return;
    // The frame is measured again from the resized blocks, so the fields show the size reached,
    // which can differ slightly from the typed one.
    updateTrackers(false, true);
    repaintUnion(oldArea);
}

void CTSelect::slotSetHeight(double height)
{
    if (!m_tracker || m_selection.isEmpty())
        return;
    const QRect oldArea = selectionBounds();
    const CTPrlgramm frame = m_tracker->frame();
    const int newHeight = roundHalfAwayFromZero(toPointsExact(height));
    const double h = frame.height();
    if (h == 0.0)
        return;
    // The same half shift as for the width, along the frame's height: from 80 to 60 it is (80 -
    // 60) / 2 = 10, so an upright block moves down 10 and its middle stays put.
    const QPoint shift = frame.mapToPage(0, (h - newHeight) / 2) - frame.topLeft();
    const double sy = fittedFactor(selectedBlock(), frame, newHeight, h, false);
    if (!resizeSelection(frame, 1.0, sy, shift, "Resize"))
        return;
    updateTrackers(false, true);
    repaintUnion(oldArea);
}

// The typed angle is absolute, so the selection is turned by its difference from the present
// angle.
void CTSelect::slotSetRotate(double degrees)
{
    if (!m_tracker || m_selection.isEmpty())
        return;
    const QRect oldArea = selectionBounds();
    const double target = degToRad(degrees);
    const CTBlock *single = selectedBlock();
    // The frame's centre is found again from the turned outline's rounded nodes, a unit or two
    // off the centre the outline was turned about; that one is kept, so that turning back gives
    // the block back. A turn about another point (the anchor of a drag) is not taken for it.
    QPoint centre = m_tracker->center();
    if (single && single->outline()) {
        const std::optional<QPoint> last = single->documentShape()->turnCentre();
        // A distance of 2 counted as |dx| + |dy| is still put down to rounding: (101, 99) against
        // (100, 100) is accepted, (102, 99) is not.
        if (last && (*last - centre).manhattanLength() <= 2)
            centre = *last;
    }
    const double current
            = single && single->outline() ? single->outline()->angle() : m_tracker->frameRotation();
    // Measured from the exact angle, not the rounded one on show. A block at 30.4 degrees shows
    // 30, and entering 30 turns it by -0.4.
    const double d = target - current;
    // A turn that would take an outline past where a file keeps it is not made; the field
    // shows the angle the selection keeps.
    if (!changeStaysKept(m_selection, [&](CTGShape *shape) { shape->rotate(centre, d); })) {
        updateToolBar();
        return;
    }
    AutoShapeSnapshot before(m_selection);
    for (CTBlock *block : std::as_const(m_selection))
        block->rotate(centre, d);
    new CTBlockTransformUndo(true, "Rotate", m_selection, CTBlockTransformUndo::Rotate,
                             CTBlockTransformUndo::Values::rotate(centre, d),
                             std::move(before)); // the stack owns it
    // One block's frame is made anew from its turned outline, as selecting it again makes it:
    // the frame turned by itself keeps the sizes from before, which the outline's nodes,
    // rounded to whole units, no longer have.
    if (single && single->outline()) {
        updateTrackers(false, true);
    } else {
        // Several blocks have no common outline to take an angle from, so their frame is turned by
        // the same amount about the same centre and keeps its angle.
        m_tracker->rotateFrame(centre, d);
        updateToolBar();
    }
    repaintUnion(oldArea);
}

// A flip is a resize by -1 along one axis, followed by a shift that brings the mirrored blocks
// back to where they stood.
void CTSelect::flip(bool horizontal)
{
    if (!m_tracker || m_selection.isEmpty())
        return;
    const QRect oldArea = selectionBounds();
    // One block is mirrored in its upright rectangle, so even a turned block flips across the
    // page's axes and not its own. Several blocks use the tracker's frame.
    const CTPrlgramm frame = selectedBlock() ? CTPrlgramm(selectedBlock()->documentRect(), 0.0, 0.0)
                                             : m_tracker->frame();
    // One less than the extent, because the last unit counts. Units 10 to 109 are 100 wide;
    // mirrored about 10 the far end lands at -89, and adding 99 brings it to 10 while the near end
    // goes to 109.
    const QPoint shift = horizontal ? QPoint(roundHalfAwayFromZero(frame.width() - 1), 0)
                                    : QPoint(0, roundHalfAwayFromZero(frame.height() - 1));
    const double sx = horizontal ? -1.0 : 1.0;
    const double sy = horizontal ? 1.0 : -1.0;
    // The frame shown turns over with the blocks; one made anew round a skewed shape would be a
    // rectangle that no longer hugs it.
    const CTPrlgramm shown = m_tracker->frame();
    auto turned = [&](QPoint p) { return frame.scalePoint(p, sx, sy) + shift; };
    // The corners change sides in a mirror: the old top right becomes the new top left, and for a
    // vertical flip the old bottom left does. Passing them swapped keeps the new frame's corners
    // in their usual order.
    const CTPrlgramm flipped = horizontal
            ? CTPrlgramm(turned(shown.topRight()), turned(shown.topLeft()),
                         turned(shown.bottomRight()))
            : CTPrlgramm(turned(shown.bottomLeft()), turned(shown.bottomRight()),
                         turned(shown.topLeft()));
    if (!resizeSelection(frame, sx, sy, shift,
                         horizontal ? "Flip horizontally" : "Flip vertically"))
        return;
    updateTrackers(false, true);
    // Unskewed, the frame is the one selecting the blocks again makes, so that both show the
    // same numbers.
    if (shown.skew() != 0) {
        // Has to come after updateTrackers, which makes a frame of its own that this one replaces;
        // the fields are then filled again from it.
        m_tracker->setFrame(flipped);
        updateToolBar();
    }
    repaintUnion(oldArea);
}

void CTSelect::slotFlipHor() { flip(true); }
void CTSelect::slotFlipVer() { flip(false); }

// Makes one record per block, and only the first opens a command, so a single undo covers the
// whole selection. To be called before the blocks change, so the records can hold the old borders
// and backgrounds.
void CTSelect::recordBorderChange(const char *name)
{
    bool first = true;
    for (CTBlock *block : std::as_const(m_selection)) {
        new CTBlockUndo(first, name, block, CTBlockUndo::BorderBackground); // the stack owns it
        first = false;
    }
}

void CTSelect::slotSetBorderStyle(int index)
{
    if (m_borderStyleField && m_borderStyleField->count() == 3)
        m_borderStyleField->removeItem(2);
    // The blank item, index 2, is no style and changes nothing; updateToolBar below then puts back
    // what the selection really shows.
    if (index == 0 || index == 1) {
        const int style = index == 0 ? int(Qt::NoPen) : int(Qt::SolidLine);
        bool first = true;
        for (CTBlock *block : std::as_const(m_selection)) {
            // Recorded before the style is set, unlike the move records, which are made after the
            // move and carry its distance.
            new CTBlockUndo(first, "Set border style", block,
                            CTBlockUndo::BorderBackground); // the stack owns it
            first = false;
            block->setBorderStyle(style);
        }
        if (m_view) {
            QRect area = selectionBounds();
            m_view->slotRepaintContents(area);
        }
    }
    updateToolBar();
}

void CTSelect::slotSetBorderWidth(int width)
{
    // The border's width affects the area to repaint, so the old area is kept from before the
    // change.
    const QRect oldArea = selectionBounds();
    if (m_borderWidthField) {
        m_borderWidthField->setMinValue(1);
        m_borderWidthField->setSpecialValueText(QString());
    }
    bool first = true;
    for (CTBlock *block : std::as_const(m_selection)) {
        new CTBlockUndo(first, "Set border width", block,
                        CTBlockUndo::BorderBackground); // the stack owns it
        first = false;
        block->setBorderWidth(width);
    }
    repaintUnion(oldArea);
}

// Code 1 stands for the border colour and 2 for the background; other codes do not concern the
// selection. The colour argument goes unused, since the blocks apply the new colour themselves.
void CTSelect::slotDocColorChanged(int code, const QColor &)
{
    if (code != 1 && code != 2)
        return;
    // The records come first, while the blocks still have their old colours.
    recordBorderChange(code == 1 ? "Set border color" : "Set background color");
    for (CTBlock *block : std::as_const(m_selection)) {
        if (code == 1)
            block->applyBorderColor();
        else
            block->applyBackgroundColor();
    }
}

void CTSelect::slotChangeSelect()
{
    // The button has already toggled when this runs, so its state is the mode asked for. With no
    // button the tool falls back to moving and resizing.
    m_mode = m_changeSelectButton && m_changeSelectButton->isOn() ? RotateSkew : MoveResize;
    updateTrackers(false, true);
}

void CTSelect::slotSetAnchor() { setShowAnchor(m_anchorButton && m_anchorButton->isOn()); }

void CTSelect::slotAlign()
{
    if (!m_tracker || m_selection.isEmpty())
        return;
    CTParvane *window = CTParvane::instance();
    CTAlignDlg dialog(window, "NoName");
    // Tells the dialog whether several blocks are selected and whether the first one has a parent;
    // these decide what can be aligned to what.
    dialog.setOptions(m_selection.size() != 1, m_selection.first()->isChild());
    if (execDialog(&dialog) == QDialog::Accepted)
        alignBlocks(dialog.alignTo(), dialog.horizontalAlignment(), dialog.verticalAlignment());
}

// The rectangle to align to, in document coordinates. Needs a selection and, for one block, a
// tracker. A null rectangle means there is nothing to align to, and alignBlocks then leaves
// everything as it is.
QRect CTSelect::alignmentReference(int alignTo) const
{
    const CTBlock *first = m_selection.first();
    switch (alignTo) {
    case 0: {
        if (m_selection.size() == 1)
            return m_tracker->frame().boundingRect();
        // The frame of several blocks reaches one unit past their rectangles (its width counts
        // the last pixel): take the rectangles themselves, or distributed blocks overshoot.
        QRect united;
        for (const CTBlock *block : m_selection)
            united = united.isNull() ? block->documentRect() : united.united(block->documentRect());
        return united;
    }
    case 1:
        return first->parentBlock() ? first->parentBlock()->documentRect() : QRect();
    default: {
        const CTPage *page = first->page();
        const CTBlock *defaultBlock = page ? page->block(1) : nullptr;
        return defaultBlock ? defaultBlock->documentRect() : QRect();
    }
    }
}

// Shifts along one axis; lows and highs are the blocks' left (top) and right (bottom) edges.
QList<int> CTSelect::alignShifts(int choice, int low, int high, bool horizontal) const
{
    // Starts with no shift for each block, in the order of the selection; choice 0 falls through
    // to this result.
    QList<int> shifts(m_selection.size(), 0);
    const int n = int(m_selection.size());
    if (choice == 6) {
        // One block cannot be distributed, and the gap below would be divided by zero.
        if (n < 2)
            return shifts;
        auto lowOf = [&](const QRect &r) { return horizontal ? r.left() : r.top(); };
        auto sizeOf = [&](const QRect &r) { return horizontal ? r.width() : r.height(); };
        int total = 0;
        for (const CTBlock *block : m_selection)
            total += sizeOf(block->boundingRect());
        // The free room shared out between neighbours. From 0 to 299 with three blocks of 50 it is
        // (299 - 0 - 150 + 1) / 2 = 75, putting them at 0, 125 and 250. Blocks too large for the
        // room give a negative gap and overlap evenly.
        const int gap = roundHalfAwayFromZero(double(high - low - total + 1) / (n - 1));
        QList<bool> placed(n, false);
        int offset = 0;
        // Each round places the block with the lowest edge among those left, so the blocks keep
        // their order on the page whatever order they were selected in. On a tie the one selected
        // earlier goes first.
        for (int round = 0; round < n; ++round) {
            int next = -1;
            for (int i = 0; i < n; ++i) {
                if (!placed.at(i)
                    && (next < 0
                        || lowOf(m_selection.at(i)->documentRect())
                                < lowOf(m_selection.at(next)->documentRect())))
                    next = i;
            }
            const QRect d = m_selection.at(next)->documentRect();
            shifts[next] = low + offset - lowOf(d);
            offset += gap + sizeOf(m_selection.at(next)->boundingRect());
            placed[next] = true;
        }
        return shifts;
    }
    for (int i = 0; i < n; ++i) {
        const QRect d = m_selection.at(i)->documentRect();
        const int dLow = horizontal ? d.left() : d.top();
        const int dHigh = horizontal ? d.right() : d.bottom();
        // The codes for left and top share a case, as do right and bottom, because the caller has
        // already chosen the axis.
        switch (choice) {
        case 1:
        case 3:
            shifts[i] = low - dLow;
            break;
        case 2:
        case 4:
            shifts[i] = high - dHigh;
            break;
        case 5:
            // Lines up the middles in whole units. In a range of 0 to 299 the middle is 149; a
            // block from 10 to 59 has its middle at 34 and moves by 115.
            shifts[i] = (low + high) / 2 - (dLow + dHigh) / 2;
            break;
        default:
            break;
        }
    }
    return shifts;
}

void CTSelect::alignBlocks(int alignTo, int horizontal, int vertical)
{
    if ((horizontal == 0 && vertical == 0) || m_selection.isEmpty() || !m_tracker)
        return;
    const QRect r = alignmentReference(alignTo);
    if (r.isNull())
        return; // no parent block to align to
    const QRect oldArea = selectionBounds();
    // Both lists are complete before any block moves: they are worked out from the blocks' present
    // places, which the loop below changes.
    const QList<int> dx = alignShifts(horizontal, r.left(), r.right(), true);
    const QList<int> dy = alignShifts(vertical, r.top(), r.bottom(), false);
    for (int i = 0; i < m_selection.size(); ++i) {
        CTBlock *block = m_selection.at(i);
        block->moveBy(dx.at(i), dy.at(i));
        // Each block gets a record of its own because the shifts differ; only the first opens the
        // command, so one undo takes back the whole alignment.
        new CTBlockTransformUndo(i == 0, "Align block(s)", block, CTBlockTransformUndo::Move,
                                 CTBlockTransformUndo::Values::move(dx.at(i), dy.at(i)));
    }
    // The blocks have moved by different amounts, so the old frame cannot just be shifted along
    // and the overlays are rebuilt.
    updateTrackers(true, true);
    repaintUnion(oldArea);
}
