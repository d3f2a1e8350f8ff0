#ifndef PARVANE_PATTERNDLG_H
#define PARVANE_PATTERNDLG_H

#include "document/fills/patternedit.h"

#include <QDialog>

// The Pattern Editor. A picker sets the pattern before running it and copies it out when the
// dialog was accepted.
class CTPatternDlg : public QDialog
{
    Q_OBJECT
public:
    CTPatternDlg(QWidget *parent, bool pick, const char *name = nullptr, bool modal = true);
    ~CTPatternDlg() override;

    CTPatternEdit pattern;
};

#endif
