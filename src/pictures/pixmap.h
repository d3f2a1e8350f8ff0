#ifndef PARVANE_PIXMAP_H
#define PARVANE_PIXMAP_H

#include "document/resource.h"

#include <QByteArray>
#include <QFileDevice>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class CTMetafileAction;
class CTOpen;
class QPainter;

// A picture stored once per document and shared by its holders, who count their uses in the
// document's picture list (CTImageResourceList). Its stored copy lies in the temporary folder
// of the run, named by its alias. The display data is a QImage, so that no window system is
// needed to hold or scale it.
class CTPixmap : public CTResource
{
public:
    CTPixmap();
    ~CTPixmap() override;

    // Reads a "Resource" element: the picture takes its identifier, its data is decoded, kept
    // in memory and stored in the temporary folder, and it is listed with no use. An alias that
    // could name a file outside that folder (".", "..", a "/", too long for a file name) is
    // listed under a free alias of the program's own making, which references to the read alias
    // then find. False, with nothing listed or written, when no picture list is current, the
    // alias is empty or is listed already; the caller then deletes the picture.
    bool readXml(CTOpen *reader, bool flag);
    // "Resource" with the identifier, the alias and the stored copy uuencoded as its text.
    void writeXml(CTXmlWriter &writer, bool flag) override;
    // "ImageResource" (form true) or "Picture" (false) naming the picture by its alias; a null
    // picture writes an empty alias, which no picture answers when read back.
    static void writeReferenceXml(const CTPixmap *pixmap, CTXmlWriter *writer, bool form);
    // The listed picture named by the first attribute of the current element, with one more
    // use taken; null when none.
    static CTPixmap *findResource(CTOpen *reader);
    // A "Resource" element that came with blocks from the clipboard, perhaps from another
    // document: the listed picture of that alias when its stored copy holds the same bytes,
    // else a new picture under a free alias, listed with no use (created tells which). Null
    // without a picture list or when the element holds no file.
    static CTPixmap *readPasted(CTOpen *reader, bool *created);

    // Runs the image library (through PictureLibraryHost) and returns the chosen picture with
    // one more use taken: the listed picture from the same file, or a new one copied into the
    // temporary folder. Null when cancelled, without a host or without a picture list, and when
    // the chosen file cannot be inserted, which the host then tells.
    static CTPixmap *insertFromLibrary();
    // The listed picture copied from that file, or a new one copied into the temporary folder
    // (made again when it is gone) as a raster or a vector picture, with one more use taken.
    // Null without a picture list, and with the reason in why for a raster picture too large to
    // decode or a file that cannot be read or stored.
    static CTPixmap *createFromFile(const QString &fileName, bool raster, QString *why = nullptr);
    // A new listed picture stored in the temporary folder, with one use: as BMP, or as PNG when
    // it has transparent pixels, which BMP would not keep. Null without a picture list, for a
    // null image or when it cannot be stored.
    static CTPixmap *createFromImage(const QImage &image);

    // Gives up one use; the last one removes the stored copy, the entry and the picture, which
    // the holder must not use afterwards.
    void release();
    // Gives back a use taken while reading a holder that is then thrown away: the picture
    // stays listed even without uses, since references read later may still name it.
    void returnUse();
    // Frees the display data when exactly one use is left, keeping the picture listed and
    // that use counted: the holder of the last use (an undo record) still gives it back.
    void unload();
    // Takes one more use and restores dropped display data.
    void acquire();

    // The display picture, loaded again when it was dropped. A raster picture ignores the size;
    // a vector picture is rendered anew at that size, or fitted into it keeping its aspect
    // (0 x 0 is its natural size). Owned by the picture.
    const QImage *scaledPixmap(int width, int height, bool keepAspect);
    // A vector picture's size as scaledPixmap(0, 0, true) makes it; empty for a raster one.
    QSize naturalVectorSize();
    // Plays a vector picture onto the painter over (0, 0) to size: on a printed sheet its lines
    // and text stay vectors. False for a raster picture or one that cannot be played.
    bool playVector(QPainter *painter, QSize size);
    // The uses counted in the picture list; 0 when the picture is not listed.
    unsigned int useCount() const;
    const QImage *displayPixmap() const { return m_display.get(); }
    // Whether the data gave a picture to show; false for data that could not be decoded (and
    // while the display data is dropped).
    bool isDecoded() const { return m_display && !m_display->isNull(); }
    bool isVector() const { return m_isVector; }
    // The decoded metafile of a vector picture; null for a raster one and while dropped.
    const CTMetafileAction *vectorImage() const { return m_vectorImage.get(); }
    QString path() const { return m_path; }

    // Loads the picture from a file and remembers the path and the file's bytes. A file that
    // cannot be read gives an empty picture, still listed and counted.
    void load(const QString &path, bool raster);
    // The stored copy's bytes as loaded, which the document writes: they stay in memory, since
    // a cleaner of old temporary files may remove the copy while the picture is shown.
    QByteArray storedBytes() const;
    // The alias of this picture's entry: the one equal to the stored copy's file name.
    QString aliasName() const;

    static QString temporaryFolder();

private:
    // Takes the data as the picture's own, stored at path (the kind from what it holds); false
    // when the stored copy could not be written, the data kept all the same.
    bool keep(const QString &path, const QByteArray &bytes);
    void loadDisplay();
    // Writes the stored copy again from memory when it is gone.
    void restoreStoredCopy() const;
    // "Timage<id>_<format>", moving the identifier on while the alias is listed or names a
    // file of the temporary folder, so that no picture's stored copy replaces another's.
    QString freeAlias(const QString &format);
    // Lists the picture stored under the alias with one use.
    static CTPixmap *list(std::unique_ptr<CTPixmap> pixmap, const QString &stored,
                          const QString &source, const QString &alias, bool raster);

    bool m_isVector = false;
    std::unique_ptr<CTMetafileAction> m_vectorImage;
    std::unique_ptr<QImage> m_display;
    QString m_path;
    std::optional<QByteArray> m_bytes; // none when the stored copy could not be read
    QFileDevice::Permissions m_permissions;
};

#endif
