#ifndef PARVANE_ARTTEXTHOST_H
#define PARVANE_ARTTEXTHOST_H

#include <QColor>
#include <QString>

#include <optional>

class CTArtText;
class QPoint;

// The art text's tool bar on the main window's Object Bar and the windows that editing an art
// text opens, as art texts see them. The program implements it over its widgets and dialogs and
// makes it current; without it (a model used alone) there is no tool bar, every button is off
// and every dialog and menu is cancelled.
class ArtTextHost
{
public:
    // The tool buttons that the art text switches on and off.
    enum Button {
        WidthResetButton,
        ContourColorButton,
        DistanceResetButton,
        TextColorButton,
        TextPatternButton,
        TextGradientButton,
        TextImageButton,
        AdjustableButton,
        ParallelButton,
        ShadowColorButton,
        ShadowPatternButton,
        ShadowGradientButton,
        ShadowImageButton,
        SizeResetButton,
    };
    // The spin boxes of the tool bar.
    enum Spin { WidthSpin, DistanceSpin, StepXSpin, StepYSpin };
    // The items of the context menu; NoItem when it was dismissed.
    enum MenuItem { NoItem = 0, AdjustableItem = 1, ParallelItem = 2, PropertiesItem = 3 };

    virtual ~ArtTextHost();

    // Takes the Object Bar's placeholder out; true when no other item is left in it.
    virtual bool objectBarEmpty();
    // Empties the Object Bar, deleting its widgets, and fills it with the art text's main tool
    // bar, whose items call the art text's slots.
    virtual void buildToolBar(CTArtText *art);
    // Appends the shadow tools to the art text's tool bar; nothing without that tool bar.
    virtual void addShadowTools(CTArtText *art);
    virtual void removeShadowTools();
    // Empties the Object Bar, deleting its widgets, when it holds an art text tool bar, and
    // puts the bar's placeholder back.
    virtual void clearToolBar();
    // True while the Object Bar holds an art text tool bar.
    virtual bool hasToolBar() const;
    // A button that is not on the bar is off, and switching it changes nothing.
    virtual bool isOn(Button button) const;
    virtual void setOn(Button button, bool on);
    // Changes a spin box as a click on its arrows does, so that the art text hears of it;
    // nothing when the box is not on the bar.
    virtual void setSpinValue(Spin spin, int value);
    // The font list's current entry: its family name and its file; false without one.
    virtual bool currentFont(QString *name, QString *file) const;

    // The colour dialog started on the colour; the invalid colour when cancelled.
    virtual QColor chooseColor(const QColor &initial);
    // The "Edit Text" dialog on the text; nothing when cancelled.
    virtual std::optional<QString> editText(const QString &text);
    // The "ArtText Properties" dialog on the art text's values, which it changes on OK; false
    // when cancelled.
    virtual bool editProperties(CTArtText *art);
    // The context menu at the screen position, with the shadow kinds ticked as given.
    virtual MenuItem contextMenu(const QPoint &screenPos, bool adjustable, bool parallel);

    // Never null: without a program the host without tool bar and dialogs.
    static ArtTextHost *current();
    static void setCurrent(ArtTextHost *host);
};

#endif
