#ifndef PARVANE_DOCKTOOLBUTTON_H
#define PARVANE_DOCKTOOLBUTTON_H

#include <QAbstractButton>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <optional>

class QTimer;

// The small picture button of the dock bars: a picture with separate off and on pictures,
// optionally a text label under it, flat until the mouse passes over it (auto-raise), and a
// popup menu that opens when the button is held down for a while.
class CTDockToolButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QIcon onIconSet READ onIconSet WRITE setOnIconSet)
    Q_PROPERTY(QIcon offIconSet READ offIconSet WRITE setOffIconSet)
    Q_PROPERTY(bool usesBigPixmap READ usesBigPixmap WRITE setUsesBigPixmap)
    Q_PROPERTY(bool usesTextLabel READ usesTextLabel WRITE setUsesTextLabel)
    Q_PROPERTY(QString textLabel READ textLabel WRITE setTextLabel)
    Q_PROPERTY(int popupDelay READ popupDelay WRITE setPopupDelay)
    Q_PROPERTY(bool autoRaise READ autoRaise WRITE setAutoRaise)
    Q_PROPERTY(bool on READ isOn WRITE setOn)
public:
    explicit CTDockToolButton(QWidget *parent = nullptr, const char *name = nullptr);
    // Draws an arrow instead of a picture and repeats while held.
    CTDockToolButton(Qt::ArrowType arrow, QWidget *parent, const char *name = nullptr);
    // An auto-raise button whose clicked() runs the receiver's slot (a SLOT() signature).
    CTDockToolButton(const QPixmap &pixmap, const QString &textLabel, const QObject *receiver,
                     const char *slot, QWidget *parent, const char *name = nullptr);
    CTDockToolButton(const QIcon &iconSet, const QString &textLabel, const QObject *receiver,
                     const char *slot, QWidget *parent, const char *name = nullptr);
    ~CTDockToolButton() override;

    virtual void setIconSet(const QIcon &iconSet, bool on);
    void setOnIconSet(const QIcon &iconSet) { setIconSet(iconSet, true); }
    void setOffIconSet(const QIcon &iconSet) { setIconSet(iconSet, false); }
    // The pictures for a state: the on set when asked for on and there is one, else the off
    // set, made again from the button's pixmap whenever that pixmap changed.
    QIcon iconSet(bool on) const;
    QIcon onIconSet() const { return iconSet(true); }
    QIcon offIconSet() const { return iconSet(false); }

    // The button's own picture, from which the off set is made.
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }

    // The menu is not owned; a deleted menu simply no longer opens.
    void setPopup(QMenu *popup);
    QMenu *popup() const { return m_popup; }
    void setPopupDelay(int milliseconds) { m_popupDelay = milliseconds; }
    int popupDelay() const { return m_popupDelay; }
    void setAutoRaise(bool autoRaise) { m_autoRaise = autoRaise; }
    bool autoRaise() const { return m_autoRaise; }

    QString textLabel() const { return m_textLabel; }
    bool usesTextLabel() const { return m_usesTextLabel; }
    bool usesBigPixmap() const { return m_usesBigPixmap; }
    bool isOn() const { return isChecked(); }
    // Flat buttons look raised only while the mouse is over them.
    bool isRaised() const;

    QSize sizeHint() const override;

public slots:
    virtual void setUsesBigPixmap(bool enable);
    virtual void setUsesTextLabel(bool enable);
    // With tip, the label becomes the tool tip unless it is shown under the picture.
    virtual void setTextLabel(const QString &label, bool tip);
    virtual void setToggleButton(bool enable);
    // For toggle buttons only.
    virtual void setOn(bool on);
    void setTextLabel(const QString &label);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void drawButton(QPainter *painter);
    virtual void drawButtonLabel(QPainter *painter);
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private slots:
    void popupTimerDone();
    void popupPressed();

private:
    void init();
    // The picture constructors: an auto-raise button with its label and its click receiver.
    void initTool(const QString &textLabel, const QObject *receiver, const char *slot);
    QPixmap picture(const QIcon &iconSet, QIcon::Mode mode) const;
    // Changes what the button shows: repaint, and a new size when shown.
    void setLook(bool &field, bool enable);
    QPoint popupPosition() const;
    bool sunkenWhenOn() const { return isChecked() && !m_onIconSet; }

    QString m_textLabel;
    mutable std::optional<QIcon> m_offIconSet;
    std::optional<QIcon> m_onIconSet;
    // The pixmap the off set was last made from; 0 when a caller gave the off set.
    mutable qint64 m_offSetSource = 0;
    QPixmap m_pixmap;
    bool m_usesTextLabel = false;
    bool m_usesBigPixmap = false;
    bool m_hasArrow = false;
    QPointer<QMenu> m_popup;
    QTimer *m_popupTimer = nullptr;
    int m_popupDelay = 600;
    bool m_autoRaise = false;
    bool m_savedAutoRepeat = false;
    Qt::ArrowType m_arrowType = Qt::LeftArrow;
};

#endif
