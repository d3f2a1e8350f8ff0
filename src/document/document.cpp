#include "document/document.h"

#include "document/blocks/block.h"
#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "document/docundo.h"
#include "document/freetext.h"
#include "document/gridsettings.h"
#include "document/guides.h"
#include "document/itemlist.h"
#include "document/layouthost.h"
#include "document/numberedlist.h"
#include "document/page.h"
#include "document/section.h"
#include "document/texteditinghost.h"
#include "document/undo/undostack.h"
#include "document/units.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"
#include "text/findhistory.h"

#include <QSet>

#include <utility>

namespace {

constexpr int undoLevel = 10;
constexpr char fileVersion[] = "1.05-00003";

// The pictures the written lines refer to, by alias. A picture that only an undo record holds
// (inserted and undone, or removed) is no part of the file.
QSet<QString> referencedPictures(const QStringList &lines)
{
    static const QLatin1String key("ImageAliasName=\"");
    QSet<QString> aliases;
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(key);
        if (at < 0)
            continue;
        const qsizetype from = at + key.size();
        const qsizetype to = line.indexOf(QLatin1Char('"'), from);
        if (to > from)
            aliases.insert(line.mid(from, to - from));
    }
    return aliases;
}

const char *actionName(int action)
{
    static const char *const names[] = {
            "Set Row",     "Set Column",  "Set Arrange",     "Insert Section",  "Remove Section",
            "Set Width",   "Set Height",  "Set Doublesided", "Set Orientation", "Set Page Size ",
            "Insert Page", "Remove Page", "Set Margins",
    };
    return action >= 0 && action < int(std::size(names)) ? names[action] : "";
}

CTDocAction valueAction(int code, int value)
{
    CTDocAction a;
    a.code = code;
    a.value = value;
    return a;
}

CTDocAction sectionAction(int code, CTSection *section, int index = 0)
{
    CTDocAction a;
    a.code = code;
    a.section = section;
    a.index = index;
    return a;
}

} // namespace

CTDocument::CTDocument(const QString &name)
{
    setObjectName(name);
    m_colors[0] = Qt::black;
    m_colors[1] = Qt::black;
    m_colors[2] = Qt::white;
    m_colors[3] = Qt::white;
    if (name.isNull())
        setDocName(QStringLiteral("Document 1"));
    m_itemList = std::make_unique<CTItemList>();
    CTItemList::setCurrent(m_itemList.get());
    m_undoStack = std::make_unique<CTUndoStack>(undoLevel);
    // Whatever a command records, and every undo and redo, is a change of the document: the
    // notice marks it modified and offers Save, without the command having to say so.
    connect(m_undoStack.get(), &CTUndoStack::changed, this,
            [this] { documentChanged(BlockChanged); });
    // An undo back to the saved state leaves the document modified: too many undo records do not
    // yet give back the saved bytes exactly for the state to count as the file's.
    m_gridSettings = std::make_unique<CTGridSettings>();
    m_guides = std::make_unique<CTGuides>();
    m_images = std::make_unique<CTImageResourceList>();
    CTImageResourceList::setCurrent(m_images.get());
    m_findHistory = std::make_unique<CTFindHistory>();
}

CTDocument::~CTDocument()
{
    m_wordProcessor.reset();
    m_wpInterface.reset();
    m_gridSettings.reset();
    m_guides.reset();
    m_findHistory.reset();
    // Records free the sections and pages they hold, so the list must still be intact.
    m_undoStack.reset();
    while (!m_sections.isEmpty())
        delete m_sections.takeLast();
    m_images->clear();
    if (CTImageResourceList::current() == m_images.get())
        CTImageResourceList::setCurrent(nullptr);
    m_images.reset();
    m_chainHeads.clear();
    // Last: every stored object removes itself from it on the way out.
    m_itemList.reset();
}

void CTDocument::setWordProcessor(std::unique_ptr<TextEditingHost> processor)
{
    m_wordProcessor = std::move(processor);
}

void CTDocument::setWpInterface(std::unique_ptr<QObject> bridge)
{
    m_wpInterface = std::move(bridge);
}

// ---------------------------------------------------------------------------------------------
// A new document

