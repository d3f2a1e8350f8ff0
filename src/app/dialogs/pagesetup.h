#ifndef PARVANE_PAGESETUP_H
#define PARVANE_PAGESETUP_H

#include "app/dialogs/newfiledlg.h"

#include <QList>

#include <memory>

class CTDocObject;
class CTDocument;
class CTPage;
class CTSection;
class QStyle;

// File > Page Setup: the new-document dialog as an editor of the open document's page layout,
// for the whole document or what is selected in the layout tree. OK applies the values as one
// undo step "Page setup".
class CTPageSetup : public CTNewFileDlg
{
    Q_OBJECT
public:
    CTPageSetup(CTDocument *document, QWidget *parent);
    ~CTPageSetup() override;

    QComboBox *applyToBox() const { return m_applyTo; }

public slots:
    void slotOnOK() override;
    void slotOnHelp() override;
    void slotApplyTo(int index);

private:
    void setPageSizeEnabled(bool on);
    void setArrangementEnabled(bool on);
    void apply();
    void applyToSection(CTSection *section);
    void applyMargins(CTPage *page);
    void applyToPages(const QList<CTDocObject *> &selected);

    CTDocument *m_document;
    QComboBox *m_applyTo = nullptr;
    std::unique_ptr<QStyle> m_style;
    QList<CTDocObject *> m_selected;
    int m_height = 0; // the results in points
    int m_width = 0;
};

#endif
