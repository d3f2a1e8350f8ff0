/*
 * Runs the library dialog and returns the chosen file with its raster flag, or nothing when the
 * user cancels or the dialog has no file recorded.
 */
#include "pictures/library/imagelibraryhost.h"

#include "app/messagebox.h"
#include "pictures/library/imageviewer.h"

std::optional<PictureLibraryHost::Choice> ImageLibraryHost::choosePicture()
{
    CTImageViewer viewer;
    if (MessageBox::exec(&viewer) != QDialog::Accepted || viewer.selectedFile().isEmpty())
        return std::nullopt;
    return Choice {viewer.selectedFile(), viewer.isRaster()};
}

void ImageLibraryHost::tellNotInserted(const QString &why)
{
    MessageBox::information(nullptr, QStringLiteral("Insert Image"), why);
}
