#ifndef PARVANE_SCREENFITTER_H
#define PARVANE_SCREENFITTER_H

#include <QMargins>
#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

// Keeps the program's dialogs within the screen they open on. The dialogs are laid out at fixed
// sizes; one larger than the screen's free area (a small screen, or a scaled one) would reach
// past its edges with buttons out of reach. Such a dialog is made as large as the screen allows
// and shows its controls in a scroll area. Installed on the application, it looks at every
// dialog as it is shown.
class ScreenFitter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The screen a window opens on: its parent's, else its own.
    static QScreen *screenOf(const QWidget *window);
    // The frame a window manager puts round a window, as far as it is known: the window's own,
    // once it has one, else that of another top-level window.
    static QMargins frameOf(const QWidget *window);
    // The rectangle, a window's inside, moved and cut so that with the frame round it, it lies
    // in the area; the area's top-left is kept clear first.
    static QRect fitInto(const QRect &inside, const QMargins &frame, const QRect &area);
    // Lets a dialog larger than its screen's free area scroll its controls; true when it did.
    static bool fitDialog(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif
