#include "colour/palettes/openpalfile.h"

#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "document/paths.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

CTOpenPalFile::CTOpenPalFile()
    : QFileDialog(nullptr, QString(), Paths::userPath(QStringLiteral("palettes")),
                  QStringLiteral("*.bxpal"))
{
    setModal(true);
    // Only the toolkit's own dialog takes the Help button.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    resize(500, 300);
    setMinimumSize(0, 0);
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setFixedSize(80, 25);
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_help, grid->rowCount(), 0);
    connect(m_help, &QPushButton::clicked, this, &CTOpenPalFile::slotHelpButton);
    fitColumns();
}

// At this size the list's columns at their usual widths run past its right edge: the name takes
// what the others, each as wide as its caption and entries, leave over.
void CTOpenPalFile::fitColumns()
{
    for (QTreeView *list : findChildren<QTreeView *>()) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        for (int i = 0; i < header->count(); ++i)
            header->setSectionResizeMode(i, i == 0 ? QHeaderView::Stretch
                                                   : QHeaderView::ResizeToContents);
    }
}

void CTOpenPalFile::slotHelpButton()
{
    showHelpPage(QStringLiteral("Using_Palette/open_palette_file.html"));
}

QString CTOpenPalFile::getPaletteFileName()
{
    CTOpenPalFile dialog;
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
