#ifndef PARVANE_GRADIENTDLG_H
#define PARVANE_GRADIENTDLG_H

#include "document/fills/gradientfieldedit.h"

#include <QDialog>

// The Gradient Editor. It starts from the given gradient (the default one without) and a picker
// copies the field out when the dialog was accepted.
class CTGradientDlg : public QDialog
{
    Q_OBJECT
public:
    CTGradientDlg(QWidget *parent, bool pick, const CTGradientFieldEdit *initial,
                  const char *name = nullptr, bool modal = true);
    ~CTGradientDlg() override;

    CTGradientFieldEdit field;
};

#endif