bool CTDocument::initNewDocument(int docType, int columns, int rows, bool arrange, double height,
                                 double width, int orientation, int pageFormat, bool doubleSided,
                                 double top, double bottom, double left, double right,
                                 int pageCount)
{
    beginUpdate();
    setUndoEnabled(false);
    m_docType = docType;
    setColumns(columns);
    setRows(rows);
    setArrange(arrange);

    CTSection *s = appendSection();
    s->setHeight(toPoints(m_unit, height));
    s->setWidth(toPoints(m_unit, width));
    s->setOrientation(orientation);
    s->setPageFormat(pageFormat);
    s->setDoubleSided(doubleSided);

    // The document has no page yet, so the first one gets its default block only once its
    // margins are set.
    CTPage *first = s->appendPage(true);
    first->setMargins(toPoints(m_unit, top), toPoints(m_unit, bottom), toPoints(m_unit, left),
                      toPoints(m_unit, right));
    first->createDefaultBlock();
    while (this->pageCount() < pageCount)
        s->appendPage(true);

    connectSignals();
    endUpdate();
    setUndoEnabled(true);
    setModified(false);
    m_recordsAtStart = m_undoStack->recordCount();
    return true;
}

void CTDocument::connectSignals()
{
    connect(m_undoStack.get(), &CTUndoStack::UndoRedoStarted, this,
            &CTDocument::slotUndoRedoStarted, Qt::UniqueConnection);
    connect(m_undoStack.get(), &CTUndoStack::UndoRedoFinished, this,
            &CTDocument::slotUndoRedoFinished, Qt::UniqueConnection);
    connect(this, &CTDocument::signalDocOpenFinished, m_itemList.get(), &CTItemList::slotSortList,
            Qt::UniqueConnection);
    if (page(1))
        connect(LayoutHost::current(), &LayoutHost::wrapped, this, &CTDocument::slotWrapped,
                Qt::UniqueConnection);
}

// ---------------------------------------------------------------------------------------------
// Sections and pages

CTSection *CTDocument::appendSection() { return insertSection(sectionCount()); }

CTSection *CTDocument::insertSection(int index)
{
    if (index < 0 || index > sectionCount())
        return nullptr;
    setUndoName("Insert section");
    auto section = std::make_unique<CTSection>(this);
    if (!insertSection(index, section.get()))
        return nullptr;
    return section.release();
}

bool CTDocument::insertSection(int index, CTSection *section)
{
    if (!section || index < 0 || index > sectionCount() || containsSection(section))
        return false;
    setUndoName("Insert section");
    m_sections.insert(index, section);
    // Its pages' default blocks rejoin the main text chain, in page order.
    section->relinkDefaultBlocks();
    recordChange(InsertSection, sectionAction(RemoveSection, section),
                 sectionAction(InsertSection, section, index));
    documentChanged(SectionsChanged);
    return true;
}

bool CTDocument::insertSections(uint index, uint count)
{
    if (index > uint(sectionCount()) || count == 0)
        return false;
    beginUpdate();
    setUndoName("Insert section(s)");
    CTSection *last = nullptr;
    for (uint i = 0; i < count; ++i, ++index) {
        last = insertSection(int(index));
        if (!last)
            break;
        // Not recorded: undoing the sections takes their pages with them.
        const bool recording = m_undoEnabled;
        setUndoEnabled(false);
        last->appendPage(true);
        setUndoEnabled(recording);
    }
    endUpdate();
    return last != nullptr;
}

CTSection *CTDocument::removeSection(uint number)
{
    if (number == 0 || number > uint(sectionCount()) || (m_undoEnabled && sectionCount() == 1))
        return nullptr;
    beginUpdate();
    CTSection *section = m_sections.at(qsizetype(number) - 1);
    // Recorded while the section is still in: the new record drops the redo list, whose records
    // free a section they hold once it is out of the document, as this one is about to be.
    recordChange(RemoveSection, sectionAction(InsertSection, section, int(number) - 1),
                 sectionAction(RemoveSection, section));
    m_sections.removeAt(qsizetype(number) - 1);
    // Editing in its blocks ends with it: the caret would stay in a block that only the undo
    // record holds, and which goes with that record.
    for (CTPage *p : section->pages()) {
        for (CTBlock *b : p->blocks())
            TextEditingHost::endEditingIn(b);
    }
    // Text must not flow into pages nobody sees.
    section->detachDefaultBlocks();
    documentChanged(SectionsChanged);
    // While undoing or redoing, the block records of the same frame see to the blocks.
    if (m_undoEnabled) {
        for (CTPage *p : section->pages())
            p->removeAllBlocks();
    }
    endUpdate();
    return section;
}

CTSection *CTDocument::removeSection(CTSection *section)
{
    return removeSection(uint(sectionIndex(section)));
}

