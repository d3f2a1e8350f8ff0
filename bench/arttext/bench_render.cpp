// Art text rendering of every Latin-1 character, in lines of the longest text a render lays
// out, without a shadow, with the adjustable and with the parallel shadow, as the fuzz target
// draws them: the fonts of the fuzz corpus beside DejaVuSans.ttf. A small or broken font must
// not cost more than twice what the real one costs. Run by hand; not a test.
#include "../common/benchdocument.h"
#include "arttext/arttext.h"
#include "geometry/shape.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr int Runs = 7;
const char *const referenceFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Setup
{
    QString fontFile;

    void step()
    {
        CTShape rectangle(QPoint(0, 0), QPoint(200, 100), true);
        CTArtText art;
        art.fontFile = fontFile;
        art.active = true;
        for (int first = 0, line = 0; first < 256; first += CTArtText::maxCharacters, ++line) {
            art.text.clear();
            for (int code = first; code < first + CTArtText::maxCharacters && code < 256; ++code)
                art.text.append(QChar(char16_t(code)));
            for (const int flags :
                 {0, int(CTArtText::AdjustableShadow), int(CTArtText::ParallelShadow)}) {
                art.flags = flags;
                art.renderPixmap(nullptr, &rectangle);
            }
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir corpus(QStringLiteral(PARVANE_SOURCE_DIR "/fuzz/arttext/corpus"));
    bool within = true;
    for (const QString &name : corpus.entryList(QDir::Files, QDir::Name)) {
        Setup reference {QString::fromLatin1(referenceFont)};
        Setup font {corpus.filePath(name)};
        const auto [real, fuzzed] = alternatingMedians(reference, font, &Setup::step, Runs);
        std::printf("%s\n", qPrintable(name));
        within = compareTimes("render", real, fuzzed, 2.0) && within;
    }
    return within ? 0 : 1;
}
