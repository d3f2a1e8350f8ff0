/*
 * Runs cut, copy, paste and find-and-replace on a text block and checks the text, the selection,
 * the clipboard entry and the undo frames afterwards. A test starts a text, selects by offsets and
 * calls the word processor; a cut or copy puts an entry "Text," plus payload into the registered
 * EntryList, and the payload goes back in through paste(). Offsets count a paragraph's closing
 * "\r" as one character, so "ab\rcd\r" has "c" at 3. Undo and redo are run after many of the edits
 * to show that the frames restore the text.
 */
#include "text/editing/wordprocessor.h"

#include "../../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/clipboardentries.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "text/editing/textclipboard.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "wordprocessorfixture.h"

#include <QTest>

namespace {

// The entries a Cut or Copy adds, as the shell's clipboard writer collects them.
class EntryList
{
public:
    // Hands out the address of the member, so the object has to stay in scope while a cut or copy
    // runs. The destructor takes the address back before the list dies. The tests never have two
    // of these alive at once.
    EntryList() { setClipboardEntryList(&entries); }
    ~EntryList() { setClipboardEntryList(nullptr); }
    QStringList entries;
};

// The payload of lines as given, each with its length field.
QString packed(const QStringList &lines) { return CTTextBlock::packLines(lines); }

} // namespace

class tst_TextClipboard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row too, so rows do not see each other's text or undo
    // frames.
    void init() { m_fixture.open(); }
    void cleanup() { m_fixture.close(); }

    void cutAndPasteElsewhere();
    void copyLeavesTheTextAsItWas_data();
    void copyLeavesTheTextAsItWas();
    void copiedTextPastesBack_data();
    void copiedTextPastesBack();
    void pasteOverASelectionIsOneReplace();
    void payloadLinesAreTakenByLength();
    void brokenPayloadsPasteNothing_data();
    void brokenPayloadsPasteNothing();
    void plainTextIsOneParagraphPerLine_data();
    void plainTextIsOneParagraphPerLine();
    void withoutSelectionNothingIsTaken();
    void replaceSelectionText_data();
    void replaceSelectionText();
    void plainTextHoldsTheDropCapLetter_data();
    void plainTextHoldsTheDropCapLetter();

private:
    // The payload of the text "Text," entry a Copy of the range makes.
    QString copiedPayload(const QString &text, int from, int to);
    int lastFrameRecords() const;

    DocumentEnvironment m_environment; // the shipped DTD
    WordProcessorFixture m_fixture;
};

// Needs at least one frame on the stack. The tests call it right after an edit and before any
// undo, so the last frame is the one that edit made.
int tst_TextClipboard::lastFrameRecords() const
{
    const CTUndoStack *stack = m_fixture.undoStack();
    return stack->frame(stack->frameCount() - 1)->recordCount();
}

// An empty result means failure: the text did not start, the kind was not "Text", or there was not
// exactly one entry with the expected prefix. It replaces the fixture's text, so a caller has to
// fetch the payload first and start its own text afterwards.
QString tst_TextClipboard::copiedPayload(const QString &text, int from, int to)
{
    if (!m_fixture.start(text, 0))
        return QString();
    m_fixture.select(from, to);
    EntryList list;
    QString kind;
    m_fixture.wp()->copy(kind);
    if (kind != QLatin1String("Text") || list.entries.size() != 1
        || !list.entries.first().startsWith(QLatin1String("Text,")))
        return QString();
    // "Text," is five characters long; what follows is what paste() takes.
    return list.entries.first().mid(5);
}

