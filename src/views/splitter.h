#ifndef PARVANE_SPLITTER_H
#define PARVANE_SPLITTER_H

#include <QSplitter>

class QStyle;

// A splitter that draws its handles itself: nothing at all when handle drawing is off, and
// under the Windows style only a thin band across the middle of each handle.
class CTSplitter : public QSplitter
{
    Q_OBJECT
public:
    // Horizontal, the default style, handles drawn.
    explicit CTSplitter(QWidget *parent = nullptr);
    // The style is not owned; it must outlive the splitter.
    CTSplitter(QWidget *parent, Qt::Orientation orientation, QStyle *style, bool drawHandle,
               const char *name = nullptr);

    void setDrawHandle(bool draw);
    bool drawHandle() const { return m_drawHandle; }

protected:
    QSplitterHandle *createHandle() override;

private:
    bool m_drawHandle = true;
};

#endif
