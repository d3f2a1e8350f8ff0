#ifndef PARVANE_DOCKBAR_H
#define PARVANE_DOCKBAR_H

#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <QWidget>

class CTDockBar;
class QAction;
class QKeyEvent;
class QPushButton;

// One registered control of a dock bar. The widget is a child of the bar's content widget and
// is not owned by the record.
struct DockItem
{
    // Guarded: a control deleted by its maker without being removed is skipped.
    QPointer<QWidget> widget;
    int width = 0;
    int height = 0;
    // The caller's key; -1 for separators. Several items may share one.
    int id = 0;
    bool separator = false;
};

// The content widget of a dock bar: arranges the registered controls in rows (horizontal) or
// columns (vertical) that wrap at the available size, behind a toggle that floats the bar.
class CTDockBarPrivate : public QWidget
{
    Q_OBJECT
public:
    explicit CTDockBarPrivate(CTDockBar *owner);

    void arrange(QSize available);
    // Handle and custom widget for single-widget mode, by the content widget's own size.
    void placeCustomWidget();

    QPushButton *handleButton() const { return m_handle; }
    Qt::Orientation orientation() const { return m_orientation; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CTDockBar *m_owner;
    QPushButton *m_handle;
    Qt::Orientation m_orientation;
    bool m_arranging = false;
};

// The program's tool bar: a tool bar docked in the main window that carries a content widget
// with the controls. Callers create each control as a child of contentWidget(), register it
// with its size and an id, and finish with updateBar(). Docked bars re-wrap whenever the main
// window changes size.
class CTDockBar : public QObject
{
    Q_OBJECT
public:
    CTDockBar(QMainWindow *mainWindow, const QString &label);
    ~CTDockBar() override;

    void addWidget(QWidget *widget, int width, int height, int id);
    // A negative index inserts at the front, one at or past the end appends.
    void insertWidget(int index, QWidget *widget, int width, int height, int id);
    void addSeparator();
    void removeWidgetAt(int index, bool deleteWidget);
    // The first item with the id, separators included.
    void removeWidget(int id, bool deleteWidget);
    // The first item with the id that is not a separator.
    QWidget *findWidget(int id) const;
    QWidget *widgetAt(unsigned index) const;
    int indexOf(int id) const;
    int count() const;
    void clear(bool deleteWidgets);
    // Single-widget mode: one caller-made child of the content widget fills the bar.
    void setCustomWidget(QWidget *widget, int width, int height);
    // Arranges and shows every item.
    void updateBar();
    // Arranges for the main window's current size.
    void layoutItems();

    CTDockBarPrivate *contentWidget() const { return m_content; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMainWindow *mainWindow() const { return m_mainWindow; }
    QWidget *customWidget() const { return m_customWidget; }
    bool isDocked() const { return m_docked; }
    const QList<DockItem> &items() const { return m_items; }
    QString label() const { return m_label; }
    void setLabel(const QString &label);

public slots:
    // Docks (true) or floats (false) the content widget.
    void MakeDock(bool dock);
    // Re-arranges after the bar's own tool bar moved; other tool bars are ignored.
    void slotToolBarPosiotionChanged(QToolBar *toolBar);

signals:
    void signalToolbarMustDocked(bool dock);
    void signalToolbarWasDocked(bool docked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class CTDockBarPrivate;

    void init();
    // Hands the keyboard back to the document, or without one to the main window, after the
    // bar was used; from a field of the bar too when evenFromField is set.
    void giveKeysBack(bool evenFromField);
    void giveKeysBackLater(bool evenFromField);
    // A key typed into a field of the bar that belongs to the text edited; true when the text
    // took it.
    bool passKeyToText(QObject *field, QKeyEvent *event);
    void watchClicks(QWidget *widget);
    bool isItemWidget(const QObject *object) const;
    bool isInBar(const QObject *object) const;
    // In a field typed into (an edit, a spin box, an editable combo), or the field itself.
    bool takesTyping(const QWidget *widget) const;
    bool isNumberField(const QObject *object) const;
    // The list of a combo of the bar.
    bool isComboList(const QObject *object) const;
    void removeItem(int index, bool deleteWidget);
    void dropCustomWidget(bool deleteWidget);

    QPointer<QMainWindow> m_mainWindow;
    QPointer<QWidget> m_customWidget;
    QPointer<CTDockBarPrivate> m_content;
    QPointer<QToolBar> m_toolBar;
    QAction *m_contentAction = nullptr;
    QList<DockItem> m_items;
    bool m_docked = true;
    QString m_label;
};

#endif