// "one two three": "two " cut and pasted after "three".
void tst_TextClipboard::cutAndPasteElsewhere()
{
    QVERIFY(m_fixture.start(QStringLiteral("one two three\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    CTUndoStack *stack = m_fixture.undoStack();
    const int frames = stack->frameCount();
    m_fixture.select(4, 8);
    EntryList list;
    QString kind;
    QCOMPARE(wp->cut(kind), QStringLiteral("two "));
    QCOMPARE(kind, QStringLiteral("Text"));
    QCOMPARE(list.entries.size(), 1);
    QCOMPARE(m_fixture.text(), QStringLiteral("one three\r"));
    QVERIFY(!wp->hasSelection());

    // After the cut "one three" fills offsets 0 to 8, so 9 lies before the closing "\r". Anchor
    // and caret both go there and the flag is cleared, which makes the paste an insertion. Four
    // characters put in at 9 leave the caret at 13.
    m_fixture.select(9, 9);
    wp->setSelectionFlag(false);
    wp->paste(list.entries.first().mid(5));
    QCOMPARE(m_fixture.text(), QStringLiteral("one threetwo \r"));
    QCOMPARE(wp->caret().textOffset(), 13);
    // Skipping the frames counted at the start leaves just those this test made.
    QCOMPARE(frameNames(stack).mid(frames),
             QStringList({QStringLiteral("Cut"), QStringLiteral("Paste")}));

    // Undo goes backwards: the first step takes out the paste, the second puts the cut text back.
    stack->slotUndo();
    QCOMPARE(m_fixture.text(), QStringLiteral("one three\r"));
    stack->slotUndo();
    QCOMPARE(m_fixture.text(), QStringLiteral("one two three\r"));
    stack->slotRedo();
    stack->slotRedo();
    QCOMPARE(m_fixture.text(), QStringLiteral("one threetwo \r"));
}

void tst_TextClipboard::copyLeavesTheTextAsItWas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("plain");

    QTest::newRow("inside a word") << "one two\r" << 1 << 6 << "ne tw";
    // Offsets 1 to 4 cover "b", the paragraph end and "c".
    QTest::newRow("over a paragraph end") << "ab\rcd\r" << 1 << 4 << "b\rc";
    // The anchor lies after the caret here; the text still comes out in reading order.
    QTest::newRow("backwards") << "ab\rcd\r" << 5 << 0 << "ab\rcd";
    QTest::newRow("with a tab") << "a\tb\r" << 0 << 3 << "a\tb";
}

void tst_TextClipboard::copyLeavesTheTextAsItWas()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, plain);

    QVERIFY(m_fixture.start(text, 0));
    CTWordProcessor *wp = m_fixture.wp();
    m_fixture.select(from, to);
    CTTextBlock *block = m_fixture.block();
    // These figures are taken after selecting, so a difference later on can come from the copy
    // alone. They would show a paragraph split at the selection's ends and not joined again, which
    // the plain text might hide.
    const Paragraph *first = block->textContainer()->paragraphs().first();
    const int runs = first->titbits().count();
    const int words = first->words().count();
    const int lines = int(block->lines().size());
    const int frames = m_fixture.undoStack()->frameCount();
    EntryList list;
    QString kind;

    QCOMPARE(wp->copy(kind), plain);

    QCOMPARE(list.entries.size(), 1);
    QVERIFY(list.entries.first().startsWith(QLatin1String("Text,")));
    QCOMPARE(m_fixture.text(), text);
    // Compares pointers: the paragraph has to be the same object, not an equal one put in its
    // place. The two checks after it read through this pointer and rely on that.
    QCOMPARE(block->textContainer()->paragraphs().first(), first);
    QCOMPARE(first->titbits().count(), runs);
    QCOMPARE(first->words().count(), words);
    QCOMPARE(int(block->lines().size()), lines);
    QVERIFY(wp->hasSelection());
    // The direction survives as well: in the backwards row the anchor stays at 5 and the caret at
    // 0.
    QCOMPARE(wp->anchor().textOffset(), from);
    QCOMPARE(wp->caret().textOffset(), to);
    QCOMPARE(m_fixture.undoStack()->frameCount(), frames);
    QCOMPARE(wp->copySelectionText(), plain);
}

void tst_TextClipboard::copiedTextPastesBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("at"); // in the text "xy\r"
    QTest::addColumn<QString>("pasted");

    QTest::newRow("a word") << "one two\r" << 4 << 7 << 1 << "xtwoy\r";
    QTest::newRow("two paragraphs") << "ab\rcd\r" << 1 << 4 << 1 << "xb\rcy\r";
    // The range 0 to 3 takes the paragraph end along, so the paste at 2 ends its own paragraph and
    // leaves an empty one: "xy" + "ab\r" + "\r".
    QTest::newRow("up to a paragraph end") << "ab\rcd\r" << 0 << 3 << 2 << "xyab\r\r";
    QTest::newRow("dollars in the text") << "a$1$b\r" << 0 << 5 << 0 << "a$1$bxy\r";
    // "\n" breaks a line inside a paragraph and has to come back as such, not as a paragraph end.
    QTest::newRow("a line break") << "ab\ncd\r" << 1 << 4 << 1 << "xb\ncy\r";
}

