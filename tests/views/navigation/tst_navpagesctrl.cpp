/*
 * Checks the row of five buttons and the strip of page tabs it steers. build() puts both into one
 * control; a button or slotGoto() moves the strip sideways or turns to a page, and the Go to
 * button shows the pages of the current spread. The number typed by the user goes from the field
 * over that button to the strip. Page numbers count from 1, while currentPage() and tabRight()
 * count from 0.
 */
#include "views/navigation/navpagesctrl.h"

#include "app/messagebox.h"
#include "views/navigation/navbuttonsctrl.h"
#include "views/navigation/pagectrl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class tst_NavPagesCtrl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonRow();
    void shortStripNeverMoves_data();
    void shortStripNeverMoves();
    void wideStripScrolls();
    void gotoShowsSpread_data();
    void gotoShowsSpread();
    void gotoPastTheEndChangesNothing();
    void typedNumberTurnsThePage();
    void typedNumberPastThePages_data();
    void typedNumberPastThePages();
    void otherButtonClosesNumberField();
    void deletionUpdatesGotoText();

private:
    void build(int pages, int width);

    std::unique_ptr<CTNavPagesCtrl> m_nav;
    CTNavButtonsCtrl *m_buttons = nullptr;
    CTPageCtrl *m_strip = nullptr;
};

// The control is the parent of the buttons and the strip and deletes them, so the two plain
// pointers are valid only as long as m_nav holds this control. A test may call build() again after
// init(); the old control then goes with its children and both pointers are set anew.
void tst_NavPagesCtrl::build(int pages, int width)
{
    m_nav = std::make_unique<CTNavPagesCtrl>();
    m_nav->resize(width, 18);
    m_buttons = new CTNavButtonsCtrl(m_nav.get());
    m_strip = new CTPageCtrl(m_nav.get(), pages, true, false, false, QStringLiteral("-"),
                             QStringLiteral("-"), 2, 1);
    m_nav->attach(m_buttons, m_strip);
    m_nav->show();
}

void tst_NavPagesCtrl::init() { build(5, 400); }

void tst_NavPagesCtrl::cleanup() { m_nav.reset(); }

void tst_NavPagesCtrl::buttonRow()
{
    QCOMPARE(m_buttons->size(), QSize(108, 18));
    // The Go to button spans 36 to 72, which leaves 36 pixels for the two buttons on either side
    // and makes 108 in all. The strip starts one pixel further right, at 109.
    QCOMPARE(m_nav->stripLeft(), 109);
    QCOMPARE(m_strip->pos(), QPoint(109, 0));
    QCOMPARE(m_nav->scrollStep(), 45 + 20);
    const QList<QPushButton *> buttons {m_buttons->firstButton(), m_buttons->previousButton(),
                                        m_buttons->gotoButton(), m_buttons->nextButton(),
                                        m_buttons->lastButton()};
    QStringList texts, tips;
    for (QPushButton *button : buttons) {
        texts.append(button->text());
        tips.append(button->toolTip());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(texts, (QStringList {"<<", "<", "1", ">", ">>"}));
    QCOMPARE(tips,
             (QStringList {"Move to first", "Move to previous", "Go to", "Move to next",
                           "Move to last"}));
    QCOMPARE(m_buttons->gotoButton()->geometry(), QRect(36, -2, 36, 18));
    QVERIFY(m_buttons->previousButton()->autoRepeat());
    QVERIFY(!m_buttons->lastButton()->autoRepeat());
}

void tst_NavPagesCtrl::shortStripNeverMoves_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("first") << 0;
    QTest::newRow("previous") << 1;
    QTest::newRow("next") << 2;
    QTest::newRow("last") << 3;
}

void tst_NavPagesCtrl::shortStripNeverMoves()
{
    QFETCH(int, command);
    // Five tabs take 5 * 53 + 8 = 273 pixels and the room beside the buttons is 400 - 109 = 291.
    // The strip fits, so none of the four commands has a reason to move it.
    QVERIFY(m_strip->width() < m_nav->width() - m_nav->stripLeft());
    QPushButton *buttons[] = {m_buttons->firstButton(), m_buttons->previousButton(),
                              m_buttons->nextButton(), m_buttons->lastButton()};
    buttons[command]->click();
    QCOMPARE(m_strip->x(), m_nav->stripLeft());
}

void tst_NavPagesCtrl::wideStripScrolls()
{
    // Forty tabs are far wider than the room beside the buttons. A step is 65 pixels, so one step
    // back from the end leaves the strip's right end 65 pixels beyond the edge.
    build(40, 400);
    const int right = m_nav->width();
    m_buttons->lastButton()->click();
    QCOMPARE(m_strip->x() + m_strip->width(), right);
    m_buttons->nextButton()->click(); // already at the end
    QCOMPARE(m_strip->x() + m_strip->width(), right);
    m_buttons->previousButton()->click();
    QCOMPARE(m_strip->x() + m_strip->width(), right + 65);
    m_buttons->firstButton()->click();
    QCOMPARE(m_strip->x(), m_nav->stripLeft());
    // Showing a tab beyond the right edge brings its right end to the edge.
    m_nav->slotGoto(20);
    QCOMPARE(m_strip->x() + m_strip->tabRight(19), right);
    // Showing a tab under the buttons puts its text box 12 pixels right of them.
    m_nav->slotGoto(8);
    // Going left from the tab's right end, 8 pixels of slanted edge and 45 of text box lead to the
    // start of the box.
    QCOMPARE(m_strip->x() + m_strip->tabRight(7) - 45 - 8, m_nav->stripLeft() + 12);
}

