/*
 * Carries out one recorded change to the document's structure or layout, in either direction.
 * setUndo and setRedo fill the two slots through store; undo and redo pass a slot through run to
 * apply, which turns its code into a call on the document, section or page. A slot that inserts or
 * removes a section or page adds a hold to that object, so store and release must stay paired.
 */
#include "document/docundo.h"

#include "document/document.h"
#include "document/page.h"
#include "document/section.h"

#include <QVariant>

CTDocUndo::CTDocUndo(bool newFrame, const char *name, CTDocument *document)
    : CTUndoSubFrame(newFrame, name), m_document(document)
{ }

namespace {

// How many records hold a section or page they insert or remove. The count lives on the object,
// so that it goes with it.
constexpr char holdsProperty[] = "recordHolds";

// Gives the object a slot holds. Actions such as SetWidth or SetMargins also point at a section or
// page but give null here, so they don't keep it. An object already destroyed gives null too,
// because the action stores QPointers.
CTDocObject *subjectOf(const CTDocAction &action)
{
    switch (action.code) {
    case CTDocument::InsertSection:
    case CTDocument::RemoveSection:
        return action.section;
    case CTDocument::InsertPage:
    case CTDocument::RemovePage:
        return action.page;
    default:
        return nullptr;
    }
}

// An unset property counts as 0. If a record's slots are InsertPage and RemovePage for one page,
// its count rises to 2; destroying the record takes it to 1, then 0, and only at 0 does release
// turn to the document.
int addHolds(CTDocObject *object, int n)
{
    const int holds = object->property(holdsProperty).toInt() + n;
    object->setProperty(holdsProperty, holds);
    return holds;
}

} // namespace

CTDocUndo::~CTDocUndo()
{
    release(m_redo);
    release(m_undo);
}

void CTDocUndo::setUndo(const CTDocAction &action) { store(m_undo, action); }

void CTDocUndo::setRedo(const CTDocAction &action) { store(m_redo, action); }

void CTDocUndo::store(CTDocAction &slot, const CTDocAction &action)
{
    release(slot);
    slot = action;
    if (CTDocObject *subject = subjectOf(slot))
        addHolds(subject, 1);
}

void CTDocUndo::release(const CTDocAction &action)
{
    // A section or page out of the document is freed with the last record that could bring it
    // back. Freeing it with any record that merely names it would take it from a newer removal
    // that can still be undone.
    CTDocObject *subject = subjectOf(action);
    if (subject && addHolds(subject, -1) <= 0)
        m_document->deleteIfDetached(subject);
}

void CTDocUndo::undo() { run(m_undo); }

void CTDocUndo::redo() { run(m_redo); }

void CTDocUndo::run(const CTDocAction &action)
{
    // The earlier state is put back, not simply true, so a run started with recording off leaves
    // it off.
    const bool recording = m_document->undoEnabled();
    m_document->setUndoEnabled(false);
    apply(action);
    m_document->setUndoEnabled(recording);
}

void CTDocUndo::apply(const CTDocAction &a)
{
    CTSection *section = a.section;
    CTPage *page = a.page;
    switch (a.code) {
    case CTDocument::SetRows:
        m_document->setRows(a.value);
        break;
    case CTDocument::SetColumns:
        m_document->setColumns(a.value);
        break;
    case CTDocument::SetArrange:
        m_document->setArrange(a.value != 0);
        break;
    case CTDocument::InsertSection:
        m_document->insertSection(a.index, section);
        break;
    case CTDocument::RemoveSection:
        m_document->removeSection(section);
        break;
    case CTDocument::SetWidth:
        if (section)
            section->setWidth(a.value);
        break;
    case CTDocument::SetHeight:
        if (section)
            section->setHeight(a.value);
        break;
    case CTDocument::SetDoubleSided:
        if (section)
            section->setDoubleSided(a.value != 0);
        break;
    case CTDocument::SetOrientation:
        if (section)
            section->setOrientation(a.value);
        break;
    case CTDocument::SetPageFormat:
        if (section)
            section->setPageFormat(a.value);
        break;
    case CTDocument::InsertPage:
        if (section)
            section->insertPage(a.index, page, a.chainPlace ? &*a.chainPlace : nullptr);
        break;
    case CTDocument::RemovePage:
        // Uses the section the page is in now, not a.section; a page in no section is left alone.
        if (page && page->section())
            page->section()->removePage(page);
        break;
    case CTDocument::SetMargins:
        if (page)
            page->setMargins(a.margins[0], a.margins[1], a.margins[2], a.margins[3]);
        break;
    default:
        break;
    }
}
