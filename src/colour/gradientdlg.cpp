#include "colour/gradientdlg.h"

#include "colour/editorbuttons.h"

CTGradientDlg::CTGradientDlg(QWidget *parent, bool pick, const CTGradientFieldEdit *initial,
                             const char *name, bool modal)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (initial)
        field = *initial;
    setWindowTitle(QStringLiteral("Gradient Editor"));
    setModal(modal);
    addEditorButtons(this, pick);
}

CTGradientDlg::~CTGradientDlg() = default;
