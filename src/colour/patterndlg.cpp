/*
 * Builds the Pattern Editor dialog: sets title and modal state, then has addEditorButtons supply
 * the buttons for the pick flag.
 */
#include "colour/patterndlg.h"

#include "colour/editorbuttons.h"

CTPatternDlg::CTPatternDlg(QWidget *parent, bool pick, const char *name, bool modal)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("Pattern Editor"));
    setModal(modal);
    addEditorButtons(this, pick);
}

CTPatternDlg::~CTPatternDlg() = default;
