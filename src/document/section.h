#ifndef PARVANE_SECTION_H
#define PARVANE_SECTION_H

#include "document/chainplace.h"
#include "document/docobject.h"

#include <QList>

class CTDocument;
class CTOpen;
class CTPage;

// A run of pages sharing one page size, format, orientation and double-sided setting. Sizes are
// in document units (1/75 inch); orientation and format are kept for display and the dialogs.
class CTSection : public CTDocObject
{
    Q_OBJECT
public:
    // Lengths read from a file are kept within this, so that adding a page's size, margins and
    // position can never overflow.
    static constexpr int maxStoredLength = 1000000;

    // Takes format, orientation, size and the double-sided flag of the document's first
    // section, when there is one.
    explicit CTSection(CTDocument *document);
    ~CTSection() override;

    // Page numbers count from 1, indices from 0.
    CTPage *appendPage(bool withDefaultBlock);
    CTPage *insertNewPage(int index, bool withDefaultBlock);
    // With a place, the page's default block goes back there instead of joining the chain of
    // the next page's block.
    bool insertPage(int index, CTPage *page, const CTChainPlace *place = nullptr);
    CTPage *takePage(int number);
    CTPage *takePage(CTPage *page);
    bool removePage(int number);
    bool removePage(CTPage *page);
    bool movePage(CTPage *page, int index);
    CTPage *page(uint number) const;
    int pageIndex(const CTPage *page) const;
    bool contains(const CTPage *page) const;
    const QList<CTPage *> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    CTPage *firstPage() const;
    CTPage *lastPage() const;

    // A length below 1 or beyond maxStoredLength is refused and changes nothing.
    bool setWidth(int width);
    bool setHeight(int height);
    bool setPageFormat(int format);
    bool setOrientation(int orientation);
    bool setDoubleSided(bool on);
    int width() const { return m_width; }
    int height() const { return m_height; }
    int pageFormat() const { return m_pageFormat; }
    int orientation() const { return m_orientation; }
    bool isDoubleSided() const { return m_doubleSided; }
    CTDocument *document() const { return m_document; }

    void fitDefaultBlocks();
    void mirrorPages();
    // The default blocks of the pages leave the main text chain while the section is out of
    // the document, and go back where they stood when it comes back; a new section's join it in
    // page order.
    void detachDefaultBlocks();
    void relinkDefaultBlocks();

    void writeXml(CTXmlWriter &writer, bool flag) override;
    void readXml(CTOpen *reader);

private:
    // Where each page's default block stood, taken as the blocks left their chains.
    QList<CTChainPlace> m_detachedPlaces;

    // Records the change of a page setting, stores it and raises notice 1.
    template<typename T>
    bool changeValue(int action, T &field, T value);

    CTDocument *m_document;
    int m_pageFormat = 2;
    int m_orientation = 0;
    int m_width = 612;
    int m_height = 792;
    bool m_doubleSided = false;
    QList<CTPage *> m_pages; // owned
};

#endif
