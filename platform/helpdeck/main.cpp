// helpdeck: the help viewer. Arguments: the documentation folder and the page below it (empty
// or missing: the index). Keeps no state on disk, so it may be killed at any time.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace {

const QString indexPage = QStringLiteral("index.html");

// Page changes go through open(), which takes a path and shows a note if there is no such file, or
// through follow(), which takes a clicked link and keeps its fragment. Back and Forward use the
// browser's own history.
class HelpWindow : public QMainWindow
{
public:
    HelpWindow(const QString &folder, const QString &page)
    {
        setWindowTitle(QStringLiteral("Parvane Help"));
        m_browser = new QTextBrowser(this);
        // Only pages on disk: links to the web are not followed inside the viewer.
        m_browser->setOpenExternalLinks(false);
        // With this off a click only emits anchorClicked, so follow() alone decides what is
        // loaded.
        m_browser->setOpenLinks(false);
        m_browser->setSearchPaths({folder});
        connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
        setCentralWidget(m_browser);

        QToolBar *bar = addToolBar(QStringLiteral("Navigation"));
        QAction *back = bar->addAction(QStringLiteral("Back"), m_browser, &QTextBrowser::backward);
        QAction *forward
                = bar->addAction(QStringLiteral("Forward"), m_browser, &QTextBrowser::forward);
        // The folder is captured by value because the action runs long after the constructor's
        // argument is gone.
        bar->addAction(QStringLiteral("Contents"), this,
                       [this, folder] { open(QDir(folder).filePath(indexPage)); });
        // There is no history yet. The connections below are made before the first page loads, so
        // the buttons follow the browser's state from the start.
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

        // filePath joins the two, so "/docs" and "a.html" give "/docs/a.html"; an absolute page
        // path is used as it is.
        open(QDir(folder).filePath(page.isEmpty() ? indexPage : page));
        resize(640, 480);
    }

private:
    void open(const QString &path)
    {
        // A folder fails this test as a missing page does. The path is escaped because the note is
        // HTML.
        if (!QFileInfo(path).isFile()) {
            m_browser->setHtml(QStringLiteral("<p>The help page %1 is not installed.</p>")
                                       .arg(path.toHtmlEscaped()));
            return;
        }
        m_browser->setSource(QUrl::fromLocalFile(path));
    }

    void follow(const QUrl &link)
    {
        // Links are relative to the page shown: "b.html#top" on "/docs/x/a.html" becomes
        // "/docs/x/b.html#top".
        const QUrl target = m_browser->source().resolved(link);
        if (!target.isLocalFile())
            return;
        // toLocalFile drops the fragment, so the test sees the bare file name, while setSource
        // gets the full URL and can scroll to the anchor.
        if (QFileInfo(target.toLocalFile()).isFile())
            m_browser->setSource(target);
        else
            open(target.toLocalFile());
    }

    QTextBrowser *m_browser;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // value() returns its default when the argument is absent: the current folder here, and below
    // an empty page, which selects the index.
    const QString folder = args.value(1, QDir::currentPath());
    HelpWindow window(folder, args.value(2));
    window.show();
    return app.exec();
}