// What a Copy put on the clipboard pastes into another text as it was.
void tst_TextClipboard::copiedTextPastesBack()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, at);
    QFETCH(QString, pasted);

    const QString payload = copiedPayload(text, from, to);
    QVERIFY(!payload.isEmpty());
    // This drops the text the payload was copied from; the paste has to work from the payload
    // alone.
    QVERIFY(m_fixture.start(QStringLiteral("xy\r"), at));
    m_fixture.wp()->paste(payload);
    QCOMPARE(m_fixture.text(), pasted);
    QCOMPARE(frameNames(m_fixture.undoStack()).last(), QStringLiteral("Paste"));
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(m_fixture.text(), QStringLiteral("xy\r"));
}

void tst_TextClipboard::pasteOverASelectionIsOneReplace()
{
    const QString payload = copiedPayload(QStringLiteral("new\r"), 0, 3);
    QVERIFY(m_fixture.start(QStringLiteral("an old text\r"), 0));
    m_fixture.select(3, 6);
    CTUndoStack *stack = m_fixture.undoStack();
    const int frames = stack->frameCount();
    m_fixture.wp()->paste(payload);
    QCOMPARE(m_fixture.text(), QStringLiteral("an new text\r"));
    QCOMPARE(frameNames(stack).mid(frames), QStringList {QStringLiteral("Replace")});
    // Both records sit in one frame, so the single undo below brings "old" back and removes "new"
    // together.
    QCOMPARE(lastFrameRecords(), 2);
    stack->slotUndo();
    QCOMPARE(m_fixture.text(), QStringLiteral("an old text\r"));
    stack->slotRedo();
    QCOMPARE(m_fixture.text(), QStringLiteral("an new text\r"));
}

// Every line is taken by its length, so "$" inside a line is text.
void tst_TextClipboard::payloadLinesAreTakenByLength()
{
    const QString payload = copiedPayload(QStringLiteral("1$2$$\r"), 0, 5);
    // The text has three dollars of its own, so a count above four leaves at least two that belong
    // to the payload's framing. Otherwise the test would not show that the two kinds are told
    // apart.
    QVERIFY(payload.count(QLatin1Char('$')) > 4);
    QVERIFY(m_fixture.start(QStringLiteral("\r"), 0));
    m_fixture.wp()->paste(payload);
    QCOMPARE(m_fixture.text(), QStringLiteral("1$2$$\r"));
}

void tst_TextClipboard::brokenPayloadsPasteNothing_data()
{
    QTest::addColumn<QString>("payload");
    // Marks the rows whose length field itself cannot be read. Just these are also pasted behind a
    // good payload; the empty row, for one, would add nothing to it and the good text would
    // rightly go in.
    QTest::addColumn<bool>("brokenField");

    QTest::newRow("negative length") << QStringLiteral("-5$abc") << true;
    // Three would be the right length for "abc", so the sign is the one thing wrong with this row.
    QTest::newRow("length with a sign") << QStringLiteral("+3$abc") << true;
    QTest::newRow("not a number") << QStringLiteral("x$abc") << true;
    // The field claims 40 characters where 15 follow.
    QTest::newRow("past the end") << QStringLiteral("40$<TextContainer>") << true;
    QTest::newRow("no dollar") << QStringLiteral("17") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("another element")
            << packed({QStringLiteral("<Guides>"), QStringLiteral("</Guides>")}) << false;
    QTest::newRow("no paragraph") << packed(
            {QStringLiteral("<TextContainer>"), QStringLiteral("</TextContainer>")})
                                  << false;
}

