#include "text/editing/texteditor.h"

#include "../../document/fills/xmlfixture.h"
#include "../layout/layoutfixture.h"
#include "../model/textfixture.h"
#include "document/blocks/textblock.h"
#include "document/page.h"
#include "geometry/rectshape.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/metricssource.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"

#include <QTest>

#include <limits>
#include <optional>

namespace {

// The words of every paragraph, special words by name: "ab |c|<P>".
QString wordsOf(const CTTextContainer &container)
{
    QStringList paragraphs;
    for (const Paragraph *p : container.paragraphs()) {
        const QByteArray text = p->text();
        QStringList words;
        int at = 0;
        for (const Word *w : p->words()) {
            switch (w->kind) {
            case Word::Tab:
                words << QStringLiteral("<T>");
                break;
            case Word::LineBreak:
                words << QStringLiteral("<L>");
                break;
            case Word::ParagraphEnd:
                words << QStringLiteral("<P>");
                break;
            default:
                words << QString::fromLatin1(text.mid(at, w->count));
            }
            at += w->count;
        }
        paragraphs << words.join(u'|');
    }
    return paragraphs.join(QStringLiteral(" / "));
}

// A text block 200 wide holding the paragraphs, laid out by hand as one line per paragraph.
struct Fixture
{
    explicit Fixture(const QStringList &paragraphs)
        : block(std::make_unique<CTRectShape>(QRect(0, 0, 200, 100)),
                static_cast<CTPage *>(nullptr), 0),
          editor(&caret, &anchor)
    {
        CTTextContainer *container = block.textContainer();
        container->clear();
        fillText(*container, paragraphs);
        block.resetFlowState();
        int start = 0;
        int y = 0;
        for (const Paragraph *p : container->paragraphs()) {
            CTTextLine line;
            line.start = start;
            line.y = y;
            line.ascent = 10;
            line.descent = 3;
            for (const Word *w : p->words())
                line.width += std::max(w->width, 0) + std::max(w->space, 0);
            block.lines().append(line);
            start += p->length();
            y += line.height();
        }
        block.flowState().charCount = start;
        caret.block = &block;
        caret.paragraphList = &container->paragraphs();
        caret.toTextStart();
        caret.locate();
        anchor = caret;
    }

    CTTextContainer &text() { return *block.textContainer(); }
    void type(const QByteArray &chars)
    {
        for (const char c : chars)
            editor.insertChar(c);
    }
    // The first paragraph's style asks for a drop cap of one character, over lineCount lines
    // where given.
    Paragraph *askDropCap(std::optional<int> lineCount = std::nullopt)
    {
        DropCapsStyle caps;
        caps.setPosition(DropCapsStyle::Inside, false);
        caps.setCharacterCount(1, false);
        if (lineCount)
            caps.setLineCount(*lineCount, false);
        Paragraph *p = text().paragraphs().first();
        p->style()->setDropCapsStyle(caps, false);
        return p;
    }
    // At character k of paragraph i.
    void caretAt(int i, int k)
    {
        caret = positionAt(text(), i, k);
        caret.block = &block;
    }

    CTTextBlock block;
    CTTextPosition caret;
    CTTextPosition anchor;
    CTTextEditor editor;
};

} // namespace

