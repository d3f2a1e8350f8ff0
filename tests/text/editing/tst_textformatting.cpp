#include "text/editing/wordprocessor.h"
#include "text/editing/texteditor.h"

#include "../../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/layouthost.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "tables/tablemanager.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/metricssource.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/textcontainer.h"
#include "wordprocessorfixture.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <utility>

namespace {

enum Setter { Bold, Italic, Underline, Superscript, TextColor, Background, Size, Family };

// What is done after a drop cap and undone.
enum DropCapChange { LetterTyped, LetterTakenOut, ParagraphAligned, NextParagraphJoined };

void apply(CTWordProcessor *wp, int setter)
{
    switch (setter) {
    case Bold:
        wp->setBold(true);
        break;
    case Italic:
        wp->setItalic(true);
        break;
    case Underline:
        wp->setUnderline(true);
        break;
    case Superscript:
        wp->setScript(2);
        break;
    case TextColor:
        wp->setTextColor(QColor(200, 0, 0));
        break;
    case Background:
        wp->setTextBackgroundColor(QColor(255, 255, 0));
        break;
    case Size:
        wp->setFontSize(20);
        break;
    case Family:
        wp->setFontFamily("courier");
        break;
    default:
        break;
    }
}

// Heights that follow the point size, so that a drop cap sized from the wrong run shows.
class SizedMetricsSource : public CTMetricsSource
{
public:
    std::shared_ptr<const CTFontFace> face(const QFont &font) override
    {
        auto face = std::make_shared<CTFontFace>();
        face->ascent = font.pixelSize();
        face->descent = font.pixelSize() / 4;
        face->widths.fill(font.pixelSize() / 2);
        return face;
    }
};

// The fixture's fixed metrics come back at the end of the test, however it ends: the tests after
// it lay out in them.
[[nodiscard]] auto useMetrics(CTMetricsSource *source)
{
    CTMetricsSource *previous = CTMetricsSource::current();
    CTMetricsSource::setCurrent(source);
    return qScopeGuard([previous] { CTMetricsSource::setCurrent(previous); });
}

// Every paragraph from the caret's (or the selection's first) on gets a drop cap placed so,
// as the drop caps dialog writes it: one character, whatever the placement.
void placeDropCaps(CTWordProcessor *wp, qint32 position, bool selection, qint32 lineCount = 0)
{
    ParagraphStyle style(*wp->caret().paragraph->style());
    style.dropCaps()->setPosition(position, false);
    style.dropCaps()->setCharacterCount(1, false);
    long capsMask = DropCapsStyle::PositionBit | DropCapsStyle::CharacterCountBit;
    if (lineCount > 0) {
        style.dropCaps()->setLineCount(lineCount, false);
        capsMask |= DropCapsStyle::LineCountBit;
    }
    if (!selection) {
        wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
        return;
    }
    const long masks[2] = {ParagraphStyle::DropCapsBit, capsMask};
    wp->setSelectionParagraphStyle(&style, masks);
}

// A paragraph asking for a drop cap over the lines, and one letter typed into it: too few to
// make the drop cap.
void typeLoneLetter(CTWordProcessor *wp, CTTextBlock *block, Qt::Key letter, qint32 lineCount)
{
    placeDropCaps(wp, DropCapsStyle::Inside, false, lineCount);
    QKeyEvent key(QEvent::KeyPress, letter, Qt::NoModifier, QString(QChar(letter).toLower()));
    wp->blockKeyPress(&key, block);
}

// A paragraph style set with the caret in the paragraph, or over the paragraph selected.
void caretOrSelectionRows()
{
    QTest::addColumn<bool>("selection");
    QTest::newRow("caret in the paragraph") << false;
    QTest::newRow("paragraph selected") << true;
}

} // namespace

class tst_TextFormatting : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_fixture.open(); }
    void cleanup() { m_fixture.close(); }

    void withoutSelectionOnlyTheTypingAttributesChange();
    void backspaceUndoneKeepsTheLettersAttributes_data();
    void backspaceUndoneKeepsTheLettersAttributes();
    void joinUndoneKeepsWhatWasInherited_data();
    void joinUndoneKeepsWhatWasInherited();
    void typingRedoneKeepsWhatEachLetterInherited_data();
    void typingRedoneKeepsWhatEachLetterInherited();
    void selectionTakesTheAttribute_data();
    void selectionTakesTheAttribute();
    void swatchColours_data();
    void swatchColours();
    void selectionMask_data();
    void selectionMask();
    void alignment_data();
    void alignment();
    void paragraphStyleByMask_data();
    void paragraphStyleByMask();
    void boldOverADropCap();
    void dropCapSwitchedOff_data();
    void dropCapSwitchedOff();
    void dropCapHeightWhereverTheCaret_data();
    void dropCapHeightWhereverTheCaret();
    void wholeParagraphTakesItsEnd_data();
    void wholeParagraphTakesItsEnd();
    void undoGivesBackInheritedValues_data();
    void undoGivesBackInheritedValues();
    void removalUndoneKeepsEachRunsInheritedValues_data();
    void removalUndoneKeepsEachRunsInheritedValues();
    void colourBesideADropCap_data();
    void colourBesideADropCap();
    void tooTallDropCapUndone_data();
    void tooTallDropCapUndone();
    void typingWhileADropCapHidesTheText();
    void typingOverADropCapUndone();
    void typingBeforeALetterUndone();
    void typingBeforeADropCapRedone_data();
    void typingBeforeADropCapRedone();
    void pasteBeforeADropCapUndone_data();
    void pasteBeforeADropCapUndone();
    void pasteAfterADropCapRedone_data();
    void pasteAfterADropCapRedone();
    void loneLetterKeepsNoDropCap_data();
    void loneLetterKeepsNoDropCap();
    void removalUndoneKeepsDropCaps_data();
    void removalUndoneKeepsDropCaps();
    void paragraphStyleUndoneAfterASave_data();
    void paragraphStyleUndoneAfterASave();
    void styleMakingADropCapUndone_data();
    void styleMakingADropCapUndone();
    void dropCapUndoneWhereverTheCaret_data();
    void dropCapUndoneWhereverTheCaret();
    void dropCapsOverASelectionFromALetter_data();
    void dropCapsOverASelectionFromALetter();
    void styleUndoneBringsTheFollowingTextBack_data();
    void styleUndoneBringsTheFollowingTextBack();
    void dropCapRedoneOnAParagraphOpeningTheNextBlock();
    void dropCapRedoneInTheBlockAfterTheOneItsParagraphOpens();
    void dropCapsOverASelectionUndoneInALaterBlock_data();
    void dropCapsOverASelectionUndoneInALaterBlock();
    void joinAfterADropCapLetterRedone_data();
    void joinAfterADropCapLetterRedone();
    void breakAfterADropCapInTheTypingUndone_data();
    void breakAfterADropCapInTheTypingUndone();
    void changeAfterADropCapUndoneKeepsItsSize_data();
    void changeAfterADropCapUndoneKeepsItsSize();
    void selectionKeptByADropCapUndoneOrRedone_data();
    void selectionKeptByADropCapUndoneOrRedone();
    void leadingSpecialRemovedBeforeADropCap_data();
    void leadingSpecialRemovedBeforeADropCap();
    void wordDeletedWithItsDropCap_data();
    void wordDeletedWithItsDropCap();
    void dropCapOverNoLinesShowsItsLetter();
    void tableInsertedOverASelectionMakingADropCap();
    void undoGivesBackTheSavedBytes_data();
    void undoGivesBackTheSavedBytes();

private:
    // The attributes of the run that holds character k of the text.
    FontAttr attributesAt(int k) const;
    Paragraph *paragraph(int index) const;
    // Each paragraph as [its drop cap]its text.
    QString dropCapsRead() const;
    // The last change, undone and redone: the text reads as before it, then as after it.
    void undoAndRedoRead(const QString &before);
    // The text given, its first paragraph's only letter made a drop cap, the caret at the start
    // of the second paragraph.
    bool startAfterALoneDropCap(const QString &text);
    void press(int key, const QString &text = QString(),
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // '<' a Backspace, '^' Shift+Return, '>' a Tab, else the letter.
    void pressKeys(const QString &keys);
    int lastFrameRecords() const;

    WordProcessorFixture m_fixture;
};

FontAttr tst_TextFormatting::attributesAt(int k) const
{
    for (const Paragraph *p : m_fixture.block()->textContainer()->paragraphs()) {
        for (const Titbit *run : p->titbits()) {
            if (k < run->count)
                return run->fontAttr() ? *run->fontAttr() : FontAttr();
            k -= run->count;
        }
    }
    return FontAttr();
}

Paragraph *tst_TextFormatting::paragraph(int index) const
{
    return m_fixture.block()->textContainer()->paragraphs().at(index);
}

QString tst_TextFormatting::dropCapsRead() const
{
    QString read;
    for (const Paragraph *p : m_fixture.block()->textContainer()->paragraphs())
        read += '[' + QString::fromLatin1(p->hasDropCap() ? p->dropCapText() : QByteArray()) + ']'
                + QString::fromLatin1(p->text());
    return read;
}

void tst_TextFormatting::undoAndRedoRead(const QString &before)
{
    const QString after = dropCapsRead();
    QVERIFY(after != before);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(dropCapsRead(), before);
    m_fixture.undoStack()->slotRedo();
    QCOMPARE(dropCapsRead(), after);
}

bool tst_TextFormatting::startAfterALoneDropCap(const QString &text)
{
    if (!m_fixture.start(text, 0))
        return false;
    placeDropCaps(m_fixture.wp(), DropCapsStyle::Inside, false, 2);
    press(Qt::Key_Down);
    press(Qt::Key_Home);
    return true;
}

void tst_TextFormatting::press(int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    m_fixture.wp()->blockKeyPress(&event, m_fixture.block());
}

