// Writes the seed corpus of the text payload target: the payloads of copied selections (a bold
// run, a tab, a drop cap, "$" in the text, two paragraphs) and payloads with broken length
// fields.
// cmake --build <build> --target write_textpayload_seeds && <build>/fuzz/write_textpayload_seeds
#include "text/editing/textclipboard.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/fontattr.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"

#include <QFile>
#include <QGuiApplication>

namespace {

// The size check compares bytes with characters, which works because Latin-1 writes one byte per
// character. A file of the same name is overwritten, and a failed or short write ends the program.
void put(const char *name, const QString &text)
{
    QFile file(QStringLiteral(PARVANE_CORPUS_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) != text.size())
        qFatal("cannot write %s", name);
}

// Builds the payload through a real container, so the length fields come from TextClipboard itself
// and the intact seeds need no hand-written numbers.
QString payloadOf(const QString &text, const FontAttr &attributes = FontAttr())
{
    CTTextContainer container(nullptr, nullptr);
    container.appendPlainText(text, attributes);
    return TextClipboard::payload(container);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    FontAttr bold;
    bold.weight = FontAttr::boldWeight;
    put("bold-run.txt", payloadOf(QStringLiteral("two"), bold));
    put("tab.txt", payloadOf(QStringLiteral("a\tb")));
    put("dollars.txt", payloadOf(QStringLiteral("1$2$$ costs $5")));
    // Kept in a variable because the damaged seeds below are cut from it; its text holds no "$" of
    // its own that could be taken for the end of a length field.
    const QString paragraphs = payloadOf(QStringLiteral("ab\rcd"));
    put("two-paragraphs.txt", paragraphs);

    // The capital is held apart from the paragraph's text, so the container gets "rop cap" and the
    // "D" is set as the drop cap.
    CTTextContainer dropCap(nullptr, nullptr);
    dropCap.appendPlainText(QStringLiteral("rop cap\r"));
    Paragraph *p = dropCap.paragraphs().first();
    p->style()->dropCaps()->CharacterCount = 1;
    p->setDropCapText("D");
    p->setHasDropCap(true);
    p->dropCapRect() = QRect(0, 0, 20, 30);
    put("drop-cap.txt", TextClipboard::payload(dropCap));

    // mid(dollar) keeps the first "$" and all that follows, so a new prefix replaces only what
    // stood before it: "-5" gives "-5$...".
    const qsizetype dollar = paragraphs.indexOf(QLatin1Char('$'));
    put("negative-length.txt", QStringLiteral("-5") + paragraphs.mid(dollar));
    put("signed-length.txt", QStringLiteral("+") + paragraphs);
    put("length-past-end.txt", QStringLiteral("9999") + paragraphs.mid(dollar));
    put("length-not-a-number.txt", QStringLiteral("1x") + paragraphs.mid(dollar));
    // The intact payload comes first here, so the trailing digits are met only after the good
    // lines.
    put("no-dollar.txt", paragraphs + QStringLiteral("12"));
    // Writing nothing returns 0, which equals the size, so put() accepts the empty text.
    put("empty.txt", QString());
}
