#ifndef PARVANE_GUIDES_H
#define PARVANE_GUIDES_H

#include <QColor>
#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

class CTOpen;
class CTXmlWriter;

// One guide line across the document view: a plain record, copied memberwise.
struct CTGuideLine
{
    int orientation = 0; // 1 vertical (at an x position), 0 horizontal (at a y position)
    int position = 0; // document units from the top-left corner of page 1
    QColor color;

    friend bool operator==(const CTGuideLine &, const CTGuideLine &) = default;
};

// The guide lines of a document and their snapping settings. The guides are stored with the
// document in the "Guides" element. The view's tools move, create, draw and snap to them
// (tools/guides/guidetool.h); what they change here is recorded for undo.
class CTGuides : public QObject
{
    Q_OBJECT
public:
    using GuideList = std::vector<std::unique_ptr<CTGuideLine>>;

    CTGuides();
    ~CTGuides() override;

    // Appends a guide unless one of that orientation lies at that position; true when appended.
    bool addGuide(int orientation, int position, const QColor &color);
    // Appends a copy as it is, without the test for a guide at the same place.
    void appendGuide(const CTGuideLine &guide);
    // Removes (and deletes) the guide matching orientation, position and colour; false when
    // none does.
    bool removeMatching(const CTGuideLine &guide);
    CTGuideLine *findMatching(const CTGuideLine &guide) const;
    bool guideAt(int orientation, int position) const;
    const GuideList &guideList() const { return m_guides; }
    bool isEmpty() const { return m_guides.empty(); }

    bool snap() const { return m_snap; }
    void setSnap(bool on) { m_snap = on; }
    int snappingDistance() const { return m_snappingDistance; }
    void setSnappingDistance(int distance) { m_snappingDistance = distance; }
    QColor defaultColor() const { return m_defaultColor; }
    void setDefaultColor(const QColor &color) { m_defaultColor = color; }

    // "Guides" with one empty "GuideLine" per guide; written even without guides.
    void writeXml(CTXmlWriter *writer, bool flag) const;
    // Appends the "GuideLine" children of the current "Guides" element as they are, duplicates
    // included; other children are passed over.
    void readXml(CTOpen *reader, bool flag);

    // Creating a guide dragged out of a ruler: orientation 0 horizontal, 1 vertical.
    void startNewGuide(int orientation) { m_newOrientation = orientation; }
    void setNewGuideOrientation(int orientation) { m_newOrientation = orientation; }
    void endNewGuide();
    int newGuideOrientation() const { return m_newOrientation; }
    // Where the rubber line of the guide being dragged lies, relative to page 1; -1000: none.
    int newGuidePosition() const { return m_newPosition; }
    void setNewGuidePosition(int position) { m_newPosition = position; }

    // The guide within tolerance of a point relative to page 1, horizontal guides first; it
    // becomes the current guide.
    bool hitTest(int x, int y, int tolerance);
    // The guide being moved, or the one whose context menu is open.
    CTGuideLine *currentGuide() const { return m_currentGuide; }
    void setCurrentGuide(CTGuideLine *guide) { m_currentGuide = guide; }
    // Where the context menu was opened, in viewport pixels; the copy starts from its page.
    QPoint pressPos() const { return m_pressPos; }
    void setPressPos(const QPoint &pos) { m_pressPos = pos; }
    // The guide-hover cursor is set on the view.
    bool cursorSet() const { return m_cursorSet; }
    void setCursorSet(bool on) { m_cursorSet = on; }

public slots:
    void slotDelGuideLine();
    void slotDelVerGuides();
    void slotDelHorGuides();
    void slotDelAllGuideLines();

private:
    void deleteOrientation(int orientation, const char *name);

    GuideList m_guides; // creation order
    QColor m_defaultColor;
    bool m_snap = true;
    int m_snappingDistance = 15;
    int m_newOrientation = 2; // 2: no guide being created
    int m_newPosition = -1000;
    CTGuideLine *m_currentGuide = nullptr;
    QPoint m_pressPos;
    bool m_cursorSet = false;
};

#endif
