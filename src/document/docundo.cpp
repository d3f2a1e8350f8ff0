#include "document/docundo.h"

#include "document/document.h"
#include "document/page.h"
#include "document/section.h"

CTDocUndo::CTDocUndo(bool newFrame, const char *name, CTDocument *document)
    : CTUndoSubFrame(newFrame, name), m_document(document)
{ }

CTDocUndo::~CTDocUndo()
{
    // Only the section or page the action inserts or removes is this record's to free, and only
    // while it is out of the document. A section that an older record merely refers to (a size
    // change, say) may be held by a newer removal that can still be undone.
    for (const CTDocAction *action : {&m_redo, &m_undo}) {
        switch (action->code) {
        case CTDocument::InsertSection:
        case CTDocument::RemoveSection:
            if (action->section)
                m_document->deleteIfDetached(action->section);
            break;
        case CTDocument::InsertPage:
        case CTDocument::RemovePage:
            if (action->page)
                m_document->deleteIfDetached(action->page);
            break;
        default:
            break;
        }
    }
}

void CTDocUndo::undo() { run(m_undo); }

void CTDocUndo::redo() { run(m_redo); }

void CTDocUndo::run(const CTDocAction &action)
{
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
            section->insertPage(a.index, page);
        break;
    case CTDocument::RemovePage:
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
