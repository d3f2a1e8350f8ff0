#ifndef PARVANE_SETTINGS_H
#define PARVANE_SETTINGS_H

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The values kept between runs in parvane.ini: main window geometry, undo level, the web
// browsers and the default one. The file is a data stream in the old toolkit's format, so that
// files stay exchangeable with earlier versions.
class Settings
{
public:
    enum class ReadResult {
        NoFile, // no settings file anywhere: defaults kept
        Read, // values taken (a file cut short gives those read whole before its end)
        Rewritten, // the file could not be opened and was written anew with the current values
        Damaged // the geometry was cut off or cannot be a window: defaults kept
    };

    Settings();

    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect &geometry) { m_geometry = geometry; }
    int undoLevel() const { return m_undoLevel; }
    void setUndoLevel(int level) { m_undoLevel = level; }
    QStringList browsers() const { return m_browsers; }
    void setBrowsers(const QStringList &browsers) { m_browsers = browsers; }
    QString defaultBrowser() const { return m_defaultBrowser; }
    void setDefaultBrowser(const QString &browser) { m_defaultBrowser = browser; }

    // The file to read: the user's when it exists, else the shared one, else empty.
    static QString settingsFilePath();

    ReadResult readSettings();
    // Writes the user's file; false (and nothing else) when it cannot be written.
    bool writeSettings() const;

    // The file's bytes; decode() leaves this unchanged unless it returns Read.
    QByteArray encode() const;
    ReadResult decode(const QByteArray &bytes);

    // Runs the preferences dialog on these settings. When it is accepted, takes its values,
    // hands a changed undo level to applyUndoLevel (when given: a document is open), which
    // returns the level it really keeps, and writes the file. Returns whether it was accepted.
    bool editPreferences(QWidget *parent, const std::function<int(int)> &applyUndoLevel = {});

private:
    QRect m_geometry;
    int m_undoLevel;
    QStringList m_browsers;
    QString m_defaultBrowser;
};

#endif
