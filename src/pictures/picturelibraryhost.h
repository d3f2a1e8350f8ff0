#ifndef PARVANE_PICTURELIBRARYHOST_H
#define PARVANE_PICTURELIBRARYHOST_H

#include <QString>

#include <optional>

// What the picture store asks of the window above it: let the user choose a library picture,
// and hear why it could not be inserted.
// The application registers the image library; without a host nothing can be chosen.
class PictureLibraryHost
{
public:
    struct Choice
    {
        QString path; // absolute path of the chosen file
        bool raster = true; // chosen from the raster library, else from the vector one
    };

    virtual ~PictureLibraryHost() = default;
    // Empty when the user cancelled.
    virtual std::optional<Choice> choosePicture() = 0;
    // Why the chosen picture was not inserted, in a sentence for the user.
    virtual void tellNotInserted(const QString &why) = 0;

    static PictureLibraryHost *current();
    static void setCurrent(PictureLibraryHost *host);
};

#endif
