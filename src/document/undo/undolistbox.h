#ifndef PARVANE_UNDOLISTBOX_H
#define PARVANE_UNDOLISTBOX_H

#include <QListWidget>

// The popup list of an undo or redo button: the frame names, next to undo (or redo) first.
// Choosing row k undoes (or redoes) k + 1 actions; while choosing, rows 0 to k are selected.
// All mouse input reaches the handlers in the list's own coordinates, wherever the pointer is.
class CTUndoListBox : public QListWidget
{
public:
    CTUndoListBox(QWidget *parent, const char *name, Qt::WindowFlags flags);
    ~CTUndoListBox() override;

    void openList();
    void closeList();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool dispatchMouse(QEvent *event, QPoint offset);
    bool insideFrame(QPoint pos) const;
    int rowAtHeight(int y) const;
    void chooseRow(int row);
    void setRowsSelected(int first, int last, bool selected);
    void moveCurrent(int row);
    int pageRows() const;
    void replay(int row);
};

#endif