// A payload from another process that cannot be read whole pastes nothing, and the text it
// would have gone into stays as it was.
void tst_TextClipboard::brokenPayloadsPasteNothing()
{
    QFETCH(QString, payload);
    QFETCH(bool, brokenField);

    // Made before the target text starts, as copiedPayload() puts its own text into the fixture.
    const QString good = copiedPayload(QStringLiteral("ab\r"), 0, 2);
    QVERIFY(!good.isEmpty());
    QVERIFY(m_fixture.start(QStringLiteral("xy\r"), 1));
    const int frames = m_fixture.undoStack()->frameCount();
    m_fixture.wp()->paste(payload);
    // A good payload with a damaged field after it: nothing of the good part either.
    if (brokenField)
        m_fixture.wp()->paste(good + payload);
    QCOMPARE(m_fixture.text(), QStringLiteral("xy\r"));
    // A refused paste must not leave an empty frame either, or the user's next undo would seem to
    // do nothing.
    QCOMPARE(m_fixture.undoStack()->frameCount(), frames);
}

void tst_TextClipboard::plainTextIsOneParagraphPerLine_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("text");

    QTest::newRow("line feed") << "alpha\nbeta"
                               << "xalpha\rbetay\r";
    // The pair counts as one line end; taking each character by itself would put an empty
    // paragraph between the two words.
    QTest::newRow("carriage return and line feed") << "alpha\r\nbeta"
                                                   << "xalpha\rbetay\r";
    // The closing line feed is kept as a paragraph end: "y", which stood after the caret, begins a
    // paragraph of its own.
    QTest::newRow("ends in a line feed") << "alpha\n"
                                         << "xalpha\ry\r";
    QTest::newRow("one line") << "alpha"
                              << "xalphay\r";
}

void tst_TextClipboard::plainTextIsOneParagraphPerLine()
{
    QFETCH(QString, plain);
    QFETCH(QString, text);

    QVERIFY(m_fixture.start(QStringLiteral("xy\r"), 1));
    m_fixture.wp()->pastePlainText(plain);
    QCOMPARE(m_fixture.text(), text);
    QCOMPARE(frameNames(m_fixture.undoStack()).last(), QStringLiteral("Paste"));
    // Back on the system clipboard a paragraph end is a line feed again.
    m_fixture.select(0, text.size() - 1);
    // The selection stops before the last "\r", hence chopped(1) on the expected side:
    // "xalpha\rbetay\r" gives "xalpha\nbetay". The replacement works on a copy because
    // QString::replace changes the string it is called on.
    QCOMPARE(TextClipboard::toSystemText(m_fixture.wp()->copySelectionText()),
             QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).chopped(1));
}

void tst_TextClipboard::withoutSelectionNothingIsTaken()
{
    QVERIFY(m_fixture.start(QStringLiteral("ab\r"), 1));
    CTWordProcessor *wp = m_fixture.wp();
    const int frames = m_fixture.undoStack()->frameCount();
    EntryList list;
    QString kind;
    QCOMPARE(wp->cut(kind), QString());
    QCOMPARE(wp->copy(kind), QString());
    QCOMPARE(wp->cutSelectionText(), QString());
    QCOMPARE(wp->copySelectionText(), QString());
    // The variants that return text answer with an empty string; this one reports by its result
    // that nothing was cut.
    QVERIFY(!wp->cutSelection());
    // Caret and anchor on one character are no selection, whatever the flag says.
    m_fixture.select(1, 1);
    QCOMPARE(wp->cut(kind), QString());
    // List and kind are shared by all the calls above, so checking them here covers the calls
    // without a selection and the one with an empty range.
    QVERIFY(list.entries.isEmpty());
    QVERIFY(kind.isEmpty());
    QCOMPARE(m_fixture.undoStack()->frameCount(), frames);
    QCOMPARE(m_fixture.text(), QStringLiteral("ab\r"));
}

void tst_TextClipboard::replaceSelectionText_data()
{
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("records");

    QTest::newRow("longer") << QByteArray("bb") << "bbnana\r"
                            << "Replace" << 2;
    // With nothing to put in, what remains is a plain removal: the frame is named "Cut" and has
    // one record instead of two.
    QTest::newRow("empty") << QByteArray() << "nana\r"
                           << "Cut" << 1;
}