void tst_NavPagesCtrl::gotoShowsSpread_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("current");
    QTest::newRow("page 1 alone") << 1 << QStringLiteral("1") << 0;
    QTest::newRow("page 2 with 3") << 2 << QStringLiteral("2,3") << 1;
    QTest::newRow("page 4 with 5") << 4 << QStringLiteral("4,5") << 3;
    QTest::newRow("page 5 is in the spread of 4") << 5 << QStringLiteral("4,5") << 3;
}

void tst_NavPagesCtrl::gotoShowsSpread()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(int, current);
    // Page 1 is where the strip starts, so that row comes from page 3 and the others from page 1.
    // Without the detour, going to page 1 would change nothing.
    m_nav->slotGoto(page == 1 ? 3 : 1); // start elsewhere
    m_nav->slotGoto(page);
    QCOMPARE(m_buttons->gotoText(), text);
    QCOMPARE(m_strip->currentPage(), current);
}

void tst_NavPagesCtrl::gotoPastTheEndChangesNothing()
{
    m_nav->slotGoto(2);
    // Opens the field and takes its text by calling the slots, without a key press. With five
    // pages, 9 leaves the strip on index 1, though the button shows the number as typed.
    m_buttons->slotGotoClicked();
    m_buttons->numberField()->setText(QStringLiteral("9"));
    m_buttons->slotWasPageChanged();
    QCOMPARE(m_strip->currentPage(), 1);
    QCOMPARE(m_buttons->gotoText(), QStringLiteral("9"));
    // 0, a negative number or no number puts the spread back on the button.
    m_nav->slotGoto(0);
    QCOMPARE(m_buttons->gotoText(), QStringLiteral("2,3"));
}

void tst_NavPagesCtrl::typedNumberTurnsThePage()
{
    QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
    QTest::mouseClick(m_buttons->gotoButton(), Qt::LeftButton);
    QLineEdit *field = m_buttons->numberField();
    QVERIFY(field->isVisible());
    // The field lies one pixel inside the button at 36, -2 with its size of 36 by 18. The old
    // number is selected, so typing 3 replaces the 1 instead of making 13. Page 3 is the right
    // page of its spread, hence index 1.
    QCOMPARE(field->geometry(), QRect(37, -1, 34, 16));
    QCOMPARE(field->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(field, QStringLiteral("3"));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(field->isHidden());
    QCOMPARE(m_strip->currentPage(), 1);
    QCOMPARE(m_buttons->gotoText(), QStringLiteral("2,3"));
}

void tst_NavPagesCtrl::typedNumberPastThePages_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("held");
    QTest::newRow("past an int") << "99999999999" << 5;
    QTest::newRow("past the last page") << "6" << 5;
    QTest::newRow("the last page") << "5" << 5;
}

// The word for a number no page has gives the pages there are; the field holds the last one.
void tst_NavPagesCtrl::typedNumberPastThePages()
{
    QFETCH(QString, typed);
    QFETCH(int, held);
    QStringList words;
    MessageBox::setMessageHook([&words](const MessageBox::Request &request) {
        words << request.text;
        return 0;
    });
    QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
    QTest::mouseClick(m_buttons->gotoButton(), Qt::LeftButton);
    QLineEdit *field = m_buttons->numberField();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    // Read as a 64-bit number, since 99999999999 does not fit an int and would otherwise come out
    // as 0, which is not past the pages.
    const bool past = typed.toLongLong() > held;
    if (past) {
        // The message may come only once the event loop runs, so the check is repeated until it
        // holds or time runs out. The field has 5 by then, and the second Return accepts it.
        QTRY_COMPARE(words, QStringList {QStringLiteral("Enter a number from 1 to 5.")});
        QCOMPARE(field->text(), QString::number(held));
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Gives a message still waiting in the event loop the chance to arrive before the messages are
    // counted.
    QCoreApplication::processEvents();
    QVERIFY(words.size() == (past ? 1 : 0));
    // The last spread of the book: pages 4 and 5.
    QCOMPARE(m_buttons->gotoText(), QStringLiteral("4,5"));
    MessageBox::setMessageHook({});
}

void tst_NavPagesCtrl::otherButtonClosesNumberField()
{
    build(40, 400);
    m_buttons->lastButton()->click();
    const int x = m_strip->x();
    m_buttons->slotGotoClicked();
    m_buttons->numberField()->setText(QStringLiteral("7"));
    // The button closes the field and drops the 7 in it: the strip moves by one step of 65, but
    // page index 0 stays current.
    m_buttons->previousButton()->click();
    QVERIFY(m_buttons->numberField()->isHidden());
    QCOMPARE(m_strip->x(), x + 65);
    QCOMPARE(m_strip->currentPage(), 0);
}

void tst_NavPagesCtrl::deletionUpdatesGotoText()
{
    m_nav->slotGoto(4);
    // The first argument is a page number and the second a count. Pages 3 and 4 go, three are
    // left, and the current spread falls back to 2,3. Removing those three leaves no page, which
    // the button shows as 0.
    m_strip->deletePages(3, 2);
    QCOMPARE(m_buttons->gotoText(), QStringLiteral("2,3"));
    m_strip->deletePages(1, 3);
    QCOMPARE(m_buttons->gotoText(), QStringLiteral("0"));
}

QTEST_MAIN(tst_NavPagesCtrl)
#include "tst_navpagesctrl.moc"
