#include "views/textdocview.h"

#include "../document/documentfixture.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "views/ruler/ruler.h"

#include <QScrollBar>
#include <QTest>

class tst_TextDocView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void widestSectionSetsLayoutWidth();
    void pageTicksPerPage();
    void pageLabelFollowsSlider();
    void pageLabelStaysPut();
    void zoomingOutShowsMorePages();

private:
    // The slider value at which the label looks at contents y.
    int sliderValueFor(int y) const;

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<CTTextDocView> m_view;
};

void tst_TextDocView::init()
{
    m_doc = newTextDocument(3);
    m_view = std::make_unique<CTTextDocView>();
    m_view->resize(600, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->setDocument(m_doc.get());
}

void tst_TextDocView::cleanup()
{
    m_view.reset();
    m_doc.reset();
}

int tst_TextDocView::sliderValueFor(int y) const
{
    return int(qint64(y) * m_view->verticalScrollBar()->maximum() / m_view->contentsHeight());
}

void tst_TextDocView::widestSectionSetsLayoutWidth()
{
    CTSection *wide = m_doc->appendSection();
    wide->setWidth(1000);
    wide->setHeight(500);
    CTPage *page = wide->appendPage(true);
    m_view->slotDocumentChanged(1);
    QCOMPARE(m_view->layoutWidth(), 1000 + 2 * 50);
    // Narrower pages keep the same left edge.
    QCOMPARE(page->rect().left(), 50);
    QCOMPARE(m_doc->page(1)->rect().left(), 50);
    const int h = m_doc->firstSection()->height();
    QCOMPARE(page->rect().top(), 50 + 3 * (h + 9));
    QCOMPARE(m_view->layoutHeight(), 50 + 3 * (h + 9) + 500 + 9 + 50);
}

void tst_TextDocView::pageTicksPerPage()
{
    CTRuler *ruler = m_view->getVerticalRuler();
    QCOMPARE(ruler->pageTickCount(), 3);
    // Letter is 11 inches, 792 points; with the 9-point gap 11.125 inches, 278.125 mm at the
    // program's 25 mm to the inch.
    QCOMPARE(ruler->pageTick(1), 278);
    QCOMPARE(ruler->pageTick(3), 278);
    m_view->slotDocumentChanged(0);
    QCOMPARE(ruler->pageTickCount(), 3);
}

void tst_TextDocView::pageLabelFollowsSlider()
{
    QVERIFY(!m_view->pageLabel());
    m_view->slotSliderPressed();
    CTPageLabel *label = m_view->pageLabel();
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(m_view->visibleWidth() - 125, 50, 100, 25));
    // Slider at the top: contents y 0 is the margin above page 1, so no text yet.
    QVERIFY(label->isHidden());

    const QRect second = m_doc->page(2)->rect();
    m_view->slotSliderMoved(sliderValueFor(second.center().y()));
    QCOMPARE(label->text(), QStringLiteral("  Page:  2"));
    QVERIFY(!label->isHidden());
    // The label stands out from the white page in its own colour, text aside.
    const QImage shown = label->grab().toImage();
    QCOMPARE(QColor(shown.pixel(shown.width() - 3, 2)), QColor(255, 255, 180));

    // In the gap between pages 2 and 3 the label keeps its text.
    m_view->slotSliderMoved(sliderValueFor(second.bottom() + 5));
    QCOMPARE(label->text(), QStringLiteral("  Page:  2"));

    m_view->slotSliderReleased();
    QVERIFY(!m_view->pageLabel());
}

void tst_TextDocView::pageLabelStaysPut()
{
    CTPageLabel label;
    label.setGeometry(10, 20, 100, 25);
    label.move(300, 300);
    QCOMPARE(label.pos(), QPoint(10, 20));
    QMetaObject::invokeMethod(&label, "move", Q_ARG(int, 5), Q_ARG(int, 5));
    QCOMPARE(label.pos(), QPoint(10, 20));
}

void tst_TextDocView::zoomingOutShowsMorePages()
{
    std::unique_ptr<CTDocument> longer = newTextDocument(10);
    m_view->setDocument(longer.get());
    m_doc = std::move(longer);
    const auto pagesInSight = [this] {
        int count = 0;
        for (int number = 1; number <= m_doc->pageCount(); ++number)
            count += m_view->isPageVisible(m_doc->page(number)) ? 1 : 0;
        return count;
    };
    const int atFull = pagesInSight();
    QVERIFY(atFull >= 1);
    m_view->setZoom(25);
    QVERIFY(pagesInSight() > atFull);
}

QTEST_MAIN(tst_TextDocView)
#include "tst_textdocview.moc"