bool CTDocument::insertPages(uint number, uint count)
{
    if (number > uint(pageCount()) || count == 0 || m_sections.isEmpty())
        return false;
    CTSection *target = m_sections.first();
    int index = 0;
    if (number > 0) {
        CTPage *after = page(number);
        target = after->section();
        index = target->pageIndex(after);
    }
    beginUpdate();
    setUndoName("Insert page(s)");
    CTPage *last = nullptr;
    for (uint i = 0; i < count; ++i, ++index) {
        last = target->insertNewPage(index, true);
        if (!last)
            break;
    }
    endUpdate();
    return last != nullptr;
}

uint CTDocument::removePages(uint number, uint count)
{
    if (number == 0 || number > uint(pageCount()) || count == 0)
        return 0;
    beginUpdate();
    setUndoName("Remove page(s)");
    uint removed = 0;
    // The following pages move up, so page number is taken again on each pass.
    while (number <= uint(pageCount()) && count > 0) {
        CTPage *p = page(number);
        if (!p->section()->removePage(p))
            break;
        ++removed;
        --count;
    }
    endUpdate();
    return removed;
}

bool CTDocument::movePage(CTPage *p, CTSection *target, int index)
{
    if (!p || !target || index < -1 || index > target->pageCount())
        return false;
    // Taken out, a section's only page would take the section out of the document with it.
    if (p->section() == target && target->pageCount() == 1)
        return true;
    beginUpdate();
    setUndoName("Move page");
    CTSection *source = p->section();
    if (source && source->takePage(p)) {
        // Taking the page out may have shortened the target.
        const int at = index == -1 ? target->pageCount() : qMin(index, target->pageCount());
        target->insertPage(at, p);
    }
    endUpdate();
    return true;
}

void CTDocument::appendPage()
{
    if (CTSection *s = firstSection())
        s->appendPage(true);
}

CTPage *CTDocument::page(uint number) const
{
    if (number == 0)
        return nullptr;
    for (CTSection *s : m_sections) {
        if (number <= uint(s->pageCount()))
            return s->page(number);
        number -= uint(s->pageCount());
    }
    return nullptr;
}

int CTDocument::pageCount() const
{
    int n = 0;
    for (const CTSection *s : m_sections)
        n += s->pageCount();
    return n;
}

CTSection *CTDocument::section(uint number) const { return itemAt(m_sections, number); }

int CTDocument::sectionIndex(const CTSection *section) const
{
    return numberOf(m_sections, section);
}

bool CTDocument::containsSection(const CTSection *section) const
{
    return section && m_sections.contains(section);
}

CTSection *CTDocument::firstSection() const
{
    return m_sections.isEmpty() ? nullptr : m_sections.first();
}

CTSection *CTDocument::lastSection() const
{
    return m_sections.isEmpty() ? nullptr : m_sections.last();
}

int CTDocument::pageNumber(const CTPage *page) const { return page ? page->pageNumber() : 0; }

QList<CTBlock *> CTDocument::allBlocks() const
{
    QList<CTBlock *> blocks;
    qsizetype count = 0;
    for (const CTSection *s : m_sections) {
        for (const CTPage *p : s->pages())
            count += p->blockCount();
    }
    blocks.reserve(count);
    for (const CTSection *s : m_sections) {
        for (const CTPage *p : s->pages())
            blocks += p->blocks();
    }
    return blocks;
}

QList<CTBlock *> CTDocument::userBlocks() const
{
    QList<CTBlock *> blocks;
    for (const CTSection *s : m_sections) {
        for (const CTPage *p : s->pages())
            blocks += p->blocks().mid(p->fixedBlockCount());
    }
    return blocks;
}

void CTDocument::deleteIfDetached(CTDocObject *object)
{
    if (!object)
        return;
    if (object->kind() == CTDocObject::KindSection) {
        auto *section = static_cast<CTSection *>(object);
        if (!containsSection(section))
            delete section;
    } else if (object->kind() == CTDocObject::KindPage) {
        auto *p = static_cast<CTPage *>(object);
        if (!p->section() || !p->section()->contains(p))
            delete p;
    }
}

// ---------------------------------------------------------------------------------------------
// Settings

bool CTDocument::setRows(int rows)
{
    if (rows < 1 || rows > 100 || rows == m_rows)
        return false;
    recordChange(SetRows, valueAction(SetRows, m_rows), valueAction(SetRows, rows));
    m_rows = rows;
    documentChanged(SectionsChanged);
    return true;
}