void tst_TextFormatting::pressKeys(const QString &keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('<'))
            press(Qt::Key_Backspace, QStringLiteral("\b"));
        else if (c == QLatin1Char('^'))
            press(Qt::Key_Return, QStringLiteral("\r"), Qt::ShiftModifier);
        else if (c == QLatin1Char('>'))
            press(Qt::Key_Tab, QStringLiteral("\t"));
        else
            press(Qt::Key_A + (c.unicode() - 'a'), QString(c));
    }
}

int tst_TextFormatting::lastFrameRecords() const
{
    const CTUndoStack *stack = m_fixture.undoStack();
    return stack->frame(stack->frameCount() - 1)->recordCount();
}

void tst_TextFormatting::withoutSelectionOnlyTheTypingAttributesChange()
{
    QVERIFY(m_fixture.start(QStringLiteral("one two\r"), 3));
    CTWordProcessor *wp = m_fixture.wp();
    const int frames = m_fixture.undoStack()->frameCount();
    wp->setBold(true);
    QCOMPARE(m_fixture.undoStack()->frameCount(), frames);
    QVERIFY(wp->fontAttr()->isBold());
    QVERIFY(!attributesAt(2).isBold());
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    wp->blockKeyPress(&x, m_fixture.block());
    QCOMPARE(m_fixture.text(), QStringLiteral("onex two\r"));
    QVERIFY(attributesAt(3).isBold());
    QVERIFY(!attributesAt(4).isBold());
}

void tst_TextFormatting::backspaceUndoneKeepsTheLettersAttributes_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<int>("letters");

    QTest::newRow("bold, one letter") << int(Bold) << 1;
    QTest::newRow("family, two letters") << int(Family) << 2;
    QTest::newRow("size, a whole word") << int(Size) << 3;
}

// Attributes chosen on the text bar are for typing: letters a Backspace took come back as they
// were, in the run they were in.
void tst_TextFormatting::backspaceUndoneKeepsTheLettersAttributes()
{
    QFETCH(int, setter);
    QFETCH(int, letters);
    QVERIFY(m_fixture.start(QStringLiteral("one two\r"), 3));
    CTWordProcessor *wp = m_fixture.wp();
    const FontAttr plain = attributesAt(0);
    apply(wp, setter);
    QVERIFY(*wp->fontAttr() != plain);
    CTUndoStack *stack = m_fixture.undoStack();
    const int done = stack->doneCount();
    for (int i = 0; i < letters; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        wp->blockKeyPress(&key, m_fixture.block());
    }
    const QString after = m_fixture.text();
    QCOMPARE(after, QStringLiteral("one two\r").remove(3 - letters, letters));
    // The first key picks up the attributes of the letter before the caret: a new undo step.
    const int steps = stack->doneCount() - done;
    stack->undo(steps - 1);
    QCOMPARE(m_fixture.text(), QStringLiteral("one two\r"));
    for (int k = 0; k < 8; ++k)
        QVERIFY2(attributesAt(k) == plain, qPrintable(QString::number(k)));
    QCOMPARE(paragraph(0)->titbits().first(), paragraph(0)->titbits().last());
    stack->redo(steps - 1);
    QCOMPARE(m_fixture.text(), after);
}

void tst_TextFormatting::joinUndoneKeepsWhatWasInherited_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from"); // the text whose script is made its own
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("join"); // Backspaces from before this character
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("bold"); // a letter made bold, or -1

    QTest::newRow("later paragraph empty")
            << QStringLiteral("bt\r\rend\r") << 3 << 4 << 3 << 1 << -1;
    QTest::newRow("later paragraph's text")
            << QStringLiteral("bt\rx\rend\r") << 3 << 5 << 3 << 1 << -1;
    QTest::newRow("earlier paragraph") << QStringLiteral("bt\rx\r") << 0 << 3 << 3 << 1 << -1;
    QTest::newRow("letters before the join")
            << QStringLiteral("bt\r\rend\r") << 3 << 4 << 3 << 3 << -1;
    QTest::newRow("letter between the runs")
            << QStringLiteral("abXcd\r") << 3 << 5 << 3 << 1 << 2;
}

// Runs that differ only in which values they inherit: a Backspace joins their paragraphs or takes
// the letter between them, and its undo gives each character back what it inherited, both
// paragraph ends among them.
void tst_TextFormatting::joinUndoneKeepsWhatWasInherited()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, join);
    QFETCH(int, keys);
    QFETCH(int, bold);
    QVERIFY(m_fixture.start(text, 0));
    CTWordProcessor *wp = m_fixture.wp();
    if (bold >= 0) {
        m_fixture.select(bold, bold + 1);
        wp->setBold(true);
    }
    m_fixture.select(from, to);
    wp->setScript(0);
    QCOMPARE(m_fixture.text(), text);
    QList<quint16> before;
    for (int k = 0; k < text.size(); ++k)
        before.append(attributesAt(k).Inherited);
    QVERIFY(before.at(from) != before.at(from > 0 ? from - 1 : to));
    CTUndoStack *stack = m_fixture.undoStack();
    const int done = stack->doneCount();
    m_fixture.select(join, join);
    for (int i = 0; i < keys; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        wp->blockKeyPress(&key, m_fixture.block());
    }
    const QString after = m_fixture.text();
    QCOMPARE(after, QString(text).remove(join - keys, keys));
    QList<quint16> joined;
    for (int k = 0; k < after.size(); ++k)
        joined.append(attributesAt(k).Inherited);

    const int steps = stack->doneCount() - done;
    stack->undo(steps - 1);
    QCOMPARE(m_fixture.text(), text);
    for (int k = 0; k < text.size(); ++k)
        QVERIFY2(attributesAt(k).Inherited == before.at(k), qPrintable(QString::number(k)));
    stack->redo(steps - 1);
    QCOMPARE(m_fixture.text(), after);
    for (int k = 0; k < after.size(); ++k)
        QVERIFY2(attributesAt(k).Inherited == joined.at(k), qPrintable(QString::number(k)));
}

void tst_TextFormatting::typingRedoneKeepsWhatEachLetterInherited_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from"); // the text whose script is made its own; the typing's if empty
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("keys"); // typed before character to, '\b' a Backspace

    QTest::newRow("typed letter taken back") << QStringLiteral("\r") << 0 << 0
                                             << QStringLiteral("b\bc");
    QTest::newRow("letter taken out") << QStringLiteral("ab\r") << 1 << 2 << QStringLiteral("\bc");
}

// A Backspace that leaves the typing attributes with the same values but other ones inherited
// ends the typing step: letters typed before and after it come back from redo as they were typed.
void tst_TextFormatting::typingRedoneKeepsWhatEachLetterInherited()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, keys);
    QVERIFY(m_fixture.start(text, to));
    CTWordProcessor *wp = m_fixture.wp();
    m_fixture.select(from, to);
    wp->setScript(0);
    if (from < to) {
        // The caret goes to the line's end, after the text made its own, and takes its attributes.
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        wp->blockKeyPress(&end, m_fixture.block());
        QCOMPARE(wp->fontAttr()->Inherited, attributesAt(to - 1).Inherited);
    }
    QCOMPARE_NE(wp->fontAttr()->Inherited, attributesAt(int(text.size()) - 1).Inherited);
    CTUndoStack *stack = m_fixture.undoStack();
    const int done = stack->doneCount();
    for (const QChar c : keys) {
        const bool back = c == QLatin1Char('\b');
        QKeyEvent key(QEvent::KeyPress, back ? Qt::Key_Backspace : Qt::Key(c.toUpper().unicode()),
                      Qt::NoModifier, QString(c));
        wp->blockKeyPress(&key, m_fixture.block());
    }
    const QString after = m_fixture.text();
    QVERIFY(after != text);
    QList<quint16> typed;
    for (int k = 0; k < after.size(); ++k)
        typed.append(attributesAt(k).Inherited);

    const int steps = stack->doneCount() - done;
    stack->undo(steps - 1);
    QCOMPARE(m_fixture.text(), text);
    stack->redo(steps - 1);
    QCOMPARE(m_fixture.text(), after);
    for (int k = 0; k < after.size(); ++k)
        QVERIFY2(attributesAt(k).Inherited == typed.at(k), qPrintable(QString::number(k)));
}

void tst_TextFormatting::selectionTakesTheAttribute_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("backwards");

    QTest::newRow("bold") << int(Bold) << int(BaseAttr::BoldBit) << false;
    QTest::newRow("bold, selected backwards") << int(Bold) << int(BaseAttr::BoldBit) << true;
    QTest::newRow("italic") << int(Italic) << int(BaseAttr::ItalicBit) << false;
    QTest::newRow("underline") << int(Underline) << int(BaseAttr::UnderlineBit) << false;
    QTest::newRow("superscript") << int(Superscript) << int(BaseAttr::ScriptBit) << false;
    QTest::newRow("text colour") << int(TextColor) << int(BaseAttr::ColorBit) << false;
    QTest::newRow("background") << int(Background) << int(BaseAttr::BackgroundBit) << true;
    QTest::newRow("size") << int(Size) << int(BaseAttr::SizeBit) << false;
    QTest::newRow("family") << int(Family) << int(BaseAttr::FamilyBit) << false;
}

