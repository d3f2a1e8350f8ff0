#ifndef PARVANE_PAGECTRL_H
#define PARVANE_PAGECTRL_H

#include "views/navigation/pagelist.h"
#include "views/navigation/tooltip.h"
#include "views/widget.h"

#include <QColor>
#include <QFont>

#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
class QMenu;
class QPainter;

// A strip of painted tabs, one per page, 16 pixels high and exactly as wide as its tabs; its
// owner scrolls it by moving it. The tabs of the current spread are white and open upwards, the
// others grey. Every change of page, insertion and deletion is first offered through a
// permission signal whose flag any receiver may clear, then announced by a done signal.
class CTPageCtrl : public CTWidget
{
    Q_OBJECT
public:
    CTPageCtrl(QWidget *parent, int count, bool fixedWidth, bool inPlaceRename, bool multiSelect,
               const QString &before, const QString &after, int spreadStep, int firstSpread,
               Qt::WindowFlags flags = {}, const char *name = nullptr);
    ~CTPageCtrl() override;

    // The menu commands without their dialogs; false when refused.
    bool insertPages(int after, int count);
    bool deletePages(int first, int count);
    void setCurrentPage(int index);
    void setSpreads(int first, int step);
    void setTabWidth(int width);
    void setMaxNameLength(int length);
    // Names every page by its number between the two texts.
    void renamePages(const QString &before, const QString &after);

    // Right end and text-box width of tab i.
    int tabRight(int index) const;
    int tabTextWidth(int index) const;
    // The tab under x in the strip's coordinates; the last one beyond the end, 0 when empty.
    int tabAt(int x) const;
    // The first index of the spread holding index.
    int alignToSpread(int index) const;
    // The indexes [first, end) of the spread that starts at index.
    std::pair<int, int> spreadRange(int index) const;
    // The tab's name as drawn: shortened to fit a fixed-width tab.
    QString shownName(int index) const;

    int pageCount() const { return m_count; }
    int currentPage() const { return m_current; }
    int tabWidth() const { return m_tabWidth; }
    int spreadStep() const { return m_spreadStep; }
    int firstSpread() const { return m_firstSpread; }
    bool fixedWidth() const { return m_fixedWidth; }
    bool inPlaceRename() const { return m_inPlaceRename; }
    bool multiSelect() const { return m_multiSelect; }
    QString beforeText() const { return m_pages.before(); }
    QString afterText() const { return m_pages.after(); }
    const CTPageList &pages() const { return m_pages; }
    QLineEdit *editor() const { return m_editor; }
    QMenu *popupMenu() const { return m_popup; }
    const CTToolTip &toolTips() const { return m_tips; }
    // How often the tabs were laid out: once per change of names or count.
    int layoutCount() const { return m_layoutCount; }

public slots:
    void slotInsertPages();
    void slotDeletePages();
    void slotRenamePage();
    void slotWasRenamed();
    void slotTextChanged(const QString &text);

signals:
    void signalCanChangePage(uint from, uint to, bool &allowed);
    void signalPageWasChanged(uint from, uint to);
    void signalCanInsertPages(uint after, uint count, bool &allowed);
    void signalPageWasInserted(uint after, uint count);
    void signalCanDeletePages(uint first, uint count, bool &allowed);
    void signalPagesWasDeleted(uint first, uint count);
    void signalPageWasRenamed();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Tab positions, the strip's size and the tool tips, after a change of names or count.
    void layoutTabs();
    void selectSpread(int index);
    void deselectAll();
    void fillPopup();
    void drawTab(QPainter &painter, int index, bool lowestOfRange);
    int nameWidth(const QString &name) const;

    CTPageList m_pages;
    int m_count = 0;
    int m_current = -1; // -1 while the strip is empty
    bool m_fixedWidth;
    bool m_inPlaceRename;
    bool m_multiSelect;
    int m_firstSpread;
    int m_spreadStep;
    int m_tabWidth = 45;
    int m_ellipsisWidth = 0;
    int m_maxNameLength = 24;
    int m_layoutCount = 0;
    QString m_oldName;
    QColor m_selectedColor = QColor(255, 255, 255);
    QColor m_otherColor = QColor(155, 155, 155);
    QFont m_font;
    // Right ends and text-box widths of tabs of their own width; empty on a fixed-width strip.
    std::vector<int> m_rights;
    std::vector<int> m_widths;
    QLineEdit *m_editor = nullptr;
    QMenu *m_popup = nullptr;
    CTToolTip m_tips;
};

#endif
