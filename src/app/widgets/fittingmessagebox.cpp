#include "app/widgets/fittingmessagebox.h"

#include "app/widgets/breakabletext.h"

#include <QScreen>

#include <algorithm>

namespace {

constexpr QChar ellipsis(0x2026);

// Lines shorter than this are not cut: past it, fewer lines are shown instead.
constexpr qsizetype shortestCut = 40;

// A window manager adds a title bar and borders that the box does not know of before it is up.
constexpr int frameAllowance = 48;

} // namespace

FittingMessageBox::FittingMessageBox(Icon icon, const QString &title, const QString &text,
                                     QWidget *parent)
    : QMessageBox(icon, title, QString(), NoButton, parent), m_text(text)
{
    setTextFormat(Qt::PlainText);
    setText(withLineBreakChances(text));
}

QString FittingMessageBox::shortened(const QString &text, qsizetype longest, qsizetype lines)
{
    QStringList kept = text.split(QLatin1Char('\n'));
    if (kept.size() > lines) {
        kept.resize(std::max<qsizetype>(lines, 1));
        kept.append(QString(ellipsis));
    }
    for (QString &line : kept) {
        if (line.size() <= longest)
            continue;
        const qsizetype head = (longest - 1) / 2;
        const qsizetype tail = longest - 1 - head;
        line = line.left(head) + ellipsis + line.right(tail);
    }
    return kept.join(QLatin1Char('\n'));
}

void FittingMessageBox::showEvent(QShowEvent *event)
{
    // The toolkit sizes the box for its text here, then places it.
    QMessageBox::showEvent(event);
    fitScreen();
    if (m_beside)
        moveBeside(m_beside);
}

void FittingMessageBox::moveBeside(const QWidget *window)
{
    const QScreen *shownOn = window->screen();
    if (!shownOn)
        return;
    const QRect room = shownOn->availableGeometry();
    const QRect parent = window->frameGeometry();
    const QSize size = frameGeometry().size();
    const int middleY = parent.center().y() - size.height() / 2;
    const int middleX = parent.center().x() - size.width() / 2;
    // Right of it, left of it, above it, below it.
    const QPoint places[] = {{parent.right() + 1, middleY},
                             {parent.left() - size.width(), middleY},
                             {middleX, parent.top() - size.height()},
                             {middleX, parent.bottom() + 1}};
    for (int i = 0; i < 4; ++i) {
        // Slid along the window's side into the screen, never over the window.
        QRect place(places[i], size);
        if (i < 2)
            place.moveTop(std::clamp(place.top(), room.top(),
                                     std::max(room.top(), room.bottom() + 1 - size.height())));
        else
            place.moveLeft(std::clamp(place.left(), room.left(),
                                      std::max(room.left(), room.right() + 1 - size.width())));
        if (room.contains(place) && !place.intersects(parent)) {
            move(place.topLeft());
            return;
        }
    }
}

void FittingMessageBox::fitScreen()
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return;
    const QRect room = shownOn->availableGeometry();
    const int limit = room.height() - frameAllowance;
    if (height() <= limit)
        return;
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    qsizetype longest = 0;
    for (const QString &line : lines)
        longest = std::max(longest, line.size());
    qsizetype lineCount = lines.size();
    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    // The box's height follows the wrapped lines: it shrinks about as the number of lines does
    // where there are many, else as the longest line does. Each round cuts at least one line or
    // character more, until nothing is left to cut.
    while (height() > limit) {
        const double share = double(limit) / height();
        const auto fewerLines = [&] {
            lineCount
                    = std::max<qsizetype>(1, std::min(lineCount - 1, qsizetype(lineCount * share)));
        };
        if (lineCount > 1 && lineCount * lineHeight > limit / 2)
            fewerLines();
        else if (longest > shortestCut)
            longest = std::max(shortestCut, std::min(longest - 1, qsizetype(longest * share)));
        else if (lineCount > 1)
            fewerLines();
        else
            break;
        // Setting the text of a shown box sizes it again.
        setText(withLineBreakChances(shortened(m_text, longest, lineCount)));
    }
    adjustPosition(parentWidget());
}