class tst_TextEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { CTMetricsSource::setCurrent(&m_fixed); }
    void cleanup() { CTMetricsSource::setCurrent(&m_fixed); }
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }

    void typing_data();
    void typing();
    void blankJoinsWordsWhenDeleted();
    void typingAttributesStartARun();
    void returnSplitsParagraphs_data();
    void returnSplitsParagraphs();
    void backspaceJoinsParagraphs();
    void backspaceUndoesReturnWithOtherTypingAttributes_data();
    void backspaceUndoesReturnWithOtherTypingAttributes();
    void backspaceOverTabJoinsWords();
    void backspaceAtTextStartRemovesNothing();
    void deleteTextBeforeCollectsInOrder();
    void dropCapFollowsTyping_data();
    void dropCapFollowsTyping();
    void dropCapIsALetterOrDigit_data();
    void dropCapIsALetterOrDigit();
    void dropCapWaitsForALetter_data();
    void dropCapWaitsForALetter();
    void dropCapSizeReadsBack_data();
    void dropCapSizeReadsBack();
    void takeAndPutBackSelection();
    void hitTest_data();
    void hitTest();
    void justifiedBlanksCountWidened();
    void endGoesAfterTheLastCharacter_data();
    void endGoesAfterTheLastCharacter();
    void homeKeepsToAnEmptyAlignedRow_data();
    void homeKeepsToAnEmptyAlignedRow();
    void endThenUpAndDownKeepToTheRows_data();
    void endThenUpAndDownKeepToTheRows();
    void wordSteps();
    void selectWordTakesTrailingBlanks();
    void attributesSkipInlineRuns();

private:
    // Glyphs 10 wide, blanks 5, ascent 10, descent 3.
    CTFixedMetricsSource m_fixed;
    // Letters as narrow as an i or a t.
    CTFixedMetricsSource m_narrow {3, 2};
};

void tst_TextEditor::typing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QString>("words");

    QTest::newRow("words and a blank") << "\r" << 0 << QByteArray("ab c") << "ab |c|<P>";
    QTest::newRow("blank inside a word splits it")
            << "abcd\r" << 2 << QByteArray(" ") << "ab |cd|<P>";
    QTest::newRow("letter among trailing blanks")
            << "ab  c\r" << 3 << QByteArray("x") << "ab |x |c|<P>";
    QTest::newRow("letter after trailing blanks")
            << "ab c\r" << 3 << QByteArray("x") << "ab |xc|<P>";
    QTest::newRow("blank at a word start") << "ab cd\r" << 3 << QByteArray(" ") << "ab  |cd|<P>";
    QTest::newRow("tab in a word") << "abcd\r" << 2 << QByteArray("\t") << "ab|<T>|cd|<P>";
    QTest::newRow("line break at the end") << "ab\r" << 2 << QByteArray("\n") << "ab|<L>|<P>";
    QTest::newRow("letter after a tab") << "\t\r" << 1 << QByteArray("x") << "<T>|x|<P>";
}

void tst_TextEditor::typing()
{
    QFETCH(QString, start);
    QFETCH(int, at);
    QFETCH(QByteArray, typed);
    QFETCH(QString, words);

    Fixture f({start});
    f.caretAt(0, at);
    for (const char c : typed) {
        if (c == '\t')
            f.editor.insertTab();
        else if (c == '\n')
            f.editor.insertLineBreak();
        else
            f.editor.insertChar(c);
    }
    QCOMPARE(wordsOf(f.text()), words);
    QVERIFY(wordsCoverRuns(f.text()));
    // The caret stands after the typed text, in both views.
    QCOMPARE(f.caret.paragraphOffset(), at + typed.size());
    CTTextPosition expected = positionAt(f.text(), 0, at + int(typed.size()));
    QCOMPARE(f.caret.xInRun, expected.xInRun);
    QCOMPARE(f.caret.xInWord, expected.xInWord);
    // Run widths hold the letters and blanks only.
    int width = 0;
    int expectedWidth = 0;
    for (const Titbit *run : f.text().paragraphs().first()->titbits()) {
        width += run->width;
        for (const char c : run->text)
            expectedWidth += c == ' ' ? 5 : uchar(c) >= 32 ? 10 : 0;
    }
    QCOMPARE(width, expectedWidth);
}

