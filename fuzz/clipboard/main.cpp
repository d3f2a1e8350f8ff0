// Decodes the input as an encoded clipboard entry list, as Paste does with what another process
// put on the clipboard server, reads every entry the header promises and one more, and pastes
// the block entries onto a page.
#include "app/clipboardreader.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/section.h"

#include "../common/guiapp.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void setUp()
{
    static int argc = 1;
    static char name[] = "fuzz_clipboard";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // blocks hold pixmaps
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DATA));
    Paths::setVarTmp(QDir::tempPath());
    makeRunFolder();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const CTClipboardReader reader(text);
    // Past the decoded entries every index answers empty; an entry needs at least one byte of
    // the input, so looking further than that proves nothing more.
    const qint64 last = std::min<qint64>(qint64(reader.entryCount()) + 1, qint64(size) + 1);
    size_t seen = 0;
    for (qint64 i = 0; i <= last; ++i)
        seen += size_t(reader.entryKind(int(i)).size() + reader.entryPayload(int(i)).size());
    Q_UNUSED(seen);

    CTDocument document;
    document.appendSection()->appendPage(false);
    pasteBlockEntries(reader, document.page(1));
    return 0;
}
