#ifndef PARVANE_ARTTEXTTOOLBAR_H
#define PARVANE_ARTTEXTTOOLBAR_H

#include "arttext/arttexthost.h"

#include <QPointer>

#include <array>

class CTDockBar;
class CTDockToolButton;
class QComboBox;
class QMenu;
class QPushButton;
class QSpinBox;

// The art text tool bar on the main window's Object Bar: font, text, contour, letter distance,
// the text fill and the shadow kind, and while a shadow kind is set the shadow fill and size.
// It also runs the windows that editing an art text opens: the colour dialog, "Edit Text",
// "ArtText Properties" and the context menu.
class CTArtTextToolBar : public ArtTextHost
{
public:
    // Item ids on the Object Bar: the main tools share 0, the shadow tools count from 1.
    enum Id {
        MainToolId = 0,
        ShadowColorId = 1,
        ShadowPatternId = 2,
        ShadowGradientId = 3,
        ShadowImageId = 4,
        SizeResetId = 5,
        StepXId = 6,
        StepYId = 7,
    };

    bool objectBarEmpty() override;
    void buildToolBar(CTArtText *art) override;
    void addShadowTools(CTArtText *art) override;
    void removeShadowTools() override;
    void clearToolBar() override;
    bool hasToolBar() const override;
    bool isOn(Button button) const override;
    void setOn(Button button, bool on) override;
    void setSpinValue(Spin spin, int value) override;
    bool currentFont(QString *name, QString *file) const override;

    QColor chooseColor(const QColor &initial) override;
    std::optional<QString> editText(const QString &text) override;
    bool editProperties(CTArtText *art) override;
    MenuItem contextMenu(const QPoint &screenPos, bool adjustable, bool parallel) override;

    // The context menu's items, ticked as given; each item's data is its MenuItem.
    static void fillContextMenu(QMenu *menu, bool adjustable, bool parallel);

    // The tool bar's widgets while it is up, else null.
    CTDockToolButton *button(Button button) const;
    QSpinBox *spin(Spin spin) const;
    QComboBox *fontCombo() const;
    QPushButton *editTextButton() const;

private:
    CTDockToolButton *addButton(CTDockBar *bar, CTArtText *art, Button button, int id);
    QSpinBox *addSpin(CTDockBar *bar, Spin spin, int value, int maximum, int id);

    QPointer<QComboBox> m_fontCombo;
    QPointer<QPushButton> m_editText;
    std::array<QPointer<CTDockToolButton>, SizeResetButton + 1> m_buttons;
    std::array<QPointer<QSpinBox>, StepYSpin + 1> m_spins;
};

#endif