void tst_TextEditor::blankJoinsWordsWhenDeleted()
{
    Fixture f({QStringLiteral("\r")});
    f.type("ab c");
    QCOMPARE(wordsOf(f.text()), QStringLiteral("ab |c|<P>"));
    f.editor.prevChar();
    QCOMPARE(f.editor.backspace(), int(' '));
    QCOMPARE(wordsOf(f.text()), QStringLiteral("abc|<P>"));
    QCOMPARE(f.text().paragraphs().first()->words().first()->width, 30);
    QCOMPARE(f.caret.paragraphOffset(), 2);
}

void tst_TextEditor::typingAttributesStartARun()
{
    Fixture f({QStringLiteral("ab\r")});
    f.caretAt(0, 2);
    f.editor.setBold(true);
    f.type("cd");
    QCOMPARE(runsOf(f.text()), QStringLiteral("ab|cd|\r"));
    // Back to the old values, but made the typing's own: the next character keeps them apart
    // from the paragraph end, whose values stay inherited, as an undo of the typing finds it.
    f.editor.setBold(false);
    f.type("e");
    QCOMPARE(runsOf(f.text()), QStringLiteral("ab|cd|e|\r"));
    QCOMPARE(f.editor.fontAttr()->Inherited & BaseAttr::BoldBit, 0);
    QVERIFY(f.text().paragraphs().first()->titbits().last()->fontAttr()->isInherited(
            BaseAttr::BoldBit));
}

void tst_TextEditor::returnSplitsParagraphs_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("caretParagraph");
    QTest::addColumn<int>("caretOffset");

    QTest::newRow("end") << 5 << "ab |cd|<P> / <P>" << 1 << 0;
    QTest::newRow("start") << 0 << "<P> / ab |cd|<P>" << 1 << 0;
    QTest::newRow("inside a word") << 4 << "ab |c|<P> / d|<P>" << 1 << 0;
    QTest::newRow("between words") << 3 << "ab |<P> / cd|<P>" << 1 << 0;
}

void tst_TextEditor::returnSplitsParagraphs()
{
    QFETCH(int, at);
    QFETCH(QString, words);
    QFETCH(int, caretParagraph);
    QFETCH(int, caretOffset);

    Fixture f({QStringLiteral("ab cd\r")});
    f.text().paragraphs().first()->style()->setAlign(ParagraphStyle::AlignCenter, false);
    f.caretAt(0, at);
    f.editor.splitParagraph();
    QCOMPARE(wordsOf(f.text()), words);
    QVERIFY(wordsCoverRuns(f.text()));
    f.caret.updateIndexes();
    QCOMPARE(f.caret.paragraphIndex, caretParagraph);
    QCOMPARE(f.caret.paragraphOffset(), caretOffset);
    for (const Paragraph *p : f.text().paragraphs()) {
        QCOMPARE(p->style()->Align, ParagraphStyle::AlignCenter);
        QVERIFY(p->text().endsWith('\r'));
    }
    // A new first paragraph becomes where the block's text begins.
    QCOMPARE(f.block.flowState().paragraph, f.text().paragraphs().first());
}

void tst_TextEditor::backspaceJoinsParagraphs()
{
    Fixture f({QStringLiteral("ab\r"), QStringLiteral("cd\r")});
    f.caretAt(1, 0);
    QCOMPARE(f.editor.backspace(), 13);
    QCOMPARE(runsOf(f.text()), QStringLiteral("abcd\r"));
    QCOMPARE(wordsOf(f.text()), QStringLiteral("abcd|<P>"));
    QCOMPARE(f.caret.paragraphOffset(), 2);
}

void tst_TextEditor::backspaceUndoesReturnWithOtherTypingAttributes_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("split");

    QTest::newRow("before the paragraph end") << 5 << "ab cd|\r / \r";
    QTest::newRow("inside a word") << 4 << "ab c|\r / d\r";
    QTest::newRow("between words") << 3 << "ab |\r / cd\r";
}

