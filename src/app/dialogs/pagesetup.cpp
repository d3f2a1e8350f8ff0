/*
 * Reuses the new-document dialog to change the layout of an open document. The constructor takes
 * over the document's kind, locks what cannot change and offers the targets that suit the
 * selection in the layout tree; slotApplyTo then switches controls on or off for the chosen
 * target. On OK, apply turns the base dialog's values into points in m_height and m_width and
 * passes the work to applyToSection or applyToPages, which both set margins through applyMargins.
 */
#include "app/dialogs/pagesetup.h"

#include "app/helplauncher.h"
#include "app/widgets/spinbox.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "document/units.h"
#include "views/navigation/doclayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleFactory>

namespace {

// Values of docType(), one more than the index slotSetDocType takes: a newspaper is 3 here and
// index 2 there.
constexpr int textDocument = 1;
constexpr int newspaper = 3;

// The text identifies the target. Entries vary with the selection, so an index has no fixed
// meaning; slotApplyTo and apply compare with these strings.
const QString wholeDocument = QStringLiteral("Whole document");
const QString selectionOnly = QStringLiteral("Selection only");
const QString thisSection = QStringLiteral("This section");
const QString thisPage = QStringLiteral("This page");

// The base dialog has no members for the labels wanted here, so they are found by their exact
// text. Null when none matches, which enableAll tolerates.
QLabel *labelWithText(const QWidget *dialog, const QString &text)
{
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

void enableAll(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *widget : widgets) {
        if (widget)
            widget->setEnabled(on);
    }
}

// The casts rest on kind(). Other kinds give null and a page may have no section, so callers test
// the result.
CTSection *sectionOf(CTDocObject *object)
{
    if (object->kind() == CTDocObject::KindSection)
        return static_cast<CTSection *>(object);
    if (object->kind() == CTDocObject::KindPage)
        return static_cast<CTPage *>(object)->section();
    return nullptr;
}

} // namespace

CTPageSetup::CTPageSetup(CTDocument *document, QWidget *parent)
    : CTNewFileDlg(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("Page Setup"));
    slotSetDocType(document->docType() - 1);

    m_typeBox->setEnabled(false);
    if (QLabel *label = labelWithText(this, QStringLiteral("Create New")))
        label->setText(QStringLiteral("Apply to:"));
    // The count is the document's own and cannot be edited here: the box is filled, locked and
    // hidden.
    m_countBox->setValue(document->pageCount());
    m_countBox->setEnabled(false);
    m_countBox->hide();
    if (QLabel *label = labelWithText(this, QStringLiteral("Count of pages:")))
        label->hide();

    m_style.reset(QStyleFactory::create(QStringLiteral("Windows")));
    m_applyTo = new QComboBox(this);
    m_applyTo->setObjectName(QStringLiteral("NoName"));
    m_applyTo->setStyle(m_style.get());
    m_applyTo->setGeometry(475, 30, 160, 20);
    connect(m_applyTo, &QComboBox::activated, this, &CTPageSetup::slotApplyTo);

    m_applyTo->addItem(wholeDocument);
    // The selection is taken once, here, and slotApplyTo and apply both work from it. Without a
    // layout tree it stays empty and the whole document is the only target.
    if (CTDocLayout *tree = CTDocLayout::getDocLayout())
        m_selected = tree->getSelectedObjects();
    CTDocObject *first = m_selected.isEmpty() ? nullptr : m_selected.first();
    const bool several = m_selected.size() > 1;
    if (first && first->kind() == CTDocObject::KindSection) {
        if (several)
            m_applyTo->addItem(selectionOnly);
        else if (document->sectionCount() > 1)
            m_applyTo->addItem(thisSection);
    } else if (first && first->kind() == CTDocObject::KindPage) {
        if (several) {
            m_applyTo->addItem(selectionOnly);
        } else {
            // A narrower target is offered only where it differs from the wider one: a page in the
            // only section of a document, with two more pages beside it, gets "Whole document" and
            // "This page" but no "This section".
            if (document->sectionCount() > 1)
                m_applyTo->addItem(thisSection);
            const CTSection *section = static_cast<CTPage *>(first)->section();
            if (section && section->pageCount() > 1)
                m_applyTo->addItem(thisPage);
        }
    }
}

CTPageSetup::~CTPageSetup() = default;

// The margin boxes are left out on purpose: applyToPages sets margins in every kind of document,
// so they stay editable while the size is locked.
void CTPageSetup::setPageSizeEnabled(bool on)
{
    enableAll({m_formatBox, m_widthBox, m_heightBox, labelWithText(this, "Paper Size:"),
               labelWithText(this, "Width:"), labelWithText(this, "Height:"), m_orientationGroup,
               m_portrait, m_landscape, m_doubleSidedBox},
              on);
}

void CTPageSetup::setArrangementEnabled(bool on)
{
    enableAll({m_arrangeGroup, m_row, m_column, m_arrangeBox}, on);
}

void CTPageSetup::slotApplyTo(int index)
{
    update();
    const QString item = m_applyTo->itemText(index);
    const bool pageFirst
            = !m_selected.isEmpty() && m_selected.first()->kind() == CTDocObject::KindPage;
    if (item == wholeDocument) {
        if (m_document->docType() == newspaper)
            setArrangementEnabled(true);
        setPageSizeEnabled(true);
    } else if (item == thisSection || (item == selectionOnly && !pageFirst)) {
        setPageSizeEnabled(true);
    } else if (item == thisPage || item == selectionOnly) {
        // Only a text document can give single pages a size of their own.
        if (m_document->docType() != textDocument) {
            setArrangementEnabled(false);
            setPageSizeEnabled(false);
        }
    }
    update();
}

