#include "app/startup.h"

#include "app/clipboardclient.h"
#include "app/crashhandler.h"
#include "app/parvane.h"
#include "app/screenfitter.h"
#include "document/paths.h"
#include "pictures/picturesize.h"
#include "pictures/readers/picturereaders.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Borderless and on top of everything while the main window is built. A splash-screen window
// rather than a popup: a popup would grab the pointer and keyboard from any message box shown
// during construction.
std::unique_ptr<QLabel> showSplash()
{
    const QString file = Paths::splashFile();
    if (!QFileInfo::exists(file))
        return nullptr;
    QPixmap picture(file);
    if (picture.isNull())
        return nullptr;
    auto splash = std::make_unique<QLabel>(
            nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->setPixmap(picture);
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    splash->setGeometry((desktop.width() - picture.width()) / 2,
                        (desktop.height() - picture.height()) / 2, picture.width(),
                        picture.height());
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    return splash;
}

} // namespace

void setProgramLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // 12 points as the 75-dpi displays gave them, 12 pixels: the dialogs' fixed layouts are
    // made for that size, and a 12-point font on today's displays would not fit their labels.
    QFont font(QStringLiteral("helvetica"));
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    QApplication::setFont(font);
}

void showMainWindow(QWidget *window)
{
    window->show();
    window->activateWindow();
}

int runParvane(int argc, char **argv, const std::function<void()> &beforeEventLoop)
{
    // Before the toolkit starts threads that could take the server's answer.
    CTClipboardClient::blockServerSignals();
    QApplication app(argc, argv);
    PictureSize::raiseDecodingLimit();
    PictureReaders::install();
    setProgramLook();
    ScreenFitter fitter;
    app.installEventFilter(&fitter);

    std::unique_ptr<QLabel> splash = showSplash();

    auto window = std::make_unique<CTParvane>();
    CTParvane::setInstance(window.get());

    // The client has told the user why; an incomplete window is never shown.
    if (!CTParvane::clipboardClient())
        return -1;

    std::this_thread::sleep_for(std::chrono::seconds(1));
    showMainWindow(window.get());
    splash.reset();

    installCrashHandler();
    if (beforeEventLoop)
        beforeEventLoop();
    const int result = QApplication::exec();
    window.reset();
    return result;
}
