#ifndef PARVANE_TEST_TESTLIBRARY_H
#define PARVANE_TEST_TESTLIBRARY_H

#include "pictures/picturelibraryhost.h"
#include "pictures/vectorpicture.h"

#include <functional>
#include <memory>

// Stands in for the image library where a test only needs a picture chosen: the function
// names the file (empty: cancelled); a placeable metafile counts as chosen from the vector
// library. An empty function removes the stand-in.
inline void setTestLibraryChoice(std::function<QString()> choose)
{
    class Library : public PictureLibraryHost
    {
    public:
        explicit Library(std::function<QString()> choose) : m_choose(std::move(choose)) { }
        std::optional<Choice> choosePicture() override
        {
            const QString path = m_choose();
            if (path.isEmpty())
                return std::nullopt;
            return Choice {path, !isPlaceableMetafile(path)};
        }
        void tellNotInserted(const QString &) override { }

    private:
        std::function<QString()> m_choose;
    };
    static std::unique_ptr<Library> library;
    if (PictureLibraryHost::current() == library.get())
        PictureLibraryHost::setCurrent(nullptr);
    library.reset();
    if (!choose)
        return;
    library = std::make_unique<Library>(std::move(choose));
    PictureLibraryHost::setCurrent(library.get());
}

#endif
