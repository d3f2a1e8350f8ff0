#ifndef PARVANE_TESTS_MAINWINDOWFIXTURE_H
#define PARVANE_TESTS_MAINWINDOWFIXTURE_H

#include "app/dialogs/newfiledlg.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/spinbox.h"
#include "document/document.h"
#include "document/blocks/objectblock.h"
#include "document/page.h"
#include "serverfolder.h"
#include "tools/select.h"
#include "views/documentview.h"

#include <QMouseEvent>
#include <QTest>

#include <memory>

// A shown main window of the test's own, as main() makes it, over a clipboard server and a
// data root with the shipped DTD. The save prompt is answered No.
class MainWindowFixture
{
public:
    bool setUp()
    {
        return m_server.setUp() && QDir().mkpath(m_server.dataRoot() + "/Parvane/etc")
                && QFile::link(QStringLiteral(PARVANE_SHIPPED_DTD), Paths::dtdFile());
    }
    bool tearDown() { return m_server.stopServer(); }

    // The distribution fonts the art text tests draw with, linked into the shared fonts folder
    // as the font list finds them.
    static bool linkArtTextFonts()
    {
        const QString fonts = Paths::sharedFontsFolder();
        return QDir().mkpath(fonts)
                && QFile::link(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                               fonts + "DejaVuSans.ttf")
                && QFile::link(
                        QStringLiteral(
                                "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
                        fonts + "LiberationSans-Regular.ttf");
    }

    CTParvane *openWindow()
    {
        MessageBox::setMessageHook([](const MessageBox::Request &) { return 1; });
        CTNewFileDlg::resetRemembered();
        m_window = std::make_unique<CTParvane>();
        CTParvane::setInstance(m_window.get());
        m_window->resize(800, 600);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get()) ? m_window.get() : nullptr;
    }

    void closeWindow()
    {
        m_window.reset();
        CTParvane::setInstance(nullptr);
        MessageBox::setMessageHook({});
        MessageBox::setDialogHook({});
    }

    // File > New answered through the dialog hook: a document of the kind (1 text document,
    // 2 book, 3 newspaper) with that many pages. The hook is empty afterwards; false when no
    // new document came of it.
    bool newDocument(int kind, int pages)
    {
        MessageBox::setDialogHook([kind, pages](QDialog *dialog) {
            auto *newFile = qobject_cast<CTNewFileDlg *>(dialog);
            if (!newFile)
                return int(QDialog::Rejected);
            newFile->slotSetDocType(kind - 1);
            const QList<CTSpinBox *> boxes = newFile->findChildren<CTSpinBox *>();
            for (CTSpinBox *box : boxes) {
                if (box->geometry().topLeft() == QPoint(110, 260))
                    box->setValue(pages);
            }
            newFile->slotOnOK();
            return newFile->result();
        });
        const CTDocument *before = m_window->document();
        m_window->slotFileNew();
        MessageBox::setDialogHook({});
        return m_window->document() && m_window->document() != before;
    }

    // A 30 x 20 picture block at the place, inserted into the page without undo.
    static CTObjectBlock *pictureBlock(CTPage *page, QPoint at)
    {
        CTObjectBlock *block = CTObjectBlock::createForImage(page, testImage(), at);
        if (block)
            page->insertBlock(block, true);
        return block;
    }

    static QImage testImage()
    {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }

    // The select tool, switched on when it is not, with the blocks selected.
    CTSelect *selectWithTool(const QList<CTBlock *> &blocks)
    {
        if (m_window->toolMode() != 4)
            m_window->slotControlSel();
        CTSelect *select = selectTool();
        if (select)
            select->setSelection(blocks, true);
        return select;
    }

    // One mouse event of a left-button drag, sent to the viewport as the mouse makes it.
    static void sendDragEvent(QWidget *viewport, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held
                = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }

    // The left button pressed at from, moved once to to and let go there (viewport points).
    static void dragInViewport(QWidget *viewport, QPoint from, QPoint to)
    {
        sendDragEvent(viewport, QEvent::MouseButtonPress, from);
        sendDragEvent(viewport, QEvent::MouseMove, to);
        sendDragEvent(viewport, QEvent::MouseButtonRelease, to);
    }

    // A drag with the left button between two points relative to page 1, by way of the middle,
    // sent to the view as the mouse makes it.
    void dragOnPage(QPoint from, QPoint to)
    {
        CTDocumentView *view = m_window->documentView();
        const QPoint origin = m_window->document()->page(1)->rect().topLeft();
        const auto toViewport = [&](QPoint p) {
            const QPoint d = origin + p;
            return view->contentsToViewport(
                    QPoint(int(d.x() * view->zoom()), int(d.y() * view->zoom())));
        };
        QWidget *viewport = view->viewport();
        sendDragEvent(viewport, QEvent::MouseButtonPress, toViewport(from));
        sendDragEvent(viewport, QEvent::MouseMove, toViewport((from + to) / 2));
        sendDragEvent(viewport, QEvent::MouseMove, toViewport(to));
        sendDragEvent(viewport, QEvent::MouseButtonRelease, toViewport(to));
    }

    CTSelect *selectTool() const
    {
        return m_window->toolMode() == 4
                ? dynamic_cast<CTSelect *>(m_window->documentView()->getAgent())
                : nullptr;
    }

    ServerFolder &server() { return m_server; }
    CTParvane *window() const { return m_window.get(); }

private:
    ServerFolder m_server;
    std::unique_ptr<CTParvane> m_window;
};

#endif
