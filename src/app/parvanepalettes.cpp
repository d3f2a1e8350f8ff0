// The main window's palette commands: the palette editor and the palette bars.
#include "app/parvane.h"

#include "app/messagebox.h"
#include "app/widgets/dockbar.h"
#include "colour/palettes/openpalfile.h"
#include "colour/palettes/palettedialog.h"
#include "colour/palettes/palettefile.h"
#include "colour/palettes/palettewidget.h"
#include "document/paths.h"

#include <QFileInfo>

void CTParvane::slotPalette()
{
    auto *editor = new CTPaletteDialog(this, "PaletteDlg");
    // Each command opens an editor of its own; a closed one is not kept.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
}

void CTParvane::slotDefaultPal() { loadPaletteBar(Paths::defaultPaletteFile()); }

void CTParvane::slotOpenPaletteFile() { loadPaletteBar(CTOpenPalFile::getPaletteFileName()); }

CTDockBar *CTParvane::loadPaletteBar(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QFileInfo info(path);
    if (!info.exists()) {
        MessageBox::information(nullptr, QStringLiteral("Error"),
                                QStringLiteral("The specified File does not exist. \n"));
        slotOpenPaletteFile();
        return nullptr;
    }
    QList<Cell> cells;
    if (!PaletteFile::read(path, &cells)) {
        MessageBox::information(nullptr, QStringLiteral("Error"),
                                QStringLiteral("Can not open file. \n"));
        return nullptr;
    }
    auto bar = std::make_unique<CTDockBar>(this, info.baseName());
    // A strip as long as the central widget: on a tool bar line of its own, where it fits.
    insertToolBarBreak(bar->toolBar());
    auto *strip = new CTPaletteWidget(bar->contentWidget(), CTPaletteWidget::DockedStrip, cells,
                                      bar.get());
    bar->setCustomWidget(strip, int(cells.size()) * CTPaletteWidget::pitch + 15,
                         CTPaletteWidget::pitch);
    strip->show();
    bar->MakeDock(true);
    m_paletteBars.push_back(std::move(bar));
    return m_paletteBars.back().get();
}

std::vector<CTDockBar *> CTParvane::paletteBars() const
{
    std::vector<CTDockBar *> bars;
    for (const auto &bar : m_paletteBars)
        bars.push_back(bar.get());
    return bars;
}