bool CTDocument::setColumns(int columns)
{
    if (columns < 1 || columns > 100 || columns == m_columns)
        return false;
    recordChange(SetColumns, valueAction(SetColumns, m_columns), valueAction(SetColumns, columns));
    m_columns = columns;
    documentChanged(SectionsChanged);
    return true;
}

bool CTDocument::setArrange(bool arrange)
{
    if (arrange == m_arrange)
        return false;
    recordChange(SetArrange, valueAction(SetArrange, m_arrange), valueAction(SetArrange, arrange));
    m_arrange = arrange;
    documentChanged(SectionsChanged);
    return true;
}

bool CTDocument::setUnit(int unit)
{
    if (unit == m_unit)
        return false;
    m_unit = unit;
    return true;
}

void CTDocument::setDocName(const QString &name)
{
    m_modified = true;
    // The file stores the name; the constructor names the document before the stack exists.
    if (m_undoStack)
        m_undoStack->spoilClean();
    setObjectName(name);
}

void CTDocument::setModified(bool modified)
{
    m_modified = modified;
    // What an undo or redo changes, its frames give back.
    if (!modified)
        m_undoStack->setClean();
    else if (!m_undoStack->isReplaying())
        m_undoStack->spoilClean();
}

QString CTDocument::baseName() const
{
    QString name = docName();
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QColor CTDocument::color(uint index) const { return index < 4 ? m_colors[index] : QColor(); }

void CTDocument::slotDocColorChanged(int index, QColor color)
{
    if (index < 0 || index >= 4)
        return;
    const QColor previous = std::exchange(m_colors[index], color);
    // The border and background colours are saved with the document; the text colours are not.
    if ((index == 1 || index == 2)
        && (colorToHexText(previous) != colorToHexText(color)
            || colorToPixel(previous) != colorToPixel(color))) {
        // No undo record keeps the colour: undo cannot lead back to the saved state.
        m_undoStack->spoilClean();
        documentChanged(BlockChanged);
    }
}

// ---------------------------------------------------------------------------------------------
// Notices and batches

void CTDocument::documentChanged(int code) { notice(code, true); }

void CTDocument::notice(int code, bool changes)
{
    if (!m_notify) {
        if (m_pendingNotice < 0 || code < m_pendingNotice)
            m_pendingNotice = code;
        m_pendingChanges = m_pendingChanges || changes;
        return;
    }
    if (changes)
        m_modified = true;
    if (code <= MarginsChanged)
        renumber();
    emit signalDocumentChanged(code);
}

void CTDocument::renumber()
{
    static const QString sectionPrefix = QStringLiteral("Section");
    static const QString pagePrefix = QStringLiteral("Page");
    uint s = 0;
    int running = 0;
    for (CTSection *section : std::as_const(m_sections)) {
        ++s;
        if (section->objectName().startsWith(sectionPrefix))
            section->setObjectName(QStringLiteral("Section %1").arg(s));
        uint p = 0;
        for (CTPage *page : section->pages()) {
            ++p;
            if (page->objectName().startsWith(pagePrefix))
                page->setObjectName(QStringLiteral("Page %1.%2").arg(s).arg(p));
            page->setPageNumber(++running);
        }
    }
}

void CTDocument::setNotify(bool on)
{
    m_notify = on;
    if (on && m_pendingNotice >= 0) {
        const int code = m_pendingNotice;
        const bool changes = m_pendingChanges;
        m_pendingNotice = -1;
        m_pendingChanges = false;
        notice(code, changes);
    }
}

bool CTDocument::beginUpdate()
{
    ++m_nesting;
    if (m_batchOpen)
        return false;
    m_updating = true;
    setNotify(false);
    m_batchOpen = true;
    return true;
}

bool CTDocument::endUpdate()
{
    --m_nesting;
    if (m_nesting > 0)
        return false;
    m_nesting = 0;
    m_updating = false;
    m_newFrame = true;
    m_batchOpen = false;
    setNotify(true);
    return true;
}

void CTDocument::slotUndoRedoStarted() { beginUpdate(); }

void CTDocument::slotUndoRedoFinished(int) { endUpdate(); }

void CTDocument::slotBlockChanged(CTBlock *block)
{
    if (block)
        documentChanged(BlockChanged);
}

// ---------------------------------------------------------------------------------------------
// Undo recording

void CTDocument::setUndoName(const char *name)
{
    if (!m_undoEnabled)
        return;
    if (m_undoName.isEmpty()) {
        if (name)
            m_undoName = name;
    } else if (!name) {
        m_undoName.clear();
    }
}

void CTDocument::recordChange(int action, const CTDocAction &undo, const CTDocAction &redo)
{
    if (!m_undoEnabled)
        return;
    setUndoName(actionName(action));
    auto *record = new CTDocUndo(m_newFrame, m_undoName.constData(), this); // the stack owns it
    record->setUndo(undo);
    record->setRedo(redo);
    setUndoName(nullptr);
    // The other records of a batch join this frame; the end of the batch opens the next one.
    if (m_batchOpen)
        m_newFrame = false;
}

// ---------------------------------------------------------------------------------------------
// Relays

void CTDocument::requestLink(CTTextBlock *block)
{
    if (block)
        emit signalLinkBlock(block);
}

void CTDocument::setBlockOnDesktop(CTBlock *block, bool on)
{
    if (block)
        emit signalBlockOnDesktop(block, on);
}

void CTDocument::slotWrapped(CTBlock *block)
{
    if (block)
        emit signalBlockWrapped(block);
}

void CTDocument::slotEndWrape()
{
    // The layout's own notice must not count as a change after creation or reading, nor be
    // announced as one (the Save button follows the announcement); a change the user made
    // before it does. Typed text announces itself only through this notice, so a change is
    // seen by the undo record it made.
    const bool first = m_firstLayoutPending;
    m_firstLayoutPending = false;
    if (!first || m_modified || m_undoStack->recordCount() != m_recordsAtStart)
        documentChanged(BlockChanged);
    emit signalEndWrape();
}

// ---------------------------------------------------------------------------------------------
// Storage

const QStringList *CTDocument::writeXml(CTXmlWriter *writer)
{
    if (!writer)
        return nullptr;
    writeElements(*writer);
    return &writer->lines();
}

void CTDocument::writeElements(CTXmlWriter &writer)
{
    const bool recording = m_undoEnabled;
    const bool modified = m_modified;
    setUndoEnabled(false);
    beginUpdate();

    const QList<CTBlock *> blocks = allBlocks();
    auto element = std::make_unique<CTXmlElement>();
    element->setName(QStringLiteral("Document"));
    const auto add = [&](const char *name, const QString &value) {
        element->addAttribute(CTXmlWriter::attribute(QLatin1String(name), value));
    };
    add("Version", QLatin1String(fileVersion));
    add("DocType", documentTypeName(m_docType));
    // A typed name may hold anything, quotes and angle brackets included.
    add("DocName", encodeAttributeText(docName()));
    add("Column", NumberText::fromUInt(uint(m_columns)));
    add("Row", NumberText::fromUInt(uint(m_rows)));
    add("Arrange", NumberText::fromInt(m_arrange ? 1 : 0));
    add("BorderColor", colorToHexText(m_colors[1]));
    add("BackgroundColor", colorToHexText(m_colors[2]));
    add("BackgroundColorType", NumberText::fromUInt(colorToPixel(m_colors[2])));
    add("BlockCount", NumberText::fromInt(int(blocks.size())));
    writer.writeStartTag(writer.addElement(std::move(element)));

    emit signalProgressStarted(int(blocks.size()));
    for (CTSection *s : std::as_const(m_sections))
        s->writeXml(writer, true);
    m_guides->writeXml(&writer, true);
    const QSet<QString> referenced = referencedPictures(writer.lines());
    for (const auto &entry : m_images->entries()) {
        if (entry->pixmap && referenced.contains(entry->pixmap->aliasName()))
            entry->pixmap->writeXml(writer, true);
    }
    writer.writeEndTag();

    endUpdate();
    setUndoEnabled(recording);
    m_modified = modified;
}

bool CTDocument::save(const QString &fileName, QString *error)
{
    CTXmlWriter writer;
    // Nothing looks at the elements once written: the tree need not grow to the whole document,
    // nor the text, which goes to the file as it is made.
    writer.setReleaseClosedElements(true);
    if (!writer.startFile(fileName, error))
        return false;
    writeElements(writer);
    if (!writer.finishFile(error))
        return false;
    setModified(false);
    return true;
}

void CTDocument::readXml(CTOpen *reader)
{
    if (!reader)
        return;
    beginUpdate();
    setUndoEnabled(false);

    bool oldFile = false;
    bool any = false;
    readAttributes(reader, &oldFile, &any);
    if (any) {
        readChildren(reader);
        connectSignals();
        emit signalDocOpenFinished();
        // Blocks were placed while the file was read (a page's own block follows its page):
        // their outlines are measured afresh before the text is first laid out in them.
        for (uint n = 1; n <= uint(pageCount()); ++n) {
            if (CTPage *p = page(n)) {
                for (CTBlock *b : p->blocks())
                    b->invalidate(false);
            }
        }
        resolveTextLinks();
        if (oldFile)
            convertOldUnits();
    }

    endUpdate();
    setUndoEnabled(true);
    setModified(false);
    m_recordsAtStart = m_undoStack->recordCount();
}

void CTDocument::readAttributes(CTOpen *reader, bool *oldFile, bool *any)
{
    const CTXmlAttributeList *attributes = reader->openElement();
    if (!attributes)
        return;
    *any = true;
    size_t i = 0;
    const auto next = [&]() -> const CTXmlAttribute * {
        return i < attributes->size() ? (*attributes)[i++] : nullptr;
    };
    const CTXmlAttribute *a = next();
    // Without "Version" the file is of the older form, which starts with the type and stores
    // sizes in millimetres.
    *oldFile = !a || a->name() != QLatin1String("Version");
    if (!*oldFile)
        a = next();
    if (a) {
        const QString type = a->value();
        for (int t = 1; t <= 3; ++t) {
            if (type == documentTypeName(t))
                m_docType = t;
        }
    }
    if ((a = next())) {
        setDocName(decodeAttributeText(a->value()));
    }
    if ((a = next()))
        setColumns(NumberText::toInt(a->value()));
    if ((a = next()))
        setRows(NumberText::toInt(a->value()));
    if ((a = next()))
        setArrange(NumberText::toInt(a->value()) != 0);
    QColor color;
    if ((a = next()) && colorFromHexText(a->value(), &color))
        m_colors[1] = color;
    if ((a = next()) && colorFromHexText(a->value(), &color))
        m_colors[2] = color;
    if ((a = next())) {
        // The pixel value only tells whether the colour is "no colour"; the rgb stays.
        if (NumberText::toUInt(a->value()) == noColorPixel)
            m_colors[2].setAlpha(0);
        else
            m_colors[2].setAlpha(255);
    }
    if ((a = next()))
        emit signalProgressStarted(NumberText::toInt(a->value()));
}

void CTDocument::readChildren(CTOpen *reader)
{
    const CTParserTreeItemList *children = reader->children();
    const int count = children ? int(children->size()) : 0;
    const auto element = [&](int k) -> const CTParserTreeItem * {
        reader->child(k);
        const CTParserTreeItem *item = (*children)[size_t(k)].get();
        return CTOpen::isElement(item) && CTOpen::isNotClosingTag(item) ? item : nullptr;
    };
    // Pictures first, from the end back, so that the sections find the ones they use.
    for (int k = count - 1; k >= 0; --k) {
        const CTParserTreeItem *item = element(k);
        if (!item)
            continue;
        if (CTOpen::name(item) != QLatin1String("Resource"))
            break;
        auto picture = std::make_unique<CTPixmap>();
        if (picture->readXml(reader, true))
            picture.release(); // the picture list holds it now
    }
    for (int k = 0; k < count; ++k) {
        const CTParserTreeItem *item = element(k);
        if (!item)
            continue;
        const QString name = CTOpen::name(item);
        if (name == QLatin1String("Section"))
            appendSection()->readXml(reader);
        else if (name == QLatin1String("Guides"))
            m_guides->readXml(reader, true);
        else
            break;
    }
    reader->up();
}

void CTDocument::convertOldUnits()
{
    constexpr int millimetres = 3;
    for (CTSection *s : std::as_const(m_sections)) {
        s->setWidth(toPoints(millimetres, s->width()));
        s->setHeight(toPoints(millimetres, s->height()));
        for (CTPage *p : s->pages()) {
            p->setMargins(toPoints(millimetres, p->topMargin()),
                          toPoints(millimetres, p->bottomMargin()),
                          toPoints(millimetres, p->leftMargin()),
                          toPoints(millimetres, p->rightMargin()));
        }
    }
}

void CTDocument::resolveTextLinks()
{
    // One head at a time from the queue itself: a chain laid out may end a head still waiting.
    while (!m_chainHeads.isEmpty()) {
        if (const QPointer<CTTextBlock> head = m_chainHeads.takeFirst())
            head->resolveNextLink();
    }
}
