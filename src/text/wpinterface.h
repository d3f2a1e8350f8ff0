#ifndef PARVANE_WPINTERFACE_H
#define PARVANE_WPINTERFACE_H

#include <QColor>
#include <QObject>

class CTDockBar;
class QMenu;

// The bridge between the current word processor and the main window: it keeps the text tool
// bar of the Object Bar in step with the attributes at the caret or in the selection, shows the
// text's context menu and reports text colours to the document colour swatches.
class CTWPInterface : public QObject
{
    Q_OBJECT
public:
    // Connects to the current word processor, and to the swatches when the main window has them.
    CTWPInterface();
    ~CTWPInterface() override;

    // The context menu's items, without showing it.
    void fillPopupMenu(QMenu *menu) const;

    // The colours and the alignment last passed on live for the whole run, shared by every
    // document; tests start from "nothing passed on yet".
    static void resetRemembered();

public slots:
    // No selection: the tool bar shows the typing attributes.
    void updateButtonViews();
    void popupMenu();
    // After a selection repaint: the tool bar shows the reference character's attributes, and
    // nothing for the values the mask calls mixed.
    void setSelectMask(long mask);
    // Whenever the caret is shown or the selection changes: the alignment buttons show the
    // caret's paragraph's alignment, or the one the selected paragraphs share.
    void showAlignment();

signals:
    // A text colour to show: 0 the text colour, 3 the text background.
    void colorChanging(int index, QColor color);

private:
    static CTDockBar *objectBar();
};

#endif