// Return with bold typing attributes gives the old paragraph a bold end of its own; the
// backspace that undoes it takes that run out and must join the text around it again, so that
// the runs are as they were before the Return.
void tst_TextEditor::backspaceUndoesReturnWithOtherTypingAttributes()
{
    QFETCH(int, at);
    QFETCH(QString, split);

    Fixture f({QStringLiteral("ab cd\r")});
    f.caretAt(0, at);
    f.editor.setBold(true);
    f.editor.splitParagraph();
    QCOMPARE(runsOf(f.text()), split);
    QCOMPARE(f.editor.backspace(), 13);
    QCOMPARE(runsOf(f.text()), QStringLiteral("ab cd\r"));
    QCOMPARE(wordsOf(f.text()), QStringLiteral("ab |cd|<P>"));
    QVERIFY(wordsCoverRuns(f.text()));
    QCOMPARE(f.caret.paragraphOffset(), at);
}

void tst_TextEditor::backspaceOverTabJoinsWords()
{
    Fixture f({QStringLiteral("ab\tcd\r")});
    f.caretAt(0, 3);
    QCOMPARE(f.editor.backspace(), 9);
    QCOMPARE(wordsOf(f.text()), QStringLiteral("abcd|<P>"));
    QVERIFY(wordsCoverRuns(f.text()));
}

void tst_TextEditor::backspaceAtTextStartRemovesNothing()
{
    Fixture f({QStringLiteral("ab\r")});
    QCOMPARE(f.editor.backspace(), 1);
    QCOMPARE(runsOf(f.text()), QStringLiteral("ab\r"));
}

void tst_TextEditor::deleteTextBeforeCollectsInOrder()
{
    Fixture f({QStringLiteral("ab\r"), QStringLiteral("cd\r")});
    f.caretAt(1, 0);
    QCOMPARE(f.editor.deleteTextBefore(nullptr, 3), QByteArray("ab\r"));
    QCOMPARE(runsOf(f.text()), QStringLiteral("cd\r"));
    // And typed back as it was.
    f.editor.insertText(nullptr, QByteArray("ab\r"));
    QCOMPARE(wordsOf(f.text()), QStringLiteral("ab|<P> / cd|<P>"));
}

void tst_TextEditor::dropCapFollowsTyping_data()
{
    QTest::addColumn<char>("second");
    QTest::newRow("any letter") << 'b';
    // A lower-case r is a letter like any other.
    QTest::newRow("r") << 'r';
}

void tst_TextEditor::dropCapFollowsTyping()
{
    QFETCH(char, second);
    Fixture f({QStringLiteral("\r")});
    Paragraph *p = f.askDropCap();
    f.type("a");
    QVERIFY(!p->hasDropCap());
    f.type(QByteArray(1, second));
    // The second character makes the first the drop cap.
    QVERIFY(p->hasDropCap());
    QCOMPARE(p->dropCapText(), QByteArray("a"));
    QCOMPARE(runsOf(f.text()), QString(QLatin1Char(second)) + QLatin1Char('\r'));
    QVERIFY(p->dropCapRect().height() > 0);
    // Deleting down to the paragraph end puts the drop cap back into the text.
    QCOMPARE(f.editor.backspace(), int(second));
    QVERIFY(!p->hasDropCap());
    QCOMPARE(runsOf(f.text()), QStringLiteral("a\r"));
}

void tst_TextEditor::dropCapIsALetterOrDigit_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("dropCap");
    QTest::addColumn<QString>("runs");
    QTest::newRow("letter") << QByteArray("Wr") << QByteArray("W") << "r\r";
    QTest::newRow("accented letter") << QByteArray("\xc9t") << QByteArray("\xc9") << "t\r";
    QTest::newRow("digit") << QByteArray("1a") << QByteArray("1") << "a\r";
    QTest::newRow("blank") << QByteArray(" ab") << QByteArray() << " ab\r";
    QTest::newRow("full stop") << QByteArray(".ab") << QByteArray() << ".ab\r";
    QTest::newRow("quote") << QByteArray("\"ab") << QByteArray() << "\"ab\r";
}

