#ifndef PARVANE_GRADIENTDELETE_H
#define PARVANE_GRADIENTDELETE_H

#include <QDialog>

class QLabel;

// Asks to confirm the deletion of a library or a gradient preset. The first line is fixed; the
// caller may replace the second.
class CTGradientDelete : public QDialog
{
    Q_OBJECT
public:
    CTGradientDelete(QWidget *parent, const char *name = nullptr);

    QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
};

#endif
