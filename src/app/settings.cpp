#include "app/settings.h"

#include "app/dialogs/preferences.h"
#include "app/messagebox.h"
#include "document/file/wholefile.h"
#include "document/paths.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <climits>

namespace {

const QString endOfBrowsers = QStringLiteral("End of web brousers");

// A rectangle whose size is negative or whose far edge lies beyond an int cannot be a window.
bool fitsRect(qint32 x, qint32 y, qint32 width, qint32 height)
{
    const auto fits = [](qint64 position, qint64 size) {
        return size >= 0 && position + size - 1 >= INT_MIN && position + size <= INT_MAX;
    };
    return fits(x, width) && fits(y, height);
}

void prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_2_1);
    stream.setByteOrder(QDataStream::BigEndian);
}

} // namespace

Settings::Settings()
    : m_geometry(0, 0, 500, 500),
      m_undoLevel(10),
      m_browsers {QStringLiteral("/usr/bin/netscape"), QStringLiteral("/usr/bin/mozilla"),
                  QStringLiteral("/usr/bin/opera"), QStringLiteral("/usr/bin/Konqueror")},
      m_defaultBrowser(QStringLiteral("/usr/bin/netscape"))
{ }

QString Settings::settingsFilePath()
{
    const QString user = Paths::userSettingsFile();
    if (QFileInfo::exists(user))
        return user;
    const QString shared = Paths::sharedSettingsFile();
    if (QFileInfo::exists(shared))
        return shared;
    return QString();
}

Settings::ReadResult Settings::readSettings()
{
    const QString path = settingsFilePath();
    if (path.isEmpty())
        return ReadResult::NoFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        writeSettings();
        return ReadResult::Rewritten;
    }
    const ReadResult result = decode(file.readAll());
    if (result == ReadResult::Damaged)
        qDebug("Settings file %s is damaged; using the default settings", qPrintable(path));
    return result;
}

Settings::ReadResult Settings::decode(const QByteArray &bytes)
{
    QDataStream in(bytes);
    prepare(in);
    Settings read = *this;
    // A file cut short, or a field in it that cannot be read, keeps every field read whole
    // before it: losing them all would have the next exit write the defaults over them.
    auto complete = [&in] { return in.status() == QDataStream::Ok; };

    if (!in.atEnd()) {
        qint32 x = 0, y = 0, width = 0, height = 0;
        in >> x >> y >> width >> height;
        // Half a geometry is no geometry, whatever its numbers.
        if (!complete() || !fitsRect(x, y, width, height))
            return ReadResult::Damaged;
        read.m_geometry = QRect(x, y, width, height);
    }
    if (!in.atEnd()) {
        qint32 level = 0;
        in >> level;
        if (complete())
            read.m_undoLevel = level;
    }
    if (complete() && !in.atEnd()) {
        QString browser;
        in >> browser;
        if (complete()) {
            read.m_defaultBrowser = browser;
            read.m_browsers.clear();
        }
    }
    while (complete() && !in.atEnd()) {
        QString browser;
        in >> browser;
        if (!complete() || browser == endOfBrowsers)
            break;
        read.m_browsers.append(browser);
    }
    *this = read;
    return ReadResult::Read;
}

QByteArray Settings::encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    out << qint32(m_geometry.x()) << qint32(m_geometry.y()) << qint32(m_geometry.width())
        << qint32(m_geometry.height()) << qint32(m_undoLevel) << m_defaultBrowser;
    for (const QString &browser : m_browsers)
        out << browser;
    out << endOfBrowsers;
    return bytes;
}

bool Settings::writeSettings() const
{
    const QString path = Paths::userSettingsFile();
    // A file of ours that we may not write (or read) would refuse every later write, and the
    // copy written aside takes its permissions: it becomes readable and writable again.
    const QFileInfo existing(path);
    if (existing.exists() && !(existing.isWritable() && existing.isReadable()))
        QFile::setPermissions(path,
                              existing.permissions() | QFileDevice::ReadOwner
                                      | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                      | QFileDevice::WriteUser);
    // A failed write keeps the old file: the settings read at the next start are whole.
    return WholeFile::write(path, encode());
}

bool Settings::editPreferences(QWidget *parent, const std::function<int(int)> &applyUndoLevel)
{
    const int oldLevel = m_undoLevel;
    CTPreferences dialog(parent);
    dialog.setBrowserList(m_browsers);
    dialog.setDefaultBrowser(m_defaultBrowser);
    dialog.setUndoLevel(m_undoLevel);
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return false;
    m_browsers = dialog.browserList();
    m_defaultBrowser = dialog.defaultBrowser();
    m_undoLevel = dialog.undoLevel();
    if (applyUndoLevel && m_undoLevel != oldLevel)
        m_undoLevel = applyUndoLevel(m_undoLevel);
    writeSettings();
    return true;
}
