#ifndef PARVANE_EDITORBUTTONS_H
#define PARVANE_EDITORBUTTONS_H

class QDialog;

// The closing buttons of the fill editors, in a row at the dialog's foot. Picking: "&OK"
// accepts and "&Cancel" rejects. Editing libraries only: no "&OK", and "&Close" rejects.
void addEditorButtons(QDialog *dialog, bool pick);

#endif