// Typing into a paragraph that asks for a drop cap makes one of its first character only when
// that is a letter or a digit.
void tst_TextEditor::dropCapIsALetterOrDigit()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, dropCap);
    QFETCH(QString, runs);
    Fixture f({QStringLiteral("\r")});
    Paragraph *p = f.askDropCap();
    f.type(typed);
    QCOMPARE(p->hasDropCap(), !dropCap.isEmpty());
    QCOMPARE(p->dropCapText(), dropCap);
    QCOMPARE(runsOf(f.text()), runs);
}

void tst_TextEditor::dropCapWaitsForALetter_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("first word cut") << true;
    QTest::newRow("first word deleted backwards") << false;
}

// Taking the first word out leaves the blank after it first: the paragraph shows no drop cap
// until a letter comes first again.
void tst_TextEditor::dropCapWaitsForALetter()
{
    QFETCH(bool, cut);
    Fixture f({QStringLiteral("\r")});
    Paragraph *p = f.askDropCap();
    f.type("Wrapped text");
    QCOMPARE(p->dropCapText(), QByteArray("W"));
    f.caretAt(0, 6);
    if (cut) {
        f.anchor = positionAt(f.text(), 0, 0);
        f.anchor.block = &f.block;
        f.anchor.beforeDropCap = true;
        std::unique_ptr<CTTextContainer> taken = f.editor.takeSelection();
        QVERIFY(taken);
    } else {
        QCOMPARE(f.editor.deleteTextBefore(nullptr, 7), QByteArray("Wrapped"));
    }
    QVERIFY(!p->hasDropCap());
    QVERIFY(p->dropCapText().isEmpty());
    QCOMPARE(runsOf(f.text()), QStringLiteral(" text\r"));
    // The blank taken out, the letter after it is the drop cap.
    f.caretAt(0, 1);
    QCOMPARE(f.editor.backspace(), int(' '));
    QCOMPARE(p->dropCapText(), QByteArray("t"));
    QCOMPARE(runsOf(f.text()), QStringLiteral("ext\r"));
}

void tst_TextEditor::dropCapSizeReadsBack_data()
{
    QTest::addColumn<qint32>("lineCount");
    QTest::addColumn<qint32>("spaceType");
    QTest::addColumn<qint32>("space");
    QTest::newRow("the dialogs' largest") << 99 << qint32(ParagraphStyle::Multiple) << 99;
    // A file may give any number; the size must not overflow.
    QTest::newRow("spacing from a file")
            << 2 << qint32(ParagraphStyle::Multiple) << std::numeric_limits<qint32>::max();
    QTest::newRow("negative spacing from a file")
            << 2 << qint32(ParagraphStyle::Exact) << std::numeric_limits<qint32>::min();
    QTest::newRow("lines from a file")
            << std::numeric_limits<qint32>::max() << qint32(ParagraphStyle::Single) << 1;
}

// However many lines of however wide a spacing a drop cap spans, a saved text reads back with
// the drop cap of the size it had.
void tst_TextEditor::dropCapSizeReadsBack()
{
    QFETCH(qint32, lineCount);
    QFETCH(qint32, spaceType);
    QFETCH(qint32, space);
    Fixture f({QStringLiteral("\r")});
    Paragraph *p = f.askDropCap(lineCount);
    p->style()->setLineSpaceType(spaceType, false);
    p->style()->setLineSpace(space, false);
    f.type("col");
    QVERIFY(p->hasDropCap());
    const QSize made = p->dropCapRect().size();

    CTXmlWriter writer;
    f.text().writeXml(&writer, true);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    CTTextContainer read(nullptr, false);
    read.readXml(&reader, true);
    QCOMPARE(read.paragraphs().first()->dropCapRect().size(), made);
}

