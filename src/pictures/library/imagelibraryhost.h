#ifndef PARVANE_IMAGELIBRARYHOST_H
#define PARVANE_IMAGELIBRARYHOST_H

#include "pictures/picturelibraryhost.h"

// Chooses library pictures with the "Image Library" dialog, run through the dialog layer.
class ImageLibraryHost : public PictureLibraryHost
{
public:
    std::optional<Choice> choosePicture() override;
    void tellNotInserted(const QString &why) override;
};

#endif
