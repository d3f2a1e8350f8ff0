#include "../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"
#include "views/bookview.h"
#include "views/newspaperview.h"
#include "views/textdocview.h"

#include <QTest>

// What the document views show of a text selection, read from the view's back buffer: the
// selected text in blue, and nothing else.
class tst_SelectionDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { CTWrapper::instance(); } // the text is laid out, as in the program
    void cleanup();

    void selectionSeenFromEveryPage_data();
    void selectionSeenFromEveryPage();
    void dropCapOfAnotherParagraph();

private:
    void open(int kind, int pages);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Return pressed until the caret stands on the page.
    void typeOnTo(int page);
    int caretPage() const;
    // Blue pixels of the page where the view shows it, with its top-left corner scrolled in.
    int bluePixelsOn(int page);

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<CTDocumentView> m_view;
    CTWordProcessor *m_wp = nullptr;
};

namespace {

enum Kind { TextDocument = 1, Book = 2, Newspaper = 3 };

int bluePixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == qRgb(0, 0, 255);
    }
    return n;
}

} // namespace

void tst_SelectionDisplay::cleanup()
{
    m_view.reset();
    m_doc.reset();
    m_wp = nullptr;
}

void tst_SelectionDisplay::open(int kind, int pages)
{
    // As File > New makes it: Letter in inches, half-inch margins, the newspaper two pages wide.
    m_doc = std::make_unique<CTDocument>();
    m_wp = CTWordProcessor::install(m_doc.get());
    m_doc->initNewDocument(kind, 2, 1, true, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, pages);
    if (kind == Book)
        m_view = std::make_unique<CTBookView>();
    else if (kind == Newspaper)
        m_view = std::make_unique<CTNewsPaperView>();
    else
        m_view = std::make_unique<CTTextDocView>();
    // Smaller than a page: a page scrolled to its corner fills the view alone.
    m_view->resize(500, 400);
    m_view->setDocument(m_doc.get());
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QVERIFY(m_wp->isActive());
}

void tst_SelectionDisplay::key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_view.get(), Qt::Key(key), modifiers);
}

int tst_SelectionDisplay::caretPage() const
{
    return m_wp->caret().block ? m_doc->pageNumber(m_wp->caret().block->page()) : 0;
}

void tst_SelectionDisplay::typeOnTo(int page)
{
    for (int i = 0; i < 200 && caretPage() < page; ++i)
        key(Qt::Key_Return);
    QCOMPARE(caretPage(), page);
}

int tst_SelectionDisplay::bluePixelsOn(int page)
{
    const QRect onScreen = m_view->pageScreenRect(m_doc->page(uint(page)));
    m_view->setContentsPos(onScreen.left(), onScreen.top());
    m_view->viewport()->repaint();
    const QPoint origin(m_view->contentsX(), m_view->contentsY());
    return bluePixels(m_view->backBuffer(), onScreen.translated(-origin));
}

void tst_SelectionDisplay::selectionSeenFromEveryPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pages");
    // The page whose first line is selected, and the page the text runs on to.
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("textEnd");
    QTest::addColumn<QList<int>>("drawn");
    QTest::newRow("text document, no text on page 2")
            << int(TextDocument) << 2 << 1 << 1 << QList<int> {2, 1};
    QTest::newRow("text document, the text goes on to page 2")
            << int(TextDocument) << 2 << 1 << 2 << QList<int> {2, 1};
    QTest::newRow("text document, selected on page 2")
            << int(TextDocument) << 2 << 2 << 2 << QList<int> {1, 2};
    QTest::newRow("newspaper, no text past page 1")
            << int(Newspaper) << 4 << 1 << 1 << QList<int> {2, 3, 4, 1};
    QTest::newRow("newspaper, the text goes on to page 3")
            << int(Newspaper) << 4 << 1 << 3 << QList<int> {2, 3, 4, 1};
    // A book shows the spread of the caret's page; the facing page is drawn with it.
    QTest::newRow("book, no text on the facing page")
            << int(Book) << 4 << 2 << 2 << QList<int> {3, 2};
    QTest::newRow("book, the text goes on to the facing page")
            << int(Book) << 4 << 2 << 3 << QList<int> {3, 2};
}

void tst_SelectionDisplay::selectionSeenFromEveryPage()
{
    QFETCH(int, kind);
    QFETCH(int, pages);
    QFETCH(int, selected);
    QFETCH(int, textEnd);
    QFETCH(QList<int>, drawn);
    open(kind, pages);

    // "abc" opens the page, the text goes on to its end page; then "abc" is selected.
    typeOnTo(selected);
    const int abc = m_wp->caret().textOffset();
    QTest::keyClicks(m_view.get(), QStringLiteral("abc"));
    if (textEnd > selected) {
        typeOnTo(textEnd);
        QTest::keyClicks(m_view.get(), QStringLiteral("def"));
    }
    key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < abc; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(m_wp->anchor().textOffset(), abc);
    QVERIFY(m_wp->caret().textOffset() >= abc + 3); // past the paragraph end when there is more
    QVERIFY(m_wp->hasSelection());
    QCOMPARE(caretPage(), selected);

    for (int page : std::as_const(drawn)) {
        const int blue = bluePixelsOn(page);
        if (page == selected)
            QVERIFY2(blue > 0, qPrintable(QStringLiteral("page %1").arg(page)));
        else
            QVERIFY2(blue == 0, qPrintable(QStringLiteral("page %1: %2").arg(page).arg(blue)));
    }
    QVERIFY(m_wp->hasSelection());
}

void tst_SelectionDisplay::dropCapOfAnotherParagraph()
{
    open(TextDocument, 1);
    QTest::keyClicks(m_view.get(), QStringLiteral("one two"));
    key(Qt::Key_Return);
    QTest::keyClicks(m_view.get(), QStringLiteral("three four"));
    // The drop capital goes to the caret's paragraph, the second.
    Paragraph *second = m_wp->caret().paragraph;
    ParagraphStyle style(*second->style());
    DropCapsStyle caps;
    caps.setPosition(DropCapsStyle::Inside, false);
    caps.setCharacterCount(1, false);
    style.setDropCapsStyle(caps, false);
    m_wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    QVERIFY(second->hasDropCap());
    // At 100 % a document unit is a pixel of the contents.
    CTTextBlock *block = m_wp->caret().block;
    const QPoint corner = block->documentRect().topLeft();
    const QRect cap = second->dropCapRect().translated(corner);
    const CTTextLine &first = block->lines().first();
    const QRect line = QRect(first.x, first.y, first.width, first.ascent).translated(corner);

    // "two" selected, from the first paragraph's end back to its blank.
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(m_wp->anchor().textOffset(), 7);
    QCOMPARE(m_wp->caret().textOffset(), 4);
    m_view->setContentsPos(0, 0);
    m_view->viewport()->repaint();
    const QImage &buffer = m_view->backBuffer();
    QVERIFY(bluePixels(buffer, line) > 0);
    QCOMPARE(bluePixels(buffer, cap), 0);
}

QTEST_MAIN(tst_SelectionDisplay)
#include "tst_selectiondisplay.moc"