void tst_TextEditor::takeAndPutBackSelection()
{
    Fixture f({QStringLiteral("ab cd\r"), QStringLiteral("ef\r")});
    f.caretAt(0, 1);
    f.anchor = f.caret;
    f.caretAt(1, 1);
    std::unique_ptr<CTTextContainer> taken = f.editor.takeSelection();
    QVERIFY(taken);
    QCOMPARE(runsOf(f.text()), QStringLiteral("af\r"));
    QCOMPARE(wordsOf(f.text()), QStringLiteral("af|<P>"));
    QCOMPARE(f.caret.paragraphOffset(), 1);
    f.editor.putContainer(taken.get());
    QCOMPARE(f.text().plainText(), QStringLiteral("ab cd\ref\r"));
    QCOMPARE(wordsOf(f.text()), QStringLiteral("ab |cd|<P> / ef|<P>"));
    QVERIFY(wordsCoverRuns(f.text()));
    QCOMPARE(f.caret.paragraphOffset(), 1);
}

void tst_TextEditor::hitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("x");

    // "ab cd": a 0-10, b 10-20, blank 20-25, c 25-35, d 35-45, then the paragraph end.
    QTest::newRow("left half") << QPoint(14, 5) << 1 << 10;
    QTest::newRow("right half") << QPoint(16, 5) << 2 << 20;
    QTest::newRow("exactly half way") << QPoint(15, 5) << 2 << 20;
    QTest::newRow("right of the line") << QPoint(150, 5) << 5 << 45;
    QTest::newRow("right of the block") << QPoint(250, 5) << 5 << 45;
    QTest::newRow("left of the line") << QPoint(-5, 5) << 0 << 0;
    QTest::newRow("second line") << QPoint(12, 20) << 7 << 10;
}

void tst_TextEditor::hitTest()
{
    QFETCH(QPoint, point);
    QFETCH(int, offset);
    QFETCH(int, x);

    Fixture f({QStringLiteral("ab cd\r"), QStringLiteral("ef\r")});
    f.editor.placeCaret(&f.block, point);
    QCOMPARE(f.caret.textOffset(), offset);
    QCOMPARE(f.caret.xInLine, x);
    CTTextPosition located = f.caret;
    QVERIFY(located.locate());
    QCOMPARE(located.xInLine, x);
}

void tst_TextEditor::justifiedBlanksCountWidened()
{
    // "a  b": two blanks of 5, inner blank width 10 and extra 5: each blank counts 7.5.
    Fixture f({QStringLiteral("a  bcd\r"), QStringLiteral("e\r")});
    f.text().paragraphs().first()->style()->setAlign(ParagraphStyle::AlignJustify, false);
    f.block.lines()[0].innerBlankWidth = 10;
    f.block.lines()[0].justificationExtra = 5;
    CTTextPosition p = positionAt(f.text(), 0, 3);
    p.block = &f.block;
    QVERIFY(p.locate());
    QCOMPARE(p.xInLine, 25);
    // A click just left of the middle of "b" (25..35) lands before it.
    f.editor.placeCaret(&f.block, QPoint(29, 5));
    QCOMPARE(f.caret.textOffset(), 3);
    QCOMPARE(f.caret.xInLine, 25);
}

void tst_TextEditor::endGoesAfterTheLastCharacter_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("text");
    // The caret's offset after End from the text's start.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("lines");
    const QString quiet = QStringLiteral("be quiet\r");
    QTest::newRow("left") << int(ParagraphStyle::AlignLeft) << quiet << 8 << 1;
    QTest::newRow("right") << int(ParagraphStyle::AlignRight) << quiet << 8 << 1;
    QTest::newRow("centred") << int(ParagraphStyle::AlignCenter) << quiet << 8 << 1;
    QTest::newRow("justified") << int(ParagraphStyle::AlignJustify) << quiet << 8 << 1;
    // 29 letters of 3, a blank of 2 and "be " fill the first line; End stays in it, after its
    // last blank where that blank lies inside the line, before it where the alignment pushes
    // it past the right edge.
    const QString wrapped = QString(29, u'i') + QStringLiteral(" be quiet\r");
    QTest::newRow("left, the first of two lines")
            << int(ParagraphStyle::AlignLeft) << wrapped << 33 << 2;
    QTest::newRow("right, the first of two lines")
            << int(ParagraphStyle::AlignRight) << wrapped << 32 << 2;
    QTest::newRow("justified, the first of two lines")
            << int(ParagraphStyle::AlignJustify) << wrapped << 32 << 2;
}

