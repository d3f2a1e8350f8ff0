// The session's actions on what object blocks hold (charts, calendars, art text) and on guide
// lines: each through the Object Bar, the menus, the dialogs and the mouse, as a user makes it.
#include "editingsession.h"

#include "bytereader.h"

#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "arttext/arttext.h"
#include "arttext/arttexttoolbar.h"
#include "calendar/calwizard.h"
#include "charts/charttoolbar.h"
#include "charts/dialogs/chartfill.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/dialogs/chartstyle.h"
#include "colour/pickers/colordialog.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/guides.h"
#include "document/page.h"
#include "tools/guides/copyguideline.h"
#include "tools/guides/guidetool.h"
#include "views/documentview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWizard>

namespace {

QString pointText(QPoint p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

// Finishes a dialog with its own OK or Finish button; a wizard from its last page.
int finish(QDialog *dialog)
{
    // A wizard that has not been shown has no current page, and nextId() is then -1 at once.
    // restart() puts it on its first page, so the loop passes through the pages in order and each
    // is initialised before Finish is clicked. The loop counts on each page letting next()
    // through.
    if (auto *wizard = qobject_cast<QWizard *>(dialog)) {
        wizard->restart();
        while (wizard->nextId() != -1)
            wizard->next();
        wizard->button(QWizard::FinishButton)->click();
        return wizard->result();
    }
    // slotM_finish() stands in for a button click, and Accepted is returned whatever it did,
    // because the calendar wizard's own result is not read here.
    if (auto *calendar = qobject_cast<CTCal_Wizard *>(dialog)) {
        calendar->slotM_finish();
        return int(QDialog::Accepted);
    }
    QPushButton *ok = nullptr;
    if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
        ok = buttons->button(QDialogButtonBox::Ok);
    // A button box's Ok goes first. Without one, the first button whose text is exactly OK is
    // taken; once ok is set, the test skips the rest.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (!ok && button->text() == QLatin1String("OK"))
            ok = button;
    }
    // A dialog with no OK to be found counts as cancelled, so the command that opened it sees a
    // refusal and not a made-up acceptance.
    if (!ok)
        return int(QDialog::Rejected);
    ok->click();
    // Read after the click and not assumed: an OK handler that turns the values down leaves the
    // dialog unaccepted, and the command is told so.
    return dialog->result();
}

// Keeps the order of userBlocks(), so that a number from the input picks the same block on a
// replay. Blocks of another class drop out through the null cast, those holding something else
// through heldKind().
QList<CTObjectBlock *> objectBlocks(const CTDocument &document, int heldKind)
{
    QList<CTObjectBlock *> blocks;
    for (CTBlock *block : document.userBlocks()) {
        if (auto *object = qobject_cast<CTObjectBlock *>(block);
            object && object->heldKind() == heldKind)
            blocks.append(object);
    }
    return blocks;
}

// Indexed by the number insertObjectAction also turns into a command as 14020 + 10 * number: 0
// gives 14020 and "a chart", 2 gives 14040 and "an art text". The order here must stay in step
// with the commands.
const char *const heldNames[] = {"a chart", "a calendar", "an art text"};

} // namespace

// The case numbers are part of how an input is read: renumbering them changes what stored inputs
// do. The chosen action goes on reading from the same ByteReader.
EditingSession::Action EditingSession::objectAction(ByteReader &in)
{
    switch (in.below(8)) {
    case 0:
        return insertObjectAction(in);
    case 1:
        return chartFieldAction(in);
    case 2:
        return chartDialogAction(in);
    case 3:
        return calendarAction(in);
    case 4:
        return artTextAction(in);
    case 5:
        return newGuideAction(in);
    case 6:
        return dragGuideAction(in);
    default:
        return guideCommandAction(in);
    }
}

// Returns the block once it is being edited, or null when there is none of the kind, it cannot be
// selected, or the view did not make it active. With an empty list nothing is read from the input,
// so callers draw their own values first and those do not shift with the document's content.
CTObjectBlock *EditingSession::editObject(ByteReader &in, int heldKind)
{
    const QList<CTObjectBlock *> blocks = objectBlocks(*document(), heldKind);
    if (blocks.isEmpty())
        return nullptr;
    CTObjectBlock *block = blocks.at(in.below(int(blocks.size())));
    // Edit > Object on the selected block, as the user starts editing what it holds.
    if (!selectBlock(block))
        return nullptr;
    m_window->slotEditObject();
    return view() && view()->getActiveBlock() == block ? block : nullptr;
}

