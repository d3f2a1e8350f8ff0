#ifndef PARVANE_PREVIEW_H
#define PARVANE_PREVIEW_H

#include "views/widget.h"

#include <QPixmap>

// The small picture of the page layout in the new-document dialog, scaled to fit.
class CTPreview : public CTWidget
{
    Q_OBJECT
public:
    explicit CTPreview(QWidget *parent = nullptr, const char *name = nullptr,
                       Qt::WindowFlags flags = {});
    CTPreview(QWidget *parent, const char *name, Qt::WindowFlags flags, const QPixmap &picture);

    void setPicture(const QPixmap &picture);
    void loadPicture(const QString &fileName);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

#endif