void CTPageSetup::slotOnOK()
{
    CTNewFileDlg::slotOnOK();
    // The base slot judges the values; the document is touched only if it left the result at
    // Accepted.
    if (result() == QDialog::Accepted)
        apply();
}

void CTPageSetup::slotOnHelp()
{
    showHelpPage(QStringLiteral("Document_Formatting/document_page_setup.html"));
}

void CTPageSetup::applyMargins(CTPage *page)
{
    const int unit = m_document->unit();
    const int inside = toPoints(unit, leftMargin());
    const int outside = toPoints(unit, rightMargin());
    // The fields read Inside and Outside on a double-sided page: a left-hand page has its inside
    // on the right, as the preview shows it.
    const bool mirrored = page->hasMirroredMargins();
    // With inside 60 and outside 40 points, an ordinary page gets 60 on the left and 40 on the
    // right, a mirrored one 40 and 60.
    page->setMargins(toPoints(unit, topMargin()), toPoints(unit, bottomMargin()),
                     mirrored ? outside : inside, mirrored ? inside : outside);
}

void CTPageSetup::applyToSection(CTSection *section)
{
    // m_height and m_width must already hold points; apply fills them before it calls this.
    section->setHeight(m_height);
    section->setWidth(m_width);
    section->setOrientation(orientation());
    section->setPageFormat(pageFormat());
    section->setDoubleSided(doubleSided());
    for (CTPage *page : section->pages())
        applyMargins(page);
}

void CTPageSetup::apply()
{
    const QString item = m_applyTo->currentText();
    const int unit = m_document->unit();
    m_height = toPoints(unit, pageHeight());
    m_width = toPoints(unit, pageWidth());
    CTDocObject *first = m_selected.isEmpty() ? nullptr : m_selected.first();
    const bool pageFirst = first && first->kind() == CTDocObject::KindPage;

    // applyToPages may return early, but control comes back here, so endUpdate still closes the
    // update.
    m_document->beginUpdate();
    m_document->setUndoName("Page setup");
    if (item == wholeDocument) {
        if (m_document->docType() == newspaper) {
            m_document->setColumns(columns());
            m_document->setRows(rows());
            m_document->setArrange(arrangeByColumn());
        }
        for (CTSection *section : QList<CTSection *>(m_document->sections()))
            applyToSection(section);
    } else if (item == thisSection || (item == selectionOnly && !pageFirst)) {
        // With a page selected, "This section" means the section that holds it. Otherwise the
        // selected sections are taken and objects of other kinds skipped.
        if (pageFirst && item == thisSection) {
            if (CTSection *section = sectionOf(first))
                applyToSection(section);
        } else {
            for (CTDocObject *object : std::as_const(m_selected)) {
                if (object->kind() == CTDocObject::KindSection)
                    applyToSection(static_cast<CTSection *>(object));
            }
        }
    } else if (pageFirst) {
        applyToPages(m_selected);
    }
    m_document->endUpdate();
}

void CTPageSetup::applyToPages(const QList<CTDocObject *> &selected)
{
    // Only pages in the first selected page's section take part; selected pages of other sections
    // stay as they are.
    CTSection *home = sectionOf(selected.first());
    if (!home)
        return;
    QList<CTPage *> chosen;
    for (CTDocObject *object : selected) {
        if (object->kind() == CTDocObject::KindPage
            && static_cast<CTPage *>(object)->section() == home)
            chosen.append(static_cast<CTPage *>(object));
    }
    // Both sides are in points. If nothing differs, no section is split and only margins change.
    const bool geometryChanged = m_height != home->height() || m_width != home->width()
            || orientation() != home->orientation() || pageFormat() != home->pageFormat()
            || doubleSided() != home->isDoubleSided();
    if (m_document->docType() == textDocument && geometryChanged) {
        // Runs of selected and of unselected pages each get a section of their own right after
        // the old one, in page order; the selected runs take the new size.
        const int height = home->height(), width = home->width();
        // The old values and the page list are copied before any page moves, because home loses
        // its pages in the loop.
        const int orient = home->orientation(), format = home->pageFormat();
        const bool twoSided = home->isDoubleSided();
        const QList<CTPage *> pages = home->pages();
        int position = m_document->sectionIndex(home);
        CTSection *target = nullptr;
        bool targetSelected = false;
        for (CTPage *page : pages) {
            const bool isChosen = chosen.contains(page);
            // A new section starts at the first page and wherever the selected state flips. With
            // pages 1 to 5 and 2 and 3 selected, the runs are 1, 2-3 and 4-5: three sections, of
            // which the middle one takes the new size and the others keep the old.
            if (!target || isChosen != targetSelected) {
                target = m_document->insertSection(position++);
                if (!target)
                    return;
                targetSelected = isChosen;
                target->setHeight(isChosen ? m_height : height);
                target->setWidth(isChosen ? m_width : width);
                target->setOrientation(isChosen ? orientation() : orient);
                target->setPageFormat(isChosen ? pageFormat() : format);
                target->setDoubleSided(isChosen ? doubleSided() : twoSided);
            }
            m_document->movePage(page, target, -1);
        }
        // Losing its last page took the old section out of the document, in the same undo
        // step, which brings it back with its pages.
    }
    for (CTPage *page : std::as_const(chosen))
        applyMargins(page);
}