EditingSession::Action EditingSession::insertObjectAction(ByteReader &in)
{
    const int which = in.below(3);
    CTPage *page = pageAt(in);
    const QPoint from = pointOn(page, in);
    // Both offsets are positive, 120 to 319 across and 100 to 299 down, so the drag runs down to
    // the right and never ends where it began.
    const QPoint to = from + QPoint(120 + in.below(200), 100 + in.below(200));
    const QList<CTBlock *> before = document()->userBlocks();
    m_window->slotDrawImageBlock(0);
    drag(from, to);
    // The drag returns no block, so the new one is found by comparing the user blocks with the
    // list taken before it. If nothing was drawn, made stays null and the insert command is not
    // sent, as there is no new block for it to fill.
    CTBlock *made = nullptr;
    for (CTBlock *block : document()->userBlocks()) {
        if (!before.contains(block))
            made = block;
    }
    const QString words
            = QStringLiteral("draw an object block on page %1 from %2 to %3, Insert > Object > %4")
                      .arg(page->documentIndex())
                      .arg(pointText(from - page->rect().topLeft()),
                           pointText(to - page->rect().topLeft()),
                           QString::fromLatin1(heldNames[which]));
    if (made && selectBlock(made))
        withDialogs([this, which] { m_window->slotInsertObject(14020 + 10 * which); }, finish);
    return {words, Kind::Structure};
}

EditingSession::Action EditingSession::chartFieldAction(ByteReader &in)
{
    // Runs parallel to names below: which picks the widget and its wording together.
    static const int fields[]
            = {CTChartToolBar::WidthField, CTChartToolBar::DepthField, CTChartToolBar::XField,
               CTChartToolBar::YField, CTChartToolBar::ZField};
    static const char *const names[] = {"Width", "Depth", "X", "Y", "Z"};
    const int which = in.below(5);
    const int value = in.between(0, 360);
    const bool byArrow = in.flag();
    CTObjectBlock *block = editObject(in, CTObjectBlock::Chart);
    QString words = QStringLiteral("Edit > Object on a chart, then ");
    auto *field = block && m_window->objectBar()
            ? qobject_cast<QSpinBox *>(m_window->objectBar()->findWidget(fields[which]))
            : nullptr;
    // The kind is still Structure, not Look, because editObject may already have selected a block
    // and started its editor.
    if (!field || !field->isEnabled())
        return {words + QStringLiteral("nothing (no such field)"), Kind::Structure};
    field->setFocus();
    if (byArrow) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
        return {words + QStringLiteral("Up in its %1 field").arg(QLatin1String(names[which])),
                Kind::Structure};
    }
    // With the old number selected, the first digit replaces it and the others follow: 250 goes in
    // as the keys 2, 5, 0. Without the selection the digits would be added to what the field
    // holds. Return then commits the number.
    field->selectAll();
    for (const QChar c : QString::number(value)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    return {words
                    + QStringLiteral("%1 typed into its %2 field and Return")
                              .arg(value)
                              .arg(QLatin1String(names[which])),
            Kind::Structure};
}

// One byte, pick, steers whichever dialog opens. The answer goes by the dialog's class and not by
// the button, so it also serves any further dialog the command opens; one of an unlisted class is
// just finished with its OK.
EditingSession::Action EditingSession::chartDialogAction(ByteReader &in)
{
    static const int buttons[] = {CTChartToolBar::StyleButton, CTChartToolBar::PropertiesButton,
                                  CTChartToolBar::DataButton, CTChartToolBar::FormattingButton};
    static const char *const names[]
            = {"Chart Style", "Chart Properties", "Chart Data", "Chart Formatting"};
    const int which = in.below(4);
    const int pick = in.byte();
    CTObjectBlock *block = editObject(in, CTObjectBlock::Chart);
    QString words = QStringLiteral("Edit > Object on a chart, then %1 on the Object Bar")
                            .arg(QLatin1String(names[which]));
    auto *button = block && m_window->objectBar()
            ? qobject_cast<QAbstractButton *>(m_window->objectBar()->findWidget(buttons[which]))
            : nullptr;
    if (!button)
        return {words + QStringLiteral(" (not there)"), Kind::Structure};
    withDialogs([button] { button->click(); },
                [pick](QDialog *dialog) {
                    if (auto *style = qobject_cast<CTChartStyle *>(dialog)) {
                        // A pick of 77 asks for type 77 % count and subtype 4 % count, as 77 / 16
                        // is 4. max(1, ...) keeps the remainder defined for an empty list. The
                        // subtypes are counted after the type is set, so a list that depends on
                        // the type is measured as it then stands.
                        style->typeList->setCurrentRow(pick
                                                       % std::max(1, style->typeList->count()));
                        style->subtypeView->setCurrentRow(
                                pick / 16 % std::max(1, style->subtypeView->count()));
                    } else if (auto *properties = qobject_cast<CTChartFont *>(dialog)) {
                        properties->majorSpinBox()->setValue(1 + pick % 20);
                    } else if (auto *data = qobject_cast<CTChartGrid *>(dialog)) {
                        // The low two bits are independent: 1 adds a row, 2 a column, 3 both, and
                        // 0 leaves the data as it is.
                        if (pick & 1)
                            data->addonerow();
                        if (pick & 2)
                            data->addonecol();
                    } else if (auto *fills = qobject_cast<CTChartFill *>(dialog)) {
                        if (fills->seriesList->count() > 0) {
                            // Pen styles run from 1, a solid line, to 5, dash dot dot; 0 would be
                            // no pen. The guard on count() above keeps the remainder from dividing
                            // by zero.
                            fills->seriesList->setCurrentRow(pick % fills->seriesList->count());
                            fills->slotPen(Qt::PenStyle(1 + pick % 5));
                        }
                    }
                    return finish(dialog);
                });
    return {words + QStringLiteral(", answered with %1").arg(pick), Kind::Structure};
}

