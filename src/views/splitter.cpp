/*
 * Provides a splitter whose handles can be drawn or left blank. The splitter creates its handles
 * through createHandle(), and each handle asks it at paint time whether to draw and with which
 * style, so the handles keep no copy of either setting.
 */
#include "views/splitter.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// Width of the band drawn across a handle under the Windows style.
constexpr int bandWidth = 4;

class SplitterHandle : public QSplitterHandle
{
public:
    SplitterHandle(Qt::Orientation orientation, CTSplitter *parent)
        : QSplitterHandle(orientation, parent), m_splitter(parent)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_splitter->drawHandle())
            return;
        QStyle *style = m_splitter->style();
        QRect r = rect();
        // The band is centred in the handle: one 10 high gets a band 4 high starting at 3.
        if (style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0) {
            // A vertical splitter stacks its panes: its handles lie across, the band too.
            if (orientation() == Qt::Vertical)
                r = QRect(r.x(), r.y() + (r.height() - bandWidth) / 2, r.width(), bandWidth);
            else
                r = QRect(r.x() + (r.width() - bandWidth) / 2, r.y(), bandWidth, r.height());
        }
        QPainter p(this);
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = r;
        if (orientation() == Qt::Horizontal)
            opt.state |= QStyle::State_Horizontal;
        style->drawControl(QStyle::CE_Splitter, &opt, &p, m_splitter);
    }

private:
    CTSplitter *m_splitter;
};

} // namespace

CTSplitter::CTSplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent) { }

CTSplitter::CTSplitter(QWidget *parent, Qt::Orientation orientation, QStyle *style, bool drawHandle,
                       const char *name)
    : QSplitter(orientation, parent), m_drawHandle(drawHandle)
{
    if (name)
        setObjectName(QLatin1String(name));
    // The style is not owned by the splitter and has to outlive its use here.
    if (style)
        setStyle(style);
}

void CTSplitter::setDrawHandle(bool draw)
{
    m_drawHandle = draw;
    // The handles read the flag only when painting, so each needs a repaint to show the change.
    for (int i = 0; i < count(); ++i)
        handle(i)->update();
}

QSplitterHandle *CTSplitter::createHandle() { return new SplitterHandle(orientation(), this); }
