#ifndef PARVANE_GUIDES_H
#define PARVANE_GUIDES_H

#include <QColor>
#include <QObject>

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
// document in the "Guides" element. The view's tools move, create and draw them
// (tools/guides/guidetool.h).
class CTGuides : public QObject
{
    Q_OBJECT
public:
    using GuideList = std::vector<std::unique_ptr<CTGuideLine>>;

    CTGuides();
    ~CTGuides() override;

    // Appends a guide unless one of that orientation lies at that position; true when appended.
    bool addGuide(int orientation, int position, const QColor &color);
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
    void startNewGuide(int orientation);
    void endNewGuide();
    int newGuideOrientation() const { return m_newOrientation; }
    int newGuidePosition() const { return m_newPosition; }

private:
    GuideList m_guides; // creation order
    QColor m_defaultColor;
    bool m_snap = true;
    int m_snappingDistance = 15;
    int m_newOrientation = 2; // 2: no guide being created
    int m_newPosition = -1000;
};

#endif