EditingSession::Action EditingSession::calendarAction(ByteReader &in)
{
    CTObjectBlock *block = editObject(in, CTObjectBlock::Calendar);
    if (!block)
        return {QStringLiteral("Edit > Object on a calendar: there is none"), Kind::Structure};
    // A press on the calendar being edited opens its properties.
    withDialogs([this, block] { click(block->documentRect().center()); },
                [](QDialog *dialog) {
                    if (auto *wizard = qobject_cast<CTCal_Wizard *>(dialog)) {
                        // Swaps index 0 and 1. setCurrentIndex() does not emit activated(), which
                        // Qt keeps for a choice made by the user, so it is emitted by hand for the
                        // wizard to take note.
                        const int other = 1 - wizard->firstDay->currentIndex();
                        wizard->firstDay->setCurrentIndex(other);
                        emit wizard->firstDay->activated(other);
                    }
                    return finish(dialog);
                });
    return {QStringLiteral("Edit > Object on a calendar, a click on it, the other first weekday "
                           "in its properties"),
            Kind::Structure};
}

EditingSession::Action EditingSession::artTextAction(ByteReader &in)
{
    const int which = in.below(3);
    const int font = in.byte();
    CTObjectBlock *block = editObject(in, CTObjectBlock::ArtText);
    // Asked for only after editObject, which starts the editor the bar belongs to. The cast gives
    // null when there is no current host or it is of another class, and the action then ends
    // below.
    auto *bar = dynamic_cast<CTArtTextToolBar *>(ArtTextHost::current());
    if (!block || !bar || !bar->fontCombo())
        return {QStringLiteral("Edit > Object on an art text: there is none"), Kind::Structure};
    if (which == 0) {
        QComboBox *fonts = bar->fontCombo();
        const int index = fonts->count() > 0 ? font % fonts->count() : 0;
        fonts->setCurrentIndex(index);
        emit fonts->activated(index);
        return {QStringLiteral("Edit > Object on an art text, font %1 on the Object Bar")
                        .arg(fonts->currentText()),
                Kind::Structure};
    }
    const auto shadow = which == 1 ? ArtTextHost::AdjustableButton : ArtTextHost::ParallelButton;
    if (auto *button = bar->button(shadow))
        button->click();
    return {QStringLiteral("Edit > Object on an art text, %1 Shadow on the Object Bar")
                    .arg(which == 1 ? QStringLiteral("Adjustable") : QStringLiteral("Parallel")),
            Kind::Structure};
}

// The guide's position counts from the top left of page 1, and across is the distance along the
// line. A vertical guide at 120 with across 5 gives the point 120 right of and 5 below that
// corner; a horizontal one swaps the two.
QPoint EditingSession::guidePoint(const CTGuideLine &guide, int across) const
{
    const QPoint origin = document()->page(1)->rect().topLeft();
    return origin
            + (guide.orientation == 1 ? QPoint(guide.position, across)
                                      : QPoint(across, guide.position));
}

