#include "arttext/artdlg.h"

#include "app/dialogexec.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "pictures/pixmap.h"

CTArtDlg::CTArtDlg(QWidget *parent, const char *name) : QDialog(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("ArtText Properties"));
    setModal(true);
    addOkCancelButtons(this);
}

CTArtDlg::~CTArtDlg()
{
    if (fillPicture)
        fillPicture->release();
}

void CTArtDlg::setDefaults()
{
    contourWidth = 1;
    letterDistance = 5;
    text = QStringLiteral("ArtText");
    contourPen = QPen(QColor(255, 0, 0), 0);
    textFillKind = 0;
    shadowFillKind = 0;
    drawingText = true;
    textPattern = std::make_unique<CTPatternEdit>();
    textPattern->setBkgColor(QColor(255, 255, 0));
    shadowPattern = std::make_unique<CTPatternEdit>();
    shadowPattern->setBkgColor(QColor(125, 125, 125));
    textGradient = std::make_unique<CTGradientFieldEdit>();
    shadowGradient = std::make_unique<CTGradientFieldEdit>();
}