// "two" of "one two three" changes in one frame of two records, laid out once each way, and
// stays selected with the caret at its end.
void tst_TextFormatting::selectionTakesTheAttribute()
{
    QFETCH(int, setter);
    QFETCH(int, bit);
    QFETCH(bool, backwards);

    QVERIFY(m_fixture.start(QStringLiteral("one two three\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    const FontAttr before = attributesAt(5);
    if (backwards)
        m_fixture.select(7, 4);
    else
        m_fixture.select(4, 7);
    CTUndoStack *stack = m_fixture.undoStack();
    const int frames = stack->frameCount();
    QSignalSpy layouts(LayoutHost::current(), &LayoutHost::wrapped);

    apply(wp, setter);

    QCOMPARE(frameNames(stack).mid(frames), QStringList {QStringLiteral("Font Attributes")});
    QCOMPARE(lastFrameRecords(), 2);
    QCOMPARE(m_fixture.text(), QStringLiteral("one two three\r"));
    for (const int k : {4, 6})
        QCOMPARE(int(attributesAt(k).difference(&before)), bit);
    for (const int k : {3, 7})
        QCOMPARE(int(attributesAt(k).difference(&before)), 0);
    QVERIFY(wp->hasSelection());
    QCOMPARE(wp->anchor().textOffset(), 4);
    QCOMPARE(wp->caret().textOffset(), 7);

    layouts.clear();
    stack->slotUndo();
    QCOMPARE(layouts.count(), 1);
    QCOMPARE(m_fixture.text(), QStringLiteral("one two three\r"));
    QCOMPARE(int(attributesAt(5).difference(&before)), 0);

    layouts.clear();
    stack->slotRedo();
    QCOMPARE(layouts.count(), 1);
    QCOMPARE(int(attributesAt(5).difference(&before)), bit);
    QCOMPARE(int(attributesAt(7).difference(&before)), 0);
}

void tst_TextFormatting::swatchColours_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bit"); // 0: the swatch is not the word processor's

    QTest::newRow("text") << 0 << int(BaseAttr::ColorBit);
    QTest::newRow("border") << 1 << 0;
    QTest::newRow("background") << 2 << 0;
    QTest::newRow("text background") << 3 << int(BaseAttr::BackgroundBit);
}

void tst_TextFormatting::swatchColours()
{
    QFETCH(int, kind);
    QFETCH(int, bit);

    QVERIFY(m_fixture.start(QStringLiteral("one two\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    const FontAttr typing = *wp->fontAttr();
    const FontAttr before = attributesAt(0);
    m_fixture.select(0, 3);
    const int frames = m_fixture.undoStack()->frameCount();

    wp->slotDocColorChanged(kind, QColor(0, 128, 0));

    QCOMPARE(int(attributesAt(1).difference(&before)), bit);
    QCOMPARE(int(wp->fontAttr()->difference(&typing)), bit);
    QCOMPARE(m_fixture.undoStack()->frameCount(), frames + (bit ? 1 : 0));
}

void tst_TextFormatting::selectionMask_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("mask");

    QTest::newRow("left and centred paragraphs") << 1 << 4 << 0x40000;
    QTest::newRow("centred and left, backwards") << 4 << 1 << 0x40000;
    QTest::newRow("one paragraph, bold and plain") << 3 << 6 << int(BaseAttr::BoldBit);
    QTest::newRow("one run") << 3 << 5 << 0;
}

// Paragraphs "ab" (left), "cdef" (centred, "ef" bold), "gh" (left).
void tst_TextFormatting::selectionMask()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, mask);

    QVERIFY(m_fixture.start(QStringLiteral("ab\rcdef\rgh\r"), 4));
    CTWordProcessor *wp = m_fixture.wp();
    wp->setAlignment(ParagraphStyle::AlignCenter);
    m_fixture.select(5, 7);
    wp->setBold(true);
    QCOMPARE(paragraph(1)->style()->Align, qint32(ParagraphStyle::AlignCenter));

    m_fixture.select(from, from);
    QSignalSpy masks(wp, &CTWordProcessor::signalSelectMask);
    // Extending the selection key by key reports each mask.
    const Qt::Key key = to > from ? Qt::Key_Right : Qt::Key_Left;
    for (int i = 0; i < std::abs(to - from); ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
        wp->blockKeyPress(&press, m_fixture.block());
    }
    QCOMPARE(wp->caret().textOffset(), to);
    QVERIFY(!masks.isEmpty());
    QCOMPARE(masks.last().at(0).toLongLong(), mask);
    QCOMPARE(wp->selectionFontMask(), long(mask));
}

void tst_TextFormatting::alignment_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("aligned"); // after, per paragraph
    QTest::addColumn<int>("records");

    const int c = ParagraphStyle::AlignCenter;
    QTest::newRow("caret only") << 4 << 4 << QList<int> {0, c, 0} << 1;
    QTest::newRow("within one paragraph") << 3 << 5 << QList<int> {0, c, 0} << 1;
    QTest::newRow("over three paragraphs") << 1 << 7 << QList<int> {c, c, c} << 3;
    QTest::newRow("over two, backwards") << 5 << 2 << QList<int> {c, c, 0} << 2;
}

// Paragraphs "ab", "cd", "ef": one frame whichever the selection, laid out once each way.
void tst_TextFormatting::alignment()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, aligned);
    QFETCH(int, records);

    QVERIFY(m_fixture.start(QStringLiteral("ab\rcd\ref\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    m_fixture.select(from, to);
    CTUndoStack *stack = m_fixture.undoStack();
    const int frames = stack->frameCount();

    wp->setAlignment(ParagraphStyle::AlignCenter);

    QCOMPARE(frameNames(stack).mid(frames), QStringList {QStringLiteral("Paragraph Attributes")});
    QCOMPARE(lastFrameRecords(), records);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(paragraph(i)->style()->Align, aligned.at(i));
    // A selection stays selected.
    QCOMPARE(wp->hasSelection(), from != to);
    QCOMPARE(wp->anchor().textOffset(), from);
    QCOMPARE(wp->caret().textOffset(), to);

    QSignalSpy layouts(LayoutHost::current(), &LayoutHost::wrapped);
    stack->slotUndo();
    QCOMPARE(layouts.count(), 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(paragraph(i)->style()->Align, qint32(ParagraphStyle::AlignLeft));
    layouts.clear();
    stack->slotRedo();
    QCOMPARE(layouts.count(), 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(paragraph(i)->style()->Align, aligned.at(i));
}

void tst_TextFormatting::paragraphStyleByMask_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("lineSpace"); // of the first paragraph after the change

    // Inside one paragraph the whole style is taken, the masks notwithstanding.
    QTest::newRow("one paragraph") << 2 << 4;
    QTest::newRow("two paragraphs") << 4 << 1;
}

void tst_TextFormatting::paragraphStyleByMask()
{
    QFETCH(int, to);
    QFETCH(int, lineSpace);

    QVERIFY(m_fixture.start(QStringLiteral("ab\rcd\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    m_fixture.select(0, to);
    ParagraphStyle style;
    style.setAlign(ParagraphStyle::AlignRight, false);
    style.setLineSpace(4, false);
    const long masks[2] = {ParagraphStyle::AlignBit, 0};

    wp->setSelectionParagraphStyle(&style, masks);

    QCOMPARE(paragraph(0)->style()->Align, qint32(ParagraphStyle::AlignRight));
    QCOMPARE(paragraph(0)->style()->LineSpace, lineSpace);
    QCOMPARE(frameNames(m_fixture.undoStack()).last(), QStringLiteral("Paragraph Attributes"));
    QVERIFY(!wp->hasSelection());
}

// Select All starts before the drop cap: the drop cap goes into the text and comes back.
void tst_TextFormatting::boldOverADropCap()
{
    QVERIFY(m_fixture.start(QStringLiteral("drop cap\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    Paragraph *p = paragraph(0);
    ParagraphStyle style(*p->style());
    DropCapsStyle caps;
    caps.setPosition(DropCapsStyle::Inside, false);
    caps.setCharacterCount(1, false);
    style.setDropCapsStyle(caps, false);
    wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    QVERIFY(p->hasDropCap());
    QCOMPARE(p->dropCapText(), QByteArray("d"));
    wp->selectAll();
    QVERIFY(wp->anchor().beforeDropCap);
    CTUndoStack *stack = m_fixture.undoStack();
    const int frames = stack->frameCount();

    wp->setBold(true);

    QCOMPARE(frameNames(stack).mid(frames), QStringList {QStringLiteral("Font Attributes")});
    QVERIFY(p->hasDropCap());
    QCOMPARE(p->dropCapText(), QByteArray("d"));
    QCOMPARE(m_fixture.text(), QStringLiteral("rop cap\r"));
    QVERIFY(attributesAt(0).isBold());
    QVERIFY(p->dropCapFont().isBold());
    stack->slotUndo();
    QCOMPARE(m_fixture.text(), QStringLiteral("rop cap\r"));
    QVERIFY(!attributesAt(0).isBold());
    stack->slotRedo();
    QVERIFY(attributesAt(3).isBold());
    QCOMPARE(p->dropCapText(), QByteArray("d"));
}

void tst_TextFormatting::dropCapSwitchedOff_data()
{
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("dropped");
    QTest::newRow("caret in the paragraph") << false << QStringLiteral("he quick\rSecond\r");
    QTest::newRow("both paragraphs selected") << true << QStringLiteral("he quick\recond\r");
}

// None takes the drop cap away and gives its letter back to the text; undo and redo follow.
void tst_TextFormatting::dropCapSwitchedOff()
{
    QFETCH(bool, selection);
    QFETCH(QString, dropped);
    const QString text = QStringLiteral("The quick\rSecond\r");
    QVERIFY(m_fixture.start(text, 4));
    CTWordProcessor *wp = m_fixture.wp();
    if (selection)
        wp->selectAll();
    placeDropCaps(wp, DropCapsStyle::Inside, selection);
    QCOMPARE(m_fixture.text(), dropped);
    QCOMPARE(paragraph(0)->dropCapText(), QByteArray("T"));
    if (selection)
        wp->selectAll();

    placeDropCaps(wp, DropCapsStyle::None, selection);

    QCOMPARE(m_fixture.text(), text);
    for (const int k : {0, 1}) {
        QVERIFY(!paragraph(k)->hasDropCap());
        QVERIFY(paragraph(k)->dropCapText().isEmpty());
    }
    CTUndoStack *stack = m_fixture.undoStack();
    stack->slotUndo();
    QCOMPARE(m_fixture.text(), dropped);
    QCOMPARE(paragraph(0)->dropCapText(), QByteArray("T"));
    stack->slotRedo();
    QCOMPARE(m_fixture.text(), text);
}

void tst_TextFormatting::dropCapHeightWhereverTheCaret_data()
{
    QTest::addColumn<int>("from"); // where the style is applied again: from == to is the caret
    QTest::addColumn<int>("to");
    // "rop a cap\r" after its drop cap.
    QTest::newRow("caret at the text's end") << 9 << 9;
    QTest::newRow("caret in the text") << 3 << 3;
    QTest::newRow("text selected") << 0 << 9;
}

// Typed at 20 points, the paragraph's end keeps the 12 of a new text: the drop cap is sized
// from its capital all the same, whatever the caret stands on when the style is applied again.
void tst_TextFormatting::dropCapHeightWhereverTheCaret()
{
    QFETCH(int, from);
    QFETCH(int, to);
    SizedMetricsSource sized;
    const auto restore = useMetrics(&sized);
    QVERIFY(m_fixture.start(QString(), 0));
    CTWordProcessor *wp = m_fixture.wp();
    wp->setFontSize(20);
    for (const QChar c : QStringLiteral("Drop a cap")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        wp->blockKeyPress(&key, m_fixture.block());
    }
    placeDropCaps(wp, DropCapsStyle::Inside, false);
    FontAttr typed;
    typed.pointSize = 20;
    const int expected = 2 * (CTRunMetrics(&typed).height() - 1);
    QCOMPARE(paragraph(0)->dropCapRect().height(), expected);
    m_fixture.select(from, to);

    ParagraphStyle style(*paragraph(0)->style());
    style.margins()->Top = 20;
    if (from == to) {
        wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    } else {
        const long masks[2] = {ParagraphStyle::MarginsBit, 0};
        wp->setSelectionParagraphStyle(&style, masks);
    }

    QCOMPARE(paragraph(0)->dropCapRect().height(), expected);
}

void tst_TextFormatting::wholeParagraphTakesItsEnd_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("paragraph"); // whose end is looked at
    QTest::addColumn<bool>("taken");
    // "one\rtwo\r": the ends are characters 3 and 7.
    QTest::newRow("last paragraph's whole text") << 4 << 7 << 1 << true;
    QTest::newRow("selected backwards") << 7 << 4 << 1 << true;
    QTest::newRow("from the paragraph before") << 1 << 7 << 1 << true;
    QTest::newRow("first paragraph's whole text") << 0 << 3 << 0 << true;
    QTest::newRow("the text's end without its start") << 5 << 7 << 1 << false;
    QTest::newRow("the paragraph's start without its end") << 4 << 6 << 1 << false;
}

// A font given to a paragraph's whole text is its end's font too; undo and redo take it along.
void tst_TextFormatting::wholeParagraphTakesItsEnd()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, paragraph);
    QFETCH(bool, taken);
    QVERIFY(m_fixture.start(QStringLiteral("one\rtwo\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    const int end = paragraph == 0 ? 3 : 7;
    const int before = attributesAt(end).pointSize;
    m_fixture.select(from, to);

    wp->setFontSize(40);

    QCOMPARE(m_fixture.text(), QStringLiteral("one\rtwo\r"));
    QCOMPARE(attributesAt(end).pointSize, taken ? 40 : before);
    QCOMPARE(attributesAt(std::min(from, to)).pointSize, 40);
    QVERIFY(wp->hasSelection());
    CTUndoStack *stack = m_fixture.undoStack();
    stack->slotUndo();
    QCOMPARE(m_fixture.text(), QStringLiteral("one\rtwo\r"));
    QCOMPARE(attributesAt(end).pointSize, before);
    QCOMPARE(attributesAt(std::min(from, to)).pointSize, before);
    stack->slotRedo();
    QCOMPARE(attributesAt(end).pointSize, taken ? 40 : before);
    QCOMPARE(attributesAt(std::max(from, to) - 1).pointSize, 40);
}

void tst_TextFormatting::undoGivesBackInheritedValues_data()
{
    QTest::addColumn<QString>("text"); // before the drop cap takes its first letter
    QTest::addColumn<int>("setter");
    // Each value set to what the text already shows: only the value's own bit changes.
    QTest::newRow("script, one paragraph") << QStringLiteral("drop cap\r") << -1;
    QTest::newRow("script, two paragraphs") << QStringLiteral("bone\rtwo\r") << -1;
    QTest::newRow("bold, two paragraphs") << QStringLiteral("bone\rtwo\r") << int(Bold);
}

// A value set to what the text shows makes it the text's own; undo makes it inherited again,
// the paragraph ends and the text after a drop cap among it.
void tst_TextFormatting::undoGivesBackInheritedValues()
{
    QFETCH(QString, text);
    QFETCH(int, setter);
    QVERIFY(m_fixture.start(text, 0));
    CTWordProcessor *wp = m_fixture.wp();
    placeDropCaps(wp, DropCapsStyle::Inside, false);
    const QString shown = m_fixture.text();
    QCOMPARE(shown, text.mid(1));
    QList<quint16> before;
    for (int k = 0; k < shown.size(); ++k)
        before.append(attributesAt(k).Inherited);
    QVERIFY(before.first() & BaseAttr::ScriptBit);
    // The whole text after the drop cap, its last paragraph end taken along.
    m_fixture.select(0, int(shown.size()) - 1);

    if (setter == Bold)
        wp->setBold(false);
    else
        wp->setScript(0);

    QCOMPARE(m_fixture.text(), shown);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(m_fixture.text(), shown);
    for (int k = 0; k < shown.size(); ++k) {
        QCOMPARE(attributesAt(k).Inherited, before.at(k));
    }
}

void tst_TextFormatting::removalUndoneKeepsEachRunsInheritedValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dropCap");
    QTest::addColumn<int>("from"); // the selection cut; -1: the key from the text's start
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("key"); // without a selection: pressed with the caret before to
    const QString text = QStringLiteral("bbbb\r");
    QTest::newRow("F1 to the line end") << text << false << -1 << 0 << int(Qt::Key_F1);
    QTest::newRow("F1 after a drop cap") << text << true << -1 << 0 << int(Qt::Key_F1);
    QTest::newRow("cut up to the end") << text << false << 2 << 4 << 0;
    QTest::newRow("Backspace over a lone letter") << QStringLiteral("b\r") << false << -1 << 1
                                                  << int(Qt::Key_Backspace);
    QTest::newRow("Delete of a lone letter") << QStringLiteral("b\r") << false << -1 << 0
                                             << int(Qt::Key_Delete);
}

// Text and its paragraph end whose values are equal, but not equally inherited, stay in runs
// of their own: the text taken out and put back by undo keeps its own inherited values, and
// so does the end.
void tst_TextFormatting::removalUndoneKeepsEachRunsInheritedValues()
{
    QFETCH(QString, text);
    QFETCH(bool, dropCap);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, key);
    QVERIFY(m_fixture.start(text, 0));
    CTWordProcessor *wp = m_fixture.wp();
    if (dropCap)
        placeDropCaps(wp, DropCapsStyle::Inside, false);
    const QString shown = m_fixture.text();
    // The end's italic made its own at the value it had.
    FontAttr end = attributesAt(int(shown.size()) - 1);
    end.Inherited &= quint16(~BaseAttr::ItalicBit);
    wp->editor()->setParagraphEndAttributes(paragraph(0), end);
    QList<quint16> before;
    for (int k = 0; k < shown.size(); ++k)
        before.append(attributesAt(k).Inherited);
    QCOMPARE_NE(before.first(), before.last());
    if (from < 0) {
        m_fixture.select(to, to);
        wp->setSelectionFlag(false);
        const QString typed = key == Qt::Key_Backspace ? QStringLiteral("\b")
                : key == Qt::Key_Delete               ? QString(QChar(0x7f))
                                                      : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        wp->blockKeyPress(&press, m_fixture.block());
    } else {
        m_fixture.select(from, to);
        QString kind;
        QVERIFY(!wp->cut(kind).isEmpty());
    }
    QVERIFY(m_fixture.text() != shown);

    m_fixture.undoStack()->slotUndo();

    QCOMPARE(m_fixture.text(), shown);
    for (int k = 0; k < shown.size(); ++k)
        QCOMPARE(attributesAt(k).Inherited, before.at(k));
}

void tst_TextFormatting::colourBesideADropCap_data()
{
    QTest::addColumn<QString>("text"); // before the drop cap takes its first letter
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Offsets of the text after the drop cap.
    QTest::newRow("inside the paragraph") << QStringLiteral("Hello th123ere\r") << 7 << 10;
    QTest::newRow("backwards") << QStringLiteral("Hello th123ere\r") << 10 << 7;
    QTest::newRow("next to the drop cap") << QStringLiteral("XHabcello\r") << 1 << 4;
    QTest::newRow("into the next paragraph")
            << QStringLiteral("Hello there\rnext one\r") << 4 << 14;
}

// Colouring changes colours only: the letters stay where they stood.
void tst_TextFormatting::colourBesideADropCap()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QVERIFY(m_fixture.start(text, 0));
    CTWordProcessor *wp = m_fixture.wp();
    placeDropCaps(wp, DropCapsStyle::Inside, false);
    const QString shown = m_fixture.text();
    QCOMPARE(shown, text.mid(1));
    m_fixture.select(from, to);

    apply(wp, TextColor);

    QCOMPARE(m_fixture.text(), shown);
    QCOMPARE(paragraph(0)->dropCapText(), text.left(1).toLatin1());
    for (int k = 0; k < shown.size() - 1; ++k) {
        const bool coloured = k >= std::min(from, to) && k < std::max(from, to);
        QCOMPARE(attributesAt(k).color == QColor(200, 0, 0), coloured);
    }
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(m_fixture.text(), shown);
    QVERIFY(attributesAt(std::min(from, to)).color != QColor(200, 0, 0));
}

void tst_TextFormatting::tooTallDropCapUndone_data() { caretOrSelectionRows(); }

// A drop cap taller than the block moves its paragraph on to the next page's block and leaves
// the block without a line; undo brings the paragraph back on the page, and typing lands in it.
void tst_TextFormatting::tooTallDropCapUndone()
{
    QFETCH(bool, selection);
    m_fixture.close();
    m_fixture.open(2);
    QVERIFY(m_fixture.start(QStringLiteral("Hello world from the drop cap test.\r"), 3));
    CTWordProcessor *wp = m_fixture.wp();
    if (selection)
        wp->selectAll();
    placeDropCaps(wp, DropCapsStyle::Inside, selection, 99);
    QVERIFY(m_fixture.block()->lines().isEmpty());

    m_fixture.undoStack()->slotUndo();

    CTTextBlock *block = m_fixture.block();
    QCOMPARE(block->wrapState(), -1);
    QVERIFY(!block->lines().isEmpty());
    QVERIFY(!paragraph(0)->hasDropCap());
    QCOMPARE(m_fixture.text(), QStringLiteral("Hello world from the drop cap test.\r"));
    m_fixture.select(5, 5);
    for (const QChar c : QStringLiteral("QQ")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::ShiftModifier, QString(c));
        wp->blockKeyPress(&key, block);
    }
    QCOMPARE(m_fixture.text(), QStringLiteral("HelloQQ world from the drop cap test.\r"));
}

// While a drop cap too tall for the block moves the paragraph off it, what is typed is kept in
// the text: nothing is dropped without a word.
void tst_TextFormatting::typingWhileADropCapHidesTheText()
{
    m_fixture.close();
    m_fixture.open(2);
    QVERIFY(m_fixture.start(QStringLiteral("Hello world from the drop cap test.\r"), 3));
    CTWordProcessor *wp = m_fixture.wp();
    placeDropCaps(wp, DropCapsStyle::Inside, false, 99);
    CTTextBlock *block = m_fixture.block();
    QVERIFY(block->lines().isEmpty());
    const int frames = m_fixture.undoStack()->frameCount();
    const QString before = m_fixture.text();
    for (const QChar c : QStringLiteral("WW")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_W, Qt::ShiftModifier, QString(c));
        wp->blockKeyPress(&key, block);
    }
    QVERIFY(m_fixture.text().contains(QStringLiteral("WW")));
    QCOMPARE(m_fixture.undoStack()->frameCount(), frames + 1);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(m_fixture.text(), before);
}

// A paragraph of one letter, which is its drop cap: letters typed after it and undone leave the
// drop cap as it was.
void tst_TextFormatting::typingOverADropCapUndone()
{
    QVERIFY(m_fixture.start(QStringLiteral("a\r"), 1));
    CTWordProcessor *wp = m_fixture.wp();
    placeDropCaps(wp, DropCapsStyle::Outside, false, 5);
    placeDropCaps(wp, DropCapsStyle::Inside, false, 2);
    m_fixture.undoStack()->slotUndo();
    m_fixture.undoStack()->slotUndo();
    m_fixture.undoStack()->slotRedo();
    const auto state = [this] {
        return QStringList {QString::fromLatin1(paragraph(0)->dropCapText()),
                            QString::fromLatin1(paragraph(0)->text()),
                            QString::number(paragraph(0)->hasDropCap())};
    };
    const QStringList before = state();
    for (const char c : {'a', 'b'}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        wp->blockKeyPress(&key, m_fixture.block());
    }
    QVERIFY(state() != before);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(state(), before);
}

// A paragraph asking for a drop cap that its one letter does not make: a letter typed at its
// start and undone leaves it as it was, with no drop cap made by the undo.
void tst_TextFormatting::typingBeforeALetterUndone()
{
    QVERIFY(m_fixture.start(QStringLiteral("\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    placeDropCaps(wp, DropCapsStyle::Inside, false, 2);
    const auto type = [&](char c) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        wp->blockKeyPress(&key, m_fixture.block());
    };
    const auto state = [this] {
        return QStringList {QString::fromLatin1(paragraph(0)->dropCapText()),
                            QString::fromLatin1(paragraph(0)->text()),
                            QString::number(paragraph(0)->hasDropCap())};
    };
    type('b');
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    wp->blockKeyPress(&home, m_fixture.block());
    const QStringList before = state();
    type('b');
    QVERIFY(state() != before);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(state(), before);
}

void tst_TextFormatting::typingBeforeADropCapRedone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("letters");
    QTest::newRow("first paragraph") << "nbf\r" << int(DropCapsStyle::Outside) << 2;
    QTest::newRow("second paragraph, dropped") << "\rnbf\r" << int(DropCapsStyle::Outside) << 2;
    QTest::newRow("second paragraph, inside") << "\rnbf\r" << int(DropCapsStyle::Inside) << 1;
}

// A letter typed before a paragraph's drop cap and redone after the drop cap's own undo and
// redo goes before it again: in any paragraph but the first it went in after it.
void tst_TextFormatting::typingBeforeADropCapRedone()
{
    QFETCH(QString, text);
    QFETCH(int, placement);
    QFETCH(int, letters);
    QVERIFY(m_fixture.start(text, int(text.size()) - 1));
    CTWordProcessor *wp = m_fixture.wp();
    ParagraphStyle style(*wp->caret().paragraph->style());
    style.dropCaps()->setPosition(placement, false);
    style.dropCaps()->setCharacterCount(letters, false);
    style.dropCaps()->setLineCount(2, false);
    wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    const int last = text.count(QLatin1Char('\r')) - 1;
    const auto state = [this, last] {
        return QStringList {QString::fromLatin1(paragraph(last)->dropCapText()),
                            QString::fromLatin1(paragraph(last)->text())};
    };
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    wp->blockKeyPress(&home, m_fixture.block());
    const QStringList before = state();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    wp->blockKeyPress(&key, m_fixture.block());
    const QStringList typed = state();
    QCOMPARE(typed.join(QString()), QStringLiteral("bnbf\r"));
    m_fixture.undoStack()->undo(1); // the typing and the drop cap
    m_fixture.undoStack()->redo(1);
    QCOMPARE(state(), typed);
    m_fixture.undoStack()->undo(0);
    QCOMPARE(state(), before);
}

void tst_TextFormatting::pasteBeforeADropCapUndone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("one line, first paragraph") << "nbf\r" << "ab";
    QTest::newRow("one line, second paragraph") << "\rnbf\r" << "ab";
    QTest::newRow("two lines, second paragraph") << "\rnbf\r" << "ab\ncd";
}

// Text pasted before a paragraph's drop cap gives its first letters to the drop cap; undoing
// the paste takes them out too, and the paragraph reads as before.
void tst_TextFormatting::pasteBeforeADropCapUndone()
{
    QFETCH(QString, text);
    QFETCH(QString, pasted);
    QVERIFY(m_fixture.start(text, int(text.size()) - 1));
    CTWordProcessor *wp = m_fixture.wp();
    ParagraphStyle style(*wp->caret().paragraph->style());
    style.dropCaps()->setPosition(DropCapsStyle::Outside, false);
    style.dropCaps()->setCharacterCount(1, false);
    style.dropCaps()->setLineCount(2, false);
    wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    wp->blockKeyPress(&home, m_fixture.block());
    QVERIFY(wp->caret().beforeDropCap);
    // The text as read, each drop cap's letters in brackets before its paragraph's runs.
    const QString before = dropCapsRead();
    wp->pastePlainText(pasted);
    undoAndRedoRead(before);
}

void tst_TextFormatting::pasteAfterADropCapRedone_data()
{
    QTest::addColumn<int>("placement");
    QTest::newRow("inside") << int(DropCapsStyle::Inside);
    QTest::newRow("outside") << int(DropCapsStyle::Outside);
}

// A paragraph whose only letter is its drop cap: text pasted after the drop cap, with the
// typing and the drop cap before it, undone and redone, reads as it did, the letter once.
void tst_TextFormatting::pasteAfterADropCapRedone()
{
    QFETCH(int, placement);
    QVERIFY(m_fixture.start(QStringLiteral("\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    wp->blockKeyPress(&key, m_fixture.block());
    ParagraphStyle style(*wp->caret().paragraph->style());
    style.dropCaps()->setPosition(placement, false);
    style.dropCaps()->setCharacterCount(4, false);
    style.dropCaps()->setLineCount(15, false);
    wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    QVERIFY(!wp->caret().beforeDropCap);
    wp->pastePlainText(QStringLiteral("d"));
    const auto state = [this] {
        const Paragraph *p = paragraph(0);
        return QStringList {QString::fromLatin1(p->dropCapText()),
                            QString::fromLatin1(p->text()), QString::number(p->hasDropCap())};
    };
    const QStringList pasted = state();
    QCOMPARE(pasted, QStringList({"b", "d\r", "1"}));
    CTUndoStack *stack = m_fixture.undoStack();
    stack->slotUndo();
    QCOMPARE(state(), QStringList({"b", "\r", "1"}));
    stack->slotRedo();
    QCOMPARE(state(), pasted);
    stack->undo(2); // the paste, the drop cap and the typing
    stack->redo(2);
    QCOMPARE(state(), pasted);
}

void tst_TextFormatting::loneLetterKeepsNoDropCap_data()
{
    QTest::addColumn<QString>("pasted"); // else Return is pressed
    QTest::newRow("Return") << QString();
    QTest::newRow("one word pasted") << "anana";
    QTest::newRow("two paragraphs pasted") << "anana split\ntwo";
}

// A paragraph asking for a drop cap whose one letter, typed into it, made none: text put in
// after the letter gives it its drop cap, and undoing it leaves the letter as it was, with no
// drop cap; redo gives it back.
void tst_TextFormatting::loneLetterKeepsNoDropCap()
{
    QFETCH(QString, pasted);
    QVERIFY(m_fixture.start(QStringLiteral("\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    typeLoneLetter(wp, m_fixture.block(), Qt::Key_I, 15);
    const QString before = dropCapsRead();
    QCOMPARE(before, QStringLiteral("[]i\r"));
    if (pasted.isEmpty()) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        wp->blockKeyPress(&enter, m_fixture.block());
    } else {
        wp->pastePlainText(pasted);
    }
    undoAndRedoRead(before);
}

void tst_TextFormatting::removalUndoneKeepsDropCaps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("letterAt"); // where a lone letter is typed; -1: the drop cap is placed
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("toLineStart"); // F2 from the caret at to, else BackSpace
    QTest::addColumn<QString>("before");

    QTest::newRow("lone letter selected") << "\r" << 0 << 0 << 1 << false << "[]b\r";
    QTest::newRow("lone letter to the line start") << "\r" << 0 << 1 << 1 << true << "[]b\r";
    QTest::newRow("paragraph end before a lone letter")
            << "hello\r\r" << 6 << 3 << 6 << false << "[]hello\r[]b\r";
    QTest::newRow("letters after a drop cap") << "hello\r" << -1 << 0 << 2 << false << "[h]ello\r";
}

// Text taken out and given back by undo leaves each paragraph's drop cap as it was: putting
// text in makes one where a paragraph asks for one, though a lone typed letter had none.
void tst_TextFormatting::removalUndoneKeepsDropCaps()
{
    QFETCH(QString, text);
    QFETCH(int, letterAt);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, toLineStart);
    QFETCH(QString, before);
    QVERIFY(m_fixture.start(text, qMax(letterAt, 0)));
    CTWordProcessor *wp = m_fixture.wp();
    if (letterAt >= 0)
        typeLoneLetter(wp, m_fixture.block(), Qt::Key_B, 15);
    else
        placeDropCaps(wp, DropCapsStyle::Inside, false);
    QCOMPARE(dropCapsRead(), before);
    m_fixture.select(from, to);
    QKeyEvent key(QEvent::KeyPress, toLineStart ? Qt::Key_F2 : Qt::Key_Backspace, Qt::NoModifier,
                  toLineStart ? QString() : QStringLiteral("\b"));
    wp->blockKeyPress(&key, m_fixture.block());
    undoAndRedoRead(before);
}

void tst_TextFormatting::paragraphStyleUndoneAfterASave_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("dropCap"); // else centred

    QTest::newRow("centred at the caret") << 1 << 1 << false;
    QTest::newRow("centred over two paragraphs") << 1 << 4 << false;
    QTest::newRow("drop cap at the caret") << 1 << 1 << true;
    QTest::newRow("drop cap over two paragraphs") << 1 << 4 << true;
}

// A paragraph's style undone or redone after a save changes what would be saved: the document
// is modified again, and the views are told.
void tst_TextFormatting::paragraphStyleUndoneAfterASave()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, dropCap);
    QVERIFY(m_fixture.start(QStringLiteral("ab\rcd\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    m_fixture.select(from, to);
    if (dropCap)
        placeDropCaps(wp, DropCapsStyle::Inside, from != to);
    else
        wp->setAlignment(ParagraphStyle::AlignCenter);
    CTDocument *document = m_fixture.document();
    CTUndoStack *stack = m_fixture.undoStack();
    QSignalSpy notices(document, &CTDocument::signalDocumentChanged);

    for (const bool undo : {true, false}) {
        document->setModified(false);
        notices.clear();
        if (undo)
            stack->slotUndo();
        else
            stack->slotRedo();
        QVERIFY2(document->isModified(), undo ? "undone" : "redone");
        QCOMPARE(notices.count(), 1);
    }
    QCOMPARE(paragraph(0)->hasDropCap(), dropCap);
}

void tst_TextFormatting::styleMakingADropCapUndone_data() { caretOrSelectionRows(); }

// A paragraph asking for a drop cap whose one typed letter made none: a style change makes the
// letter its drop cap; undo gives the letter back to the text and redo takes it again.
void tst_TextFormatting::styleMakingADropCapUndone()
{
    QFETCH(bool, selection);
    QVERIFY(m_fixture.start(QStringLiteral("\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    typeLoneLetter(wp, m_fixture.block(), Qt::Key_B, 2);
    const auto state = [this] {
        const Paragraph *p = paragraph(0);
        return QStringList {QString::fromLatin1(p->dropCapText()),
                            QString::fromLatin1(p->text()), QString::number(p->hasDropCap()),
                            QString::number(p->style()->Align)};
    };
    const QStringList before = state();
    QCOMPARE(before.mid(0, 3), QStringList({"", "b\r", "0"}));
    if (selection)
        wp->selectAll();
    wp->setAlignment(ParagraphStyle::AlignCenter);
    const QStringList after = state();
    QCOMPARE(after.mid(0, 3), QStringList({"b", "\r", "1"}));
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(state(), before);
    m_fixture.undoStack()->slotRedo();
    QCOMPARE(state(), after);
}

void tst_TextFormatting::dropCapUndoneWhereverTheCaret_data()
{
    QTest::addColumn<int>("caret");
    QTest::newRow("caret at the paragraph's start") << 0;
    QTest::newRow("caret in the paragraph") << 4;
    QTest::newRow("caret at the paragraph's end") << 9;
}

// Undo takes the drop cap back from the paragraph the caret stood in, even where the letter
// it took moved the caret's offset into the next paragraph.
void tst_TextFormatting::dropCapUndoneWhereverTheCaret()
{
    QFETCH(int, caret);
    const QString text = QStringLiteral("The quick\rSecond\r");
    QVERIFY(m_fixture.start(text, caret));
    CTWordProcessor *wp = m_fixture.wp();
    placeDropCaps(wp, DropCapsStyle::Inside, false);
    QCOMPARE(m_fixture.text(), QStringLiteral("he quick\rSecond\r"));
    QVERIFY(paragraph(0)->hasDropCap());

    m_fixture.undoStack()->slotUndo();

    QCOMPARE(m_fixture.text(), text);
    for (const int k : {0, 1}) {
        QVERIFY(!paragraph(k)->hasDropCap());
        QCOMPARE(paragraph(k)->style()->dropCaps()->Position, qint32(DropCapsStyle::None));
    }
    m_fixture.undoStack()->slotRedo();
    QCOMPARE(m_fixture.text(), QStringLiteral("he quick\rSecond\r"));
    QCOMPARE(paragraph(0)->dropCapText(), QByteArray("T"));
    QVERIFY(!paragraph(1)->hasDropCap());
}

void tst_TextFormatting::dropCapsOverASelectionFromALetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("capped");

    QTest::newRow("two paragraphs") << "t\rtwo\r" << 0 << 4 << "\rwo\r";
    QTest::newRow("three paragraphs") << "a\rbc\rde\r" << 0 << 6 << "\rc\re\r";
    QTest::newRow("selected backwards") << "t\rtwo\r" << 4 << 0 << "\rwo\r";
}

// The first paragraph's only letter becomes its drop cap while the selection's other end is in
// it: the paragraphs after it still get theirs, and undo gives every letter back.
void tst_TextFormatting::dropCapsOverASelectionFromALetter()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, capped);
    QVERIFY(m_fixture.start(text, 0));
    m_fixture.select(anchor, caret);
    placeDropCaps(m_fixture.wp(), DropCapsStyle::Inside, true);
    QCOMPARE(m_fixture.text(), capped);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(m_fixture.text(), text);
    m_fixture.undoStack()->slotRedo();
    QCOMPARE(m_fixture.text(), capped);
}

void tst_TextFormatting::styleUndoneBringsTheFollowingTextBack_data()
{
    QTest::addColumn<bool>("dropCap");
    QTest::newRow("top margin") << false;
    QTest::newRow("drop cap") << true;
}

// A style that makes the first paragraph taller pushes more of the text after it into the next
// block; undone, that text comes back, and the next block shows again what it showed before
// instead of lines that now stand in the first block.
void tst_TextFormatting::styleUndoneBringsTheFollowingTextBack()
{
    QFETCH(bool, dropCap);
    m_fixture.close();
    m_fixture.open(2);
    QVERIFY(m_fixture.start(QStringLiteral("Hello world\r") + QStringLiteral("line\r").repeated(60),
                            0));
    CTTextBlock *first = m_fixture.block();
    CTTextBlock *second = first->nextLinked(false);
    QVERIFY(second);
    first->rewrap(0, 0);
    const qsizetype firstLines = first->lines().size();
    const qsizetype secondLines = second->lines().size();
    QCOMPARE(second->wrapState(), -1);
    QVERIFY(secondLines > 0);

    CTWordProcessor *wp = m_fixture.wp();
    if (dropCap) {
        placeDropCaps(wp, DropCapsStyle::Inside, false, 20);
    } else {
        ParagraphStyle style(*wp->caret().paragraph->style());
        Margins margins;
        margins.Top = Margins::maxMargin;
        style.setMargins(margins, false);
        wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    }
    QVERIFY(second->lines().size() > secondLines);

    m_fixture.undoStack()->slotUndo();

    QCOMPARE(first->lines().size(), firstLines);
    QCOMPARE(second->lines().size(), secondLines);
    QCOMPARE(second->wrapState(), -1);
}

// The paragraph that opens the second block, a bold letter typed at its start, gets a drop cap,
// undone, then redone. Undone, the letter comes back in a run of its own, which the chain laid
// out again starts the second block from; redone, the letter goes into the drop cap with its
// run, and the second block still reads as the chain laid out anew.
void tst_TextFormatting::dropCapRedoneOnAParagraphOpeningTheNextBlock()
{
    m_fixture.close();
    m_fixture.open(2);
    QVERIFY(m_fixture.start(QStringLiteral("ab cd\r").repeated(60), 0));
    CTTextBlock *first = m_fixture.block();
    CTTextBlock *second = first->nextLinked(false);
    QVERIFY(second);
    first->rewrap(0, 0);
    const Paragraph *opening = second->flowState().paragraph;
    QVERIFY(opening);
    QCOMPARE(second->flowState().word, opening->words().first());
    const int k = 6 * int(first->textContainer()->paragraphs().indexOf(opening));
    QVERIFY(m_fixture.start(QString(), k));
    m_fixture.wp()->setBold(true);
    press(Qt::Key_X, QStringLiteral("x"));

    placeDropCaps(m_fixture.wp(), DropCapsStyle::Inside, false, 2);
    QVERIFY(opening->hasDropCap());
    const auto laidOutAnew = [&] {
        const QList<CTTextLine> lines = second->lines();
        first->rewrap(0, 0);
        return lines == second->lines();
    };
    QVERIFY(laidOutAnew());
    m_fixture.undoStack()->slotUndo();
    QVERIFY(!opening->hasDropCap());
    QVERIFY(laidOutAnew());
    m_fixture.undoStack()->slotRedo();
    QVERIFY(opening->hasDropCap());
    QVERIFY(laidOutAnew());
}

// A paragraph that opens the second block and runs on into the third asks for a drop cap, which
// a letter typed in the third block makes of the letters Backspace put back. Redone, it frees again
// the word the second block kept as its start, and the layout for the caret's block began there.
void tst_TextFormatting::dropCapRedoneInTheBlockAfterTheOneItsParagraphOpens()
{
    m_fixture.close();
    m_fixture.open(3);
    QVERIFY(m_fixture.start(QStringLiteral("ab cd\r").repeated(60), 0));
    CTTextBlock *first = m_fixture.block();
    first->rewrap(0, 0);
    const int before = int(first->textContainer()->paragraphs().indexOf(
            first->nextLinked(false)->flowState().paragraph));
    QVERIFY(before > 0);
    QVERIFY(m_fixture.start(QStringLiteral("ab cd\r").repeated(before) + QStringLiteral("ab ")
                                    + QStringLiteral("cd ").repeated(1500),
                            0));
    first = m_fixture.block();
    first->rewrap(0, 0);
    CTTextBlock *second = first->nextLinked(false);
    QVERIFY(second);
    Paragraph *opening = second->flowState().paragraph;
    QCOMPARE(first->textContainer()->paragraphs().indexOf(opening), before);
    QCOMPARE(second->flowState().word, opening->words().first());
    const int k = 6 * before;
    QVERIFY(m_fixture.start(QString(), k));
    placeDropCaps(m_fixture.wp(), DropCapsStyle::Inside, false, 2);
    QVERIFY(opening->hasDropCap());
    QVERIFY(m_fixture.start(QString(), k + 1));
    press(Qt::Key_Backspace);
    QVERIFY(m_fixture.start(QString(), k + 3 + 3 * 1500));
    CTTextBlock *third = second->nextLinked(false);
    QVERIFY(third);
    QCOMPARE(third->flowState().paragraph, opening);
    QCOMPARE(m_fixture.wp()->caret().block, third);
    press(Qt::Key_Y, QStringLiteral("y"));
    QVERIFY(opening->hasDropCap());
    m_fixture.undoStack()->slotUndo();
    m_fixture.undoStack()->slotUndo();
    m_fixture.undoStack()->slotRedo();
    // Laid out from the start, the second block begins with the word the letters went back to.
    first->rewrap(0, 0);
    QCOMPARE(second->flowState().word, opening->words().first());
    m_fixture.undoStack()->slotRedo();
    QVERIFY(opening->hasDropCap());
    QCOMPARE(second->flowState().word, opening->words().first());
}

void tst_TextFormatting::dropCapsOverASelectionUndoneInALaterBlock_data()
{
    QTest::addColumn<bool>("anchorFirst");
    QTest::newRow("selected forwards") << true;
    QTest::newRow("selected backwards") << false;
}

// Drop caps over a selection from the first paragraph to the one opening the third block,
// undone and redone. Undone, every paragraph loses its drop cap, and the third block shows its
// lines without it as the chain laid out anew does, not those it had with it.
void tst_TextFormatting::dropCapsOverASelectionUndoneInALaterBlock()
{
    QFETCH(bool, anchorFirst);
    m_fixture.close();
    m_fixture.open(3);
    QVERIFY(m_fixture.start(QStringLiteral("ab cd\r").repeated(150), 0));
    CTTextBlock *first = m_fixture.block();
    first->rewrap(0, 0);
    CTTextBlock *third = first->nextLinked(false) ? first->nextLinked(false)->nextLinked(false)
                                                  : nullptr;
    QVERIFY(third);
    QCOMPARE(third->wrapState(), -1);
    const Paragraph *opening = third->flowState().paragraph;
    QVERIFY(opening);
    QCOMPARE(third->flowState().word, opening->words().first());
    const int end = 6 * int(first->textContainer()->paragraphs().indexOf(opening)) + 1;
    if (anchorFirst)
        m_fixture.select(0, end);
    else
        m_fixture.select(end, 0);
    const auto laidOutAnew = [&] {
        const QList<CTTextLine> lines = third->lines();
        const int state = third->wrapState();
        first->setWrapState(0, 0);
        first->rewrap(0, 0);
        return state == -1 && lines == third->lines();
    };

    placeDropCaps(m_fixture.wp(), DropCapsStyle::Inside, true, 1);
    QVERIFY(opening->hasDropCap());
    QVERIFY(laidOutAnew());
    m_fixture.undoStack()->slotUndo();
    QVERIFY(!opening->hasDropCap());
    QVERIFY(laidOutAnew());
    m_fixture.undoStack()->slotRedo();
    QVERIFY(opening->hasDropCap());
    QVERIFY(laidOutAnew());
}

void tst_TextFormatting::joinAfterADropCapLetterRedone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("joined");
    QTest::newRow("the join alone") << "" << "[t]wot\r";
    QTest::newRow("letters typed after the join") << "ab" << "[t]abwot\r";
}

// Backspace at the start of the paragraph after one whose only letter is its drop cap joins the
// two; undone, the first paragraph gets its drop cap back, and redone, the same paragraph end goes
// again. Splitting the paragraph again had left the letter in the text, and the redo, counting
// from there, took the letter out and kept the paragraph end.
void tst_TextFormatting::joinAfterADropCapLetterRedone()
{
    QFETCH(QString, typed);
    QFETCH(QString, joined);
    QVERIFY(startAfterALoneDropCap(QStringLiteral("t\rwot\r")));
    const QString before = dropCapsRead();
    QCOMPARE(before, QStringLiteral("[t]\r[]wot\r"));
    const int done = m_fixture.undoStack()->doneCount();
    pressKeys('<' + typed);
    QCOMPARE(dropCapsRead(), joined);
    const int steps = m_fixture.undoStack()->doneCount() - done; // the style taken, the key
    m_fixture.undoStack()->undo(steps - 1);
    QCOMPARE(dropCapsRead(), before);
    m_fixture.undoStack()->redo(steps - 1);
    QCOMPARE(dropCapsRead(), joined);
    m_fixture.undoStack()->undo(0);
    m_fixture.undoStack()->redo(0);
    QCOMPARE(dropCapsRead(), joined);
}

void tst_TextFormatting::breakAfterADropCapInTheTypingUndone_data()
{
    QTest::addColumn<QString>("keys"); // as pressKeys reads them
    QTest::addColumn<QString>("typed");
    QTest::newRow("line break, letter taken") << "<<^<<" << "[w]ot\r";
    QTest::newRow("line break, letter taken, letter typed") << "<<^<<b" << "[b]wot\r";
    QTest::newRow("tab, letter taken") << "<<><<" << "[w]ot\r";
    QTest::newRow("line break, letter typed") << "<<^b"
                                              << "[t]\nbwot\r";
    QTest::newRow("tab, letter typed") << "<<>b"
                                       << "[t]\tbwot\r";
}

// Backspace joins a paragraph to the one before, whose only letter is its drop cap, and takes
// that letter: the caret stands before the next letter, now the drop cap. A line break or tab
// goes in after the drop cap; the keys after it come back from undo and redo where they were
// pressed, the letters in their order around the paragraph end, and a redo types the break after
// the drop cap again.
void tst_TextFormatting::breakAfterADropCapInTheTypingUndone()
{
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QVERIFY(startAfterALoneDropCap(QStringLiteral("t\rtwot\r")));
    const QString before = dropCapsRead();
    QCOMPARE(before, QStringLiteral("[t]\r[]twot\r"));
    CTUndoStack *stack = m_fixture.undoStack();
    const int done = stack->doneCount();
    pressKeys(keys);
    QCOMPARE(dropCapsRead(), typed);
    const int steps = stack->doneCount() - done;
    stack->undo(steps - 1);
    QCOMPARE(dropCapsRead(), before);
    stack->redo(steps - 1);
    QCOMPARE(dropCapsRead(), typed);
}

void tst_TextFormatting::changeAfterADropCapUndoneKeepsItsSize_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("letter typed") << int(LetterTyped);
    QTest::newRow("letter taken out") << int(LetterTakenOut);
    QTest::newRow("paragraph aligned") << int(ParagraphAligned);
    QTest::newRow("next paragraph joined") << int(NextParagraphJoined);
}

// A drop cap whose letter's font is not the one it was sized from, as a reopened file has it (a
// file keeps no font for the capital). Undoing a change that leaves the drop cap alone with its
// paragraph end gives the drop cap back to the text, and makes it again; a paragraph style
// undone sizes it again; a Backspace that joined the next paragraph to it, undone, splits the two
// again and makes it again: each way, of the size it had.
void tst_TextFormatting::changeAfterADropCapUndoneKeepsItsSize()
{
    QFETCH(int, change);
    SizedMetricsSource sized;
    const auto restore = useMetrics(&sized);
    QVERIFY(m_fixture.start(
            change == NextParagraphJoined ? QStringLiteral("\rwot\r") : QStringLiteral("\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    wp->setFontSize(20);
    for (const QChar c : change == LetterTakenOut ? QStringLiteral("db") : QStringLiteral("d")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        wp->blockKeyPress(&key, m_fixture.block());
    }
    placeDropCaps(wp, DropCapsStyle::Inside, false, 4);
    Paragraph *p = paragraph(0);
    p->dropCapFont() = *p->titbits().last()->fontAttr();
    const auto read = [&] { return std::pair(dropCapsRead(), paragraph(0)->dropCapRect().size()); };
    const auto before = read();
    const int done = m_fixture.undoStack()->doneCount();
    if (change == LetterTakenOut) {
        m_fixture.select(0, 1);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        wp->blockKeyPress(&key, m_fixture.block());
    } else if (change == LetterTyped) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        wp->blockKeyPress(&key, m_fixture.block());
    } else if (change == ParagraphAligned) {
        wp->setAlignment(ParagraphStyle::AlignCenter);
    } else {
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Home, Qt::Key_Backspace}) {
            QKeyEvent key(QEvent::KeyPress, k, Qt::NoModifier);
            wp->blockKeyPress(&key, m_fixture.block());
        }
    }
    const auto changed = read();
    // The join is two steps: the paragraph taking the earlier one's style, and the key.
    m_fixture.undoStack()->undo(m_fixture.undoStack()->doneCount() - done - 1);
    const auto undone = read();
    QVERIFY(changed != before);
    QCOMPARE(undone, before);
}


void tst_TextFormatting::selectionKeptByADropCapUndoneOrRedone_data()
{
    QTest::addColumn<bool>("offFirst");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("undo of switching it off") << true << true << 9 << 4;
    QTest::newRow("redo of making it") << false << false << 9 << 4;
    QTest::newRow("undo of making it") << false << true << 8 << 3;
    QTest::newRow("caret at the paragraph start") << true << true << 9 << 0;
}

// An undo or redo that makes or releases the drop cap under the selection leaves both its ends
// on the same letters: the anchor moved on by one would take the paragraph end into what the
// next key replaces.
void tst_TextFormatting::selectionKeptByADropCapUndoneOrRedone()
{
    QFETCH(bool, offFirst);
    QFETCH(bool, undo);
    QFETCH(int, from);
    QFETCH(int, to);
    QVERIFY(m_fixture.start(QStringLiteral("The quick\rSecond\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    placeDropCaps(wp, DropCapsStyle::Inside, false);
    if (offFirst)
        placeDropCaps(wp, DropCapsStyle::None, false);
    else if (!undo)
        m_fixture.undoStack()->slotUndo();
    const bool capped = paragraph(0)->hasDropCap();
    m_fixture.select(from, to);
    const int anchor = wp->anchor().paragraphOffset();
    const int caret = wp->caret().paragraphOffset();

    if (undo)
        m_fixture.undoStack()->slotUndo();
    else
        m_fixture.undoStack()->slotRedo();

    QCOMPARE(paragraph(0)->hasDropCap(), !capped);
    QCOMPARE(wp->anchor().paragraph, paragraph(0));
    QCOMPARE(wp->anchor().paragraphOffset(), anchor);
    QCOMPARE(wp->caret().paragraphOffset(), caret);
}

void tst_TextFormatting::leadingSpecialRemovedBeforeADropCap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::newRow("tab, Backspace") << "\tTabbed\r" << 1 << int(Qt::Key_Backspace);
    QTest::newRow("tab, Delete") << "\tTabbed\r" << 0 << int(Qt::Key_Delete);
    QTest::newRow("tab in a second paragraph") << "one\r\tTabbed\r" << 5 << int(Qt::Key_Backspace);
    QTest::newRow("line break, Backspace") << "\nBroken\r" << 1 << int(Qt::Key_Backspace);
}

// A paragraph asking for a drop cap but starting with a tab or a line break has none; removing
// that character makes its first letter the drop cap. Undo puts the character back before the
// letter, and redo takes it out again, the letter kept.
void tst_TextFormatting::leadingSpecialRemovedBeforeADropCap()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QVERIFY(m_fixture.start(text, caret));
    placeDropCaps(m_fixture.wp(), DropCapsStyle::Inside, false, 2);
    const QString before = dropCapsRead();
    QVERIFY(!before.contains(QLatin1String("[T]")) && !before.contains(QLatin1String("[B]")));
    press(key, key == Qt::Key_Backspace ? QStringLiteral("\b") : QString());
    QVERIFY(dropCapsRead().contains(QLatin1String("[T]abbed"))
            || dropCapsRead().contains(QLatin1String("[B]roken")));
    undoAndRedoRead(before);
}

void tst_TextFormatting::wordDeletedWithItsDropCap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // text offset, drop cap letters not counted
    QTest::addColumn<bool>("onDropCap");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("read");
    // The blank left first is no drop cap: the paragraph has none until a letter comes first.
    QTest::newRow("Ctrl+Backspace at the word's end")
            << "Hello world\r" << 4 << false << int(Qt::Key_Backspace) << "[] world\r";
    QTest::newRow("Ctrl+Backspace inside the word")
            << "Hello world\r" << 2 << false << int(Qt::Key_Backspace) << "[l]o world\r";
    QTest::newRow("Ctrl+Backspace after its blank")
            << "Hello world\r" << 5 << false << int(Qt::Key_Backspace) << "[w]orld\r";
    QTest::newRow("Ctrl+Backspace, second paragraph")
            << "one\rHello world\r" << 8 << false << int(Qt::Key_Backspace) << "[o]ne\r[w]orld\r";
    QTest::newRow("Ctrl+Delete on the drop cap")
            << "Hello world\r" << 0 << true << int(Qt::Key_Delete) << "[w]orld\r";
}

// Ctrl+Backspace and Ctrl+Delete take a paragraph's first word out whole, its drop cap letter
// with it.
void tst_TextFormatting::wordDeletedWithItsDropCap()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, onDropCap);
    QFETCH(int, key);
    QFETCH(QString, read);
    QVERIFY(m_fixture.start(text, 0));
    m_fixture.select(0, int(text.size()) - 1);
    placeDropCaps(m_fixture.wp(), DropCapsStyle::Inside, true, 2);
    m_fixture.start(QString(), caret);
    if (onDropCap) {
        press(Qt::Key_Home);
        QVERIFY(m_fixture.wp()->caret().beforeDropCap);
    }
    const QString before = dropCapsRead();
    press(key, QString(), Qt::ControlModifier);
    QCOMPARE(dropCapsRead(), read);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(dropCapsRead(), before);
}

// The drop caps dialog allows a line count of 0: the letter, taken out of the text, is still
// shown, one line tall.
void tst_TextFormatting::dropCapOverNoLinesShowsItsLetter()
{
    QVERIFY(m_fixture.start(QStringLiteral("Hello world\r"), 0));
    CTWordProcessor *wp = m_fixture.wp();
    ParagraphStyle style(*wp->caret().paragraph->style());
    style.dropCaps()->setPosition(DropCapsStyle::Inside, false);
    style.dropCaps()->setCharacterCount(1, false);
    style.dropCaps()->setLineCount(0, false);
    wp->setParagraphStyle(&style, true, true, 0, nullptr, -1, -1);
    const Paragraph *p = paragraph(0);
    QCOMPARE(p->dropCapText(), QByteArray("H"));
    // What the painter sizes the letter by: its placed height less one.
    QCOMPARE_GE(p->placedDropCap().height() - 1, 12);
    QCOMPARE(m_fixture.block()->lines().size(), 1);
    QCOMPARE_GT(m_fixture.block()->lines().first().x, p->placedDropCap().right());
}

void tst_TextFormatting::undoGivesBackTheSavedBytes_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("drop cap placed") << "drop cap";
    QTest::newRow("tab typed") << "tab";
    QTest::newRow("tab pasted") << "paste";
}

// What the screen shows after an undo is not all: the file saved then is the file of before,
// byte for byte, whatever the change measured or sized on the way.
void tst_TextFormatting::undoGivesBackTheSavedBytes()
{
    QFETCH(QString, change);
    const auto saved = [this] {
        CTXmlWriter writer;
        const QStringList *lines = m_fixture.document()->writeXml(&writer);
        return lines ? lines->join(u'\n') : QString();
    };
    QVERIFY(m_fixture.start(QStringLiteral("Wrapped paragraph\r"), 2));
    CTWordProcessor *wp = m_fixture.wp();
    const QString before = saved();
    QVERIFY(!before.isEmpty());
    if (change == QLatin1String("drop cap")) {
        placeDropCaps(wp, DropCapsStyle::Inside, false, 2);
        QVERIFY(paragraph(0)->hasDropCap());
    } else if (change == QLatin1String("tab")) {
        pressKeys(QStringLiteral(">"));
    } else {
        wp->pastePlainText(QStringLiteral("a\tb"));
    }
    QVERIFY(saved() != before);
    m_fixture.undoStack()->slotUndo();
    QCOMPARE(m_fixture.text(), QStringLiteral("Wrapped paragraph\r"));
    QCOMPARE(saved(), before);
}

QTEST_MAIN(tst_TextFormatting)
// Insert Table splits the caret's paragraph, which can make its first letter the drop cap it
// asks for and free the word a selection starts in: the selection ends before the table goes in.
void tst_TextFormatting::tableInsertedOverASelectionMakingADropCap()
{
    QVERIFY(m_fixture.start(QStringLiteral("a bc"), 4));
    CTWordProcessor *wp = m_fixture.wp();
    // Asked for, not made: the paragraph takes its drop cap at the next edit that makes one.
    ParagraphStyle style(*wp->caret().paragraph->style());
    style.dropCaps()->setPosition(DropCapsStyle::Inside, false);
    style.dropCaps()->setCharacterCount(1, false);
    wp->caret().paragraph->setStyle(style);
    QCOMPARE(dropCapsRead(), QStringLiteral("[]a bc"));
    wp->selectAll();
    QVERIFY(wp->hasSelection());
    auto *manager = new CTTableManager(m_fixture.block(), 1, 1, 40, 0, false, false, 0);
    QVERIFY(manager->paragraph());
    QVERIFY(!wp->hasSelection());
    wp->deactivateBlock();
    QCOMPARE(dropCapsRead(), QStringLiteral("[a] bc[]\r"));
}

#include "tst_textformatting.moc"