void tst_TextEditor::endGoesAfterTheLastCharacter()
{
    QFETCH(int, align);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, lines);
    CTMetricsSource::setCurrent(&m_narrow);
    LayoutChain chain({QRect(0, 0, 100, 40)});
    chain.setText({text});
    chain.style(0).setAlign(align, false);
    chain.layout();
    QCOMPARE(chain.lines(0).size(), lines);

    CTTextPosition caret = positionAt(chain.text(), 0, 0);
    caret.block = chain.block(0);
    QVERIFY(caret.locate());
    CTTextPosition anchor = caret;
    CTTextEditor editor(&caret, &anchor);
    editor.lineEnd(false);
    QCOMPARE(caret.textOffset(), offset);
    QCOMPARE(caret.lineIndex, 0);
    // Drawn inside the block.
    const CTTextLine &line = chain.lines(0).at(0);
    QVERIFY2(line.x + caret.xInLine <= 100, qPrintable(QString::number(caret.xInLine)));
}

void tst_TextEditor::homeKeepsToAnEmptyAlignedRow_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("emptyLast");
    const std::pair<const char *, int> aligns[] = {{"left", ParagraphStyle::AlignLeft},
                                                   {"right", ParagraphStyle::AlignRight},
                                                   {"centred", ParagraphStyle::AlignCenter}};
    for (const auto &[name, align] : aligns) {
        QTest::addRow("%s, above text", name) << align << false;
        QTest::addRow("%s, below text", name) << align << true;
    }
}

// An empty paragraph's row stands where its alignment puts nothing: right-aligned, at the
// column's right edge. Home and End there keep to it, not to another row of the block.
void tst_TextEditor::homeKeepsToAnEmptyAlignedRow()
{
    QFETCH(int, align);
    QFETCH(bool, emptyLast);
    LayoutChain chain({QRect(0, 0, 100, 60)});
    if (emptyLast)
        chain.setText({QStringLiteral("ab\r"), QStringLiteral("\r")});
    else
        chain.setText({QStringLiteral("\r"), QStringLiteral("ab\r")});
    const int empty = emptyLast ? 1 : 0;
    chain.style(empty).setAlign(align, false);
    chain.layout();
    QCOMPARE(chain.lines(0).size(), 2);

    CTTextPosition caret = positionAt(chain.text(), empty, 0);
    caret.block = chain.block(0);
    QVERIFY(caret.locate());
    const int offset = caret.textOffset();
    CTTextPosition anchor = caret;
    CTTextEditor editor(&caret, &anchor);
    editor.lineStart();
    QCOMPARE(caret.textOffset(), offset);
    QCOMPARE(caret.lineIndex, empty);
    editor.lineEnd(false);
    QCOMPARE(caret.textOffset(), offset);
    QCOMPARE(caret.lineIndex, empty);
    // A click on either row lands on it.
    for (int row = 0; row < 2; ++row) {
        caret.toBlockOffset(chain.lines(0).at(1 - row).start);
        editor.hitTest(QPoint(50, chain.lines(0).at(row).y + 1), false);
        QCOMPARE(caret.lineIndex, row);
    }
    QCOMPARE(caret.textOffset(), emptyLast ? offset : 3);
}