// What find and replace does with a found "ba" of "banana".
void tst_TextClipboard::replaceSelectionText()
{
    QFETCH(QByteArray, replacement);
    QFETCH(QString, text);
    QFETCH(QString, frame);
    QFETCH(int, records);

    QVERIFY(m_fixture.start(QStringLiteral("banana\r"), 0));
    m_fixture.select(0, 2);
    CTWordProcessor *wp = m_fixture.wp();
    wp->replaceSelectionText(replacement);
    QCOMPARE(m_fixture.text(), text);
    // The caret ends up behind the replacement, at 2 for "bb" and at 0 for the empty one. Bytes
    // can stand for characters here because the replacements are plain ASCII.
    QCOMPARE(wp->caret().textOffset(), int(replacement.size()));
    QCOMPARE(frameNames(m_fixture.undoStack()).last(), frame);
    QCOMPARE(lastFrameRecords(), records);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(m_fixture.text(), QStringLiteral("banana\r"));
}

void tst_TextClipboard::plainTextHoldsTheDropCapLetter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("plain");

    // "ab", then "Le garcon" with the drop cap L, then "cd"; offsets leave the drop cap out.
    QTest::newRow("copy into the paragraph") << 1 << 5 << false << "b\rLe ";
    // Without its L the text is "ab\re garcon\rcd\r", with "e" at 3 and the second "\r" at 11. The
    // range 1 to 13 therefore holds "b\re garcon\rc", and the plain text gains the L where the
    // paragraph begins.
    QTest::newRow("copy over the paragraph") << 1 << 13 << false << "b\rLe garcon\rc";
    QTest::newRow("cut over the paragraph") << 1 << 13 << true << "b\rLe garcon\rc";
    // Offset 3 is the paragraph's first character after the drop cap. A selection that starts
    // there does not reach back to the letter, so the L stays out.
    QTest::newRow("copy from the paragraph on") << 3 << 13 << false << "e garcon\rc";
}

// Other programs get the text as it reads: a drop cap's letter where it stands, though the
// text keeps it apart from the paragraph's other characters.
void tst_TextClipboard::plainTextHoldsTheDropCapLetter()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, cut);
    QFETCH(QString, plain);

    QVERIFY(m_fixture.start(QStringLiteral("ab\rLe garcon\rcd\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    Paragraph *p = m_fixture.block()->textContainer()->paragraphs().at(1);
    DropCapsStyle caps;
    caps.setPosition(DropCapsStyle::Inside, false);
    caps.setCharacterCount(1, false);
    p->style()->setDropCapsStyle(caps, false);
    // "ab\r" takes offsets 0 to 2, so 3 lies in the second paragraph, the one whose style was just
    // changed. The indexes are brought in line with the new offset before the position is passed
    // on.
    CTTextPosition start = wp->caret();
    start.setTextOffset(3);
    start.updateIndexes();
    wp->syncDropCap(&start);
    // The ranges in the table hold only once the L has left the paragraph's characters; if it were
    // still there, each offset behind it would be one too small.
    QCOMPARE(p->dropCapText(), QByteArray("L"));
    m_fixture.select(from, to);
    EntryList list;
    QString kind;
    QCOMPARE(cut ? wp->cut(kind) : wp->copy(kind), plain);
    QCOMPARE(list.entries.size(), 1);
    // Inside the program the drop cap stays one: pasted back, it is the drop cap again.
    if (!cut)
        return;
    wp->setSelectionFlag(false);
    // The cut left "ad\r" with the caret between the two letters, so the pasted part closes the
    // gap and the whole text is back. The L does not show in text(), which is why the drop cap is
    // checked separately.
    wp->paste(list.entries.first().mid(5));
    QCOMPARE(m_fixture.text(), QStringLiteral("ab\re garcon\rcd\r"));
    // Looked up again instead of through p, since the cut ran over that whole paragraph.
    QCOMPARE(m_fixture.block()->textContainer()->paragraphs().at(1)->dropCapText(),
             QByteArray("L"));
}

QTEST_MAIN(tst_TextClipboard)
#include "tst_textclipboard.moc"