EditingSession::Action EditingSession::newGuideAction(ByteReader &in)
{
    const int orientation = in.below(2);
    CTPage *page = pageAt(in);
    const QPoint at = pointOn(page, in);
    // Dragged out of a ruler: the ruler names the kind of guide, the release places it.
    document()->guides()->setNewGuideOrientation(orientation);
    // No press is sent, as the drag began on the ruler; the orientation set above stands for that
    // press and has to be there before the view sees the move.
    mouse(QEvent::MouseMove, at);
    mouse(QEvent::MouseButtonRelease, at);
    return {QStringLiteral("a %1 guide dragged out of the ruler to %2 on page %3")
                    .arg(orientation == 1 ? QStringLiteral("vertical")
                                          : QStringLiteral("horizontal"),
                         pointText(at - page->rect().topLeft()))
                    .arg(page->documentIndex()),
            Kind::Structure};
}

EditingSession::Action EditingSession::dragGuideAction(ByteReader &in)
{
    const auto &list = document()->guides()->guideList();
    // The three numbers are read before the test for an empty list, so the action uses up the same
    // bytes with and without guides.
    const int index = in.byte();
    const int across = 5 + in.below(300);
    const int by = in.between(-60, 60);
    if (list.empty())
        return {QStringLiteral("a guide dragged: there is none"), Kind::Structure};
    // A copy, not a reference: the drag may change or remove the entry in the list, while the
    // words below still quote the position the guide started from.
    const CTGuideLine guide = *list.at(size_t(index) % list.size());
    const QPoint from = guidePoint(guide, across);
    // Moves across the line only: a vertical guide dragged by -30 goes 30 to the left and keeps
    // its height on the page.
    const QPoint to = from + (guide.orientation == 1 ? QPoint(by, 0) : QPoint(0, by));
    drag(from, to);
    return {QStringLiteral("the %1 guide at %2 dragged by %3")
                    .arg(guide.orientation == 1 ? QStringLiteral("vertical")
                                                : QStringLiteral("horizontal"))
                    .arg(guide.position)
                    .arg(by),
            Kind::Structure};
}

EditingSession::Action EditingSession::guideCommandAction(ByteReader &in)
{
    CTGuides *guides = document()->guides();
    const int index = in.byte();
    const int which = in.below(3);
    const int page = in.byte();
    const int color = in.byte();
    if (guides->guideList().empty())
        return {QStringLiteral("a guide's command: there is none"), Kind::Structure};
    // Copied because the chosen command may change the list; name and the point clicked both come
    // from this copy.
    const CTGuideLine guide = *guides->guideList().at(size_t(index) % guides->guideList().size());
    const QString name = QStringLiteral("the %1 guide at %2")
                                 .arg(guide.orientation == 1 ? QStringLiteral("vertical")
                                                             : QStringLiteral("horizontal"))
                                 .arg(guide.position);
    // The commands of the menu the right button opens on the guide; a greyed one is not taken.
    const auto chosen = [which](QMenu *menu) -> QAction * {
        for (QAction *item : menu->actions()) {
            if (which == 0 && item->data().toInt() == 10)
                return item;
            if (which == 1 && item->text() == QLatin1String("Color"))
                return item;
            if (which == 2 && item->menu()) {
                for (QAction *sub : item->menu()->actions())
                    if (sub->text() == QLatin1String("Current Guideline"))
                        return sub;
            }
        }
        return nullptr;
    };
    // Scales the byte to a hue from 0 to 359, the range fromHsv() takes: 128 gives 45952 / 255 =
    // 180, and 255 gives 359.
    const QColor colour = QColor::fromHsv(color * 359 / 255, 200, 200);
    const auto answer = [page, colour](QDialog *dialog) {
        if (auto *copy = qobject_cast<CTCopyGuideLine *>(dialog)) {
            // Bit 0 asks for one page and the other bits choose it: 7 ticks the button and takes
            // entry 3 % count. An even byte leaves the dialog as it opened.
            if (page & 1) {
                copy->onePageButton()->setChecked(true);
                copy->comboBox()->setCurrentIndex(page / 2
                                                  % std::max(1, copy->comboBox()->count()));
            }
            return int(QDialog::Accepted);
        }
        if (auto *colors = qobject_cast<CTColorDialog *>(dialog)) {
            colors->color = colour;
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    QString words;
    // The click lands 5 units along the guide from the page's edge. rightClickMenu returns empty
    // words only when no menu was met, which is how that case is told from a missing item.
    withDialogs([&] { words = rightClickMenu(guidePoint(guide, 5), chosen); }, answer);
    if (words.isEmpty())
        return {QStringLiteral("a guide's command: no menu on %1").arg(name), Kind::Structure};
    if (which == 0)
        words += (page & 1) ? QStringLiteral(", to one page") : QStringLiteral(", to every page");
    if (which == 1)
        words += QStringLiteral(": ") + colour.name();
    return {words + QStringLiteral(" on ") + name, Kind::Structure};
}
