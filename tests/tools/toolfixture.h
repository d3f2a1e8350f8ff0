#ifndef PARVANE_TESTS_TOOLFIXTURE_H
#define PARVANE_TESTS_TOOLFIXTURE_H

#include "../document/documentfixture.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <memory>

class CTBlock;
class CTDocument;
class CTObjectBlock;
class CTPage;
class CTTextDocView;
class QWidget;

// A shown text view of a new two-page document at zoom 100 %, scrolled to the top. Mouse and
// key events go through the viewport as the user's would; points are in document units.
class ToolFixture
{
public:
    ToolFixture();
    ~ToolFixture();

    CTDocument *document() const { return m_doc.get(); }
    CTTextDocView *view() const { return m_view.get(); }
    CTPage *page(int number) const;
    // A document point of page 1 given relative to its top-left corner.
    QPoint onPage(int x, int y) const;

    // An object block with a four-corner outline, inserted with its undo frame; rect in page
    // coordinates.
    CTObjectBlock *objectBlock(const QRect &rect, int pageNumber = 1);

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(QPoint at, Qt::MouseButtons buttons = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press, one move, release.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The view's picture once every pending repaint is done.
    QImage picture() const;

private:
    QWidget *viewport() const;
    QPoint toViewport(QPoint documentPoint) const;

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<CTTextDocView> m_view;
};

#endif