void tst_TextEditor::endThenUpAndDownKeepToTheRows_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("shift");
    for (const bool shift : {false, true}) {
        const char *with = shift ? ", passing the end" : "";
        QTest::addRow("left%s", with) << int(ParagraphStyle::AlignLeft) << shift;
        QTest::addRow("right%s", with) << int(ParagraphStyle::AlignRight) << shift;
        QTest::addRow("centred%s", with) << int(ParagraphStyle::AlignCenter) << shift;
        QTest::addRow("justified%s", with) << int(ParagraphStyle::AlignJustify) << shift;
    }
}

// End on a wrapped row, then Down and Up, land on the rows below and above, with the caret
// drawn inside the block all the way.
void tst_TextEditor::endThenUpAndDownKeepToTheRows()
{
    QFETCH(int, align);
    QFETCH(bool, shift);
    // Glyphs 10, blanks 5: "aaaa bbbb " / "cccc dddd " / "eeee".
    LayoutChain chain({QRect(0, 0, 100, 60)});
    chain.setText({QStringLiteral("aaaa bbbb cccc dddd eeee\r")});
    chain.style(0).setAlign(align, false);
    chain.layout();
    const QList<CTTextLine> &lines = chain.lines(0);
    QCOMPARE(lines.size(), 3);

    CTTextPosition caret = positionAt(chain.text(), 0, 0);
    caret.block = chain.block(0);
    QVERIFY(caret.locate());
    CTTextPosition anchor = caret;
    CTTextEditor editor(&caret, &anchor);
    const auto drawnInside = [&] { return lines[caret.lineIndex].x + caret.xInLine <= 100; };

    // The rows end before the characters 10 and 20; End stays before or after the blank.
    for (const int row : {0, 1}) {
        const int end = 10 * (row + 1);
        editor.lineEnd(shift);
        QCOMPARE(caret.lineIndex, row);
        QVERIFY2(caret.textOffset() >= end - 1 && caret.textOffset() <= end,
                 qPrintable(QString::number(caret.textOffset())));
        QVERIFY(drawnInside());
        editor.lineDown();
        QCOMPARE(caret.lineIndex, row + 1);
    }
    editor.lineUp();
    QCOMPARE(caret.lineIndex, 1);
    editor.lineEnd(shift);
    editor.lineUp();
    QCOMPARE(caret.lineIndex, 0);
    QVERIFY(drawnInside());
}

void tst_TextEditor::wordSteps()
{
    Fixture f({QStringLiteral("foo bar\r")});
    f.editor.textEnd();
    QCOMPARE(f.caret.paragraphOffset(), 7);
    f.editor.wordLeft();
    QCOMPARE(f.caret.paragraphOffset(), 3);
    f.editor.textStart();
    f.editor.wordRight();
    QCOMPARE(f.caret.paragraphOffset(), 4);
    // From a blank one character.
    f.caretAt(0, 3);
    f.editor.wordRight();
    QCOMPARE(f.caret.paragraphOffset(), 4);
}

void tst_TextEditor::selectWordTakesTrailingBlanks()
{
    Fixture f({QStringLiteral("ab  cd\r")});
    f.editor.placeCaret(&f.block, QPoint(12, 5));
    f.editor.selectWord();
    QCOMPARE(f.anchor.paragraphOffset(), 0);
    QCOMPARE(f.caret.paragraphOffset(), 4);
}

void tst_TextEditor::attributesSkipInlineRuns()
{
    Fixture f({QStringLiteral("ab|cd\r")});
    Paragraph *p = f.text().paragraphs().first();
    static_cast<FontAttr *>(p->titbits().first()->attributes.get())->pointSize = 30;
    f.caretAt(0, 2);
    f.editor.pickUpAttributes();
    // At the start of a run the run before it gives the attributes.
    QCOMPARE(f.editor.fontAttr()->pointSize, 30);
    f.caretAt(0, 3);
    f.editor.pickUpAttributes();
    QCOMPARE(f.editor.fontAttr()->pointSize, 12);
}

QTEST_MAIN(tst_TextEditor)
#include "tst_texteditor.moc"
