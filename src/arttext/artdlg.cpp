/*
 * Edits the properties of an art text in a modal dialog with a live preview. setDefaults() or
 * setValuesFrom() loads the dialog's fields and controls, the slots change them as the user edits,
 * and applyTo() writes them into an art text, which the preview does with a temporary one at each
 * paint. Text and shadow share one numbering of fill kinds: 0 colour, 1 pattern, 2 gradient, 3
 * picture. The picture is held by counted use, so code that takes or drops it must keep acquire()
 * and release() in balance.
 */
#include "arttext/artdlg.h"

#include "app/helplauncher.h"
#include "app/parvane.h"
#include "app/widgets/numberinput.h"
#include "app/widgets/textfit.h"
#include "arttext/arttext.h"
#include "arttext/arttextpictures.h"
#include "colour/pickers/colordialog.h"
#include "document/editorhost.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "pictures/pixmap.h"
#include "text/editing/textentryvalidator.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

const QColor artDlgGrey(125, 125, 125);

QGroupBox *artDlgGroup(QWidget *parent, const char *title, const QRect &geometry,
                       const char *name = "NoName")
{
    auto *group = new QGroupBox(QString::fromLatin1(title), parent);
    group->setObjectName(QLatin1String(name));
    group->setAlignment(Qt::AlignHCenter);
    group->setGeometry(geometry);
    return group;
}

// Creates a control at a place counted from its parent's corner. The parent owns it and deletes
// it.
template<typename Widget>
Widget *artDlgControl(QWidget *parent, const QRect &geometry, const char *name = "NoName")
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton *artDlgButton(QWidget *parent, const char *text, const QRect &geometry,
                          const char *name = "NoName")
{
    auto *button = artDlgControl<QPushButton>(parent, geometry, name);
    button->setText(QString::fromLatin1(text));
    return button;
}

QSpinBox *artDlgSpin(QWidget *parent, const QRect &geometry)
{
    auto *spin = artDlgControl<WholeSpinBox>(parent, geometry);
    spin->setRange(1, 9);
    return spin;
}

void artDlgIcon(QWidget *parent, ArtTextPictures::Picture picture, const QRect &geometry)
{
    auto *label = artDlgControl<QLabel>(parent, geometry);
    label->setPixmap(ArtTextPictures::picture(picture));
}

// The contour colour and width on a line, over white.
class ArtDlgContourSample : public QWidget
{
public:
    explicit ArtDlgContourSample(CTArtDlg *dialog, QWidget *parent)
        : QWidget(parent), m_dialog(dialog)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Works on a copy, as contourPen does not carry the width; contourWidth does. That may lie
        // outside the spin box's range after setValuesFrom(), so the sample limits it: 12 is drawn
        // 9 wide.
        QPen pen = m_dialog->contourPen;
        pen.setWidth(qBound(1, m_dialog->contourWidth, 9));
        // A flat cap keeps a thick line from running past its ends at 6 and 74.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(6, 15, 74, 15);
    }

private:
    CTArtDlg *m_dialog;
};

// The dialog's values drawn by an art text of its own, in the current font.
class ArtDlgPreview : public QWidget
{
public:
    explicit ArtDlgPreview(CTArtDlg *dialog) : QWidget(dialog), m_dialog(dialog) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Built anew at each paint, so a changed field needs no more than preview->update() to
        // show.
        CTArtText art;
        m_dialog->applyTo(&art);
        // The preview shows the picture without holding a use of it.
        art.setFillPicture(nullptr);
        // Set after the picture is dropped, so that the rendering has the image to fill with
        // although the art text no longer holds the picture.
        art.fillPixmap = m_dialog->fillPixmap;
        QPainter p(this);
        p.drawPixmap(0, 0, art.renderPreview());
    }

private:
    CTArtDlg *m_dialog;
};

} // namespace

// Lays out and connects the controls. The values come afterwards, from setDefaults() or
// setValuesFrom().
CTArtDlg::CTArtDlg(QWidget *parent, const char *name)
    : QDialog(parent),
      textGradient(std::make_unique<CTGradientFieldEdit>()),
      shadowGradient(std::make_unique<CTGradientFieldEdit>()),
      textPattern(std::make_unique<CTPatternEdit>()),
      shadowPattern(std::make_unique<CTPatternEdit>())
{
    setObjectName(QLatin1String(name));
    setModal(true);
    setWindowTitle(QStringLiteral("ArtText Properties"));
    resize(560, 450);

    QGroupBox *contour = artDlgGroup(this, "Contour", QRect(10, 10, 100, 140));
    contour->setFixedSize(100, 140);
    QPushButton *contourColor
            = artDlgButton(contour, " Color ", QRect(10, 20, 80, 30), "Colorcontur");
    connect(contourColor, &QPushButton::clicked, this, &CTArtDlg::slotW_color_contur);
    contourSample = new ArtDlgContourSample(this, contour);
    contourSample->setGeometry(10, 60, 80, 30);
    artDlgIcon(contour, ArtTextPictures::ContourWidth, QRect(20, 100, 24, 30));
    widthSpinBox = artDlgSpin(contour, QRect(50, 100, 40, 30));

    QGroupBox *distance = artDlgGroup(this, "Distance", QRect(10, 160, 100, 60));
    artDlgIcon(distance, ArtTextPictures::LetterDistance, QRect(20, 20, 24, 30));
    distanceSpinBox = artDlgSpin(distance, QRect(50, 20, 40, 30));

    QGroupBox *fill = artDlgGroup(this, "Fill", QRect(120, 10, 220, 210));
    // Positions count from the enclosing group: (5, 20) inside Fill at (120, 10) is (125, 30) in
    // the dialog.
    QGroupBox *textFill = artDlgGroup(fill, "Text", QRect(5, 20, 100, 180), "Filltext");
    colorTextButton = artDlgButton(textFill, "Color", QRect(10, 20, 80, 30));
    patternTextButton = artDlgButton(textFill, "Pattern", QRect(10, 60, 80, 30));
    gradientTextButton = artDlgButton(textFill, "Gradient", QRect(10, 100, 80, 30));
    imageTextButton = artDlgButton(textFill, "Image", QRect(10, 140, 80, 30));
    // The buttons are checkable but belong to no exclusive group, so a click toggles just the one
    // pressed. The slots call showTextKind() to leave only the button of the current kind down.
    for (QPushButton *button :
         {colorTextButton, patternTextButton, gradientTextButton, imageTextButton})
        button->setCheckable(true);
    connect(colorTextButton, &QPushButton::clicked, this, &CTArtDlg::slotW_color);
    connect(patternTextButton, &QPushButton::clicked, this, &CTArtDlg::slotW_pattern);
    connect(gradientTextButton, &QPushButton::clicked, this, &CTArtDlg::slotW_gradient);
    connect(imageTextButton, &QPushButton::clicked, this, &CTArtDlg::slotW_image);

    QGroupBox *shadow = artDlgGroup(fill, "Shadow", QRect(110, 20, 100, 180));
    m_shadowChoices = new QButtonGroup(shadow);
    const char *const choiceTexts[] = {"Color", "Pattern", "Gradient", "Image"};
    QRadioButton *choices[4];
    for (int id = 0; id < 4; ++id) {
        // The id is both the shadow's fill kind and its row: id 2 puts Gradient at y 100, level
        // with the text's Gradient button.
        choices[id] = artDlgControl<QRadioButton>(shadow, QRect(10, 20 + 40 * id, 60, 30));
        choices[id]->setText(QString::fromLatin1(choiceTexts[id]));
        m_shadowChoices->addButton(choices[id], id);
    }
    shadowColorChoice = choices[0];
    shadowPatternChoice = choices[1];
    shadowGradientChoice = choices[2];
    shadowImageChoice = choices[3];
    // idClicked comes from clicks and not from setChecked(), so the code can move the choice
    // without opening an editor.
    connect(m_shadowChoices, &QButtonGroup::idClicked, this, &CTArtDlg::slotW_shadow);

    QGroupBox *font = artDlgGroup(this, "Font Name", QRect(350, 10, 200, 210), "Fontfont");
    font->setFixedSize(200, 210);
    fontEdit = artDlgControl<QLineEdit>(font, QRect(10, 20, 180, 20), "LEFontName");
    fontList = artDlgControl<QListWidget>(font, QRect(10, 45, 180, 155), "LBFontName");
    connect(fontList, &QListWidget::itemSelectionChanged, this, &CTArtDlg::slotFontNameListBox);

    QGroupBox *textGroup = artDlgGroup(this, "Text", QRect(10, 220, 540, 60));
    // As far from the frame's right side as from its left.
    textEdit = artDlgControl<QLineEdit>(textGroup, QRect(10, 20, 520, 30));
    // The old weight 30 lies nearest to light.
    textEdit->setFont(QFont(QStringLiteral("arial"), 16, QFont::Light));
    textEdit->setMaxLength(CTArtText::maxCharacters);
    TextEntryValidator::install(textEdit);
    connect(textEdit, &QLineEdit::textChanged, this, &CTArtDlg::slotW_string);

    preview = new ArtDlgPreview(this);
    preview->setGeometry(10, 290, 540, 110);

    okButton = artDlgButton(this, "OK", QRect(95, 410, 80, 30));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton *cancel = artDlgButton(this, "Cancel", QRect(240, 410, 80, 30));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *help = artDlgButton(this, "Help", QRect(385, 410, 80, 30));
    connect(help, &QPushButton::clicked, this, &CTArtDlg::slotW_help);
    okButton->setDefault(true);

    // The spin boxes are connected once their ranges are set.
    connect(widthSpinBox, &QSpinBox::valueChanged, this, &CTArtDlg::slotW_width);
    connect(distanceSpinBox, &QSpinBox::valueChanged, this, &CTArtDlg::slotW_distance);
    // Must stay last, when the controls exist and have their texts to be measured.
    growControlsToShowText(this);
}

// Passing null gives back the use the dialog holds and takes no other.
CTArtDlg::~CTArtDlg() { setFillPicture(nullptr); }

void CTArtDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The outline one pixel larger than the preview, which covers all but its far edges.
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // drawRect() reaches one pixel past the width and height: for a preview at (10, 290) of 540 by
    // 110, the lines at x 550 and y 400 stay visible.
    p.drawRect(preview->geometry());
}

QColor CTArtDlg::chooseColor(const QColor &initial)
{
    // The colour dialog gets a copy, so the caller's colour changes only through the value
    // returned. The callers take an invalid colour as cancelled.
    QColor color = initial;
    return CTColorDialog::getColor(0, color, nullptr, false);
}

// Takes over a use the caller already has and releases the one held before. A caller that merely
// borrows the picture must acquire() it first.
void CTArtDlg::setFillPicture(CTPixmap *picture)
{
    if (fillPicture)
        fillPicture->release();
    fillPicture = picture;
}

// Filling the controls from code gets here through their signals as well, so whoever wants OK
// greyed must do that after the filling.
void CTArtDlg::changed()
{
    okButton->setEnabled(true);
    preview->update();
}

void CTArtDlg::fillFontList()
{
    const CTParvane *window = CTParvane::instance();
    const QList<CTFontFileEntry> fonts = window ? window->fontTable() : QList<CTFontFileEntry>();
    fontList->clear();
    for (const CTFontFileEntry &entry : fonts)
        fontList->addItem(entry.familyName);
    // The first entry with the current name is selected, and its path replaces the stored one. A
    // name the table lacks leaves no row selected, which setDefaults() relies on. Rows keep the
    // table's order, since slotFontNameListBox() uses the row as an index into it.
    for (int i = 0; i < fonts.size(); ++i) {
        if (fonts.at(i).familyName == currentFontName) {
            currentFontFile = fonts.at(i).path;
            fontEdit->setText(fonts.at(i).familyName);
            fontList->setCurrentRow(i);
            fontList->item(i)->setSelected(true);
            break;
        }
    }
}

void CTArtDlg::setDefaults()
{
    fillFontList();
    // A new art text needs glyphs to show: when the current font is not among the fonts, it
    // starts with the first of them.
    if (fontList->selectedItems().isEmpty() && fontList->count() > 0)
        fontList->setCurrentRow(0);
    // A plain colour fill has no field of its own: it is the background colour of the pattern,
    // here and in the colour slots.
    textPattern->setBkgColor(QColor(255, 255, 0));
    shadowPattern->setBkgColor(artDlgGrey);
    // The members are set directly as well, because a spin box that already shows the value
    // reports no change.
    contourWidth = 1;
    letterDistance = 5;
    text = QStringLiteral("ArtText");
    contourPen = QPen(QColor(255, 0, 0), 0);
    widthSpinBox->setValue(1);
    distanceSpinBox->setValue(5);
    textFillKind = 0;
    shadowFillKind = 0;
    drawingText = true;
    showTextKind(0);
    setFillPicture(nullptr);
    fillPixmap = QImage();
    textEdit->setText(text);
    checkShadowChoice(0);
    plainShadowChoices();
}

void CTArtDlg::setValues()
{
    fillFontList();
    // slotW_string() overwrites text while setText() runs, so the field is given a copy.
    const QString shown = text;
    widthSpinBox->setValue(contourWidth);
    distanceSpinBox->setValue(letterDistance);
    textEdit->setText(shown);
    // Image is offered for the shadow only beside a picture filled text, since the shadow has no
    // picture of its own to draw on.
    if (textFillKind == 3) {
        for (QRadioButton *choice : {shadowImageChoice, shadowGradientChoice, shadowColorChoice})
            choice->setEnabled(true);
        shadowPatternChoice->setEnabled(false);
    } else {
        plainShadowChoices();
    }
    // Has to follow the filling above, which enables OK through changed(). From here on a reported
    // edit enables it again.
    okButton->setEnabled(false);
}

void CTArtDlg::setValuesFrom(const CTArtText &art)
{
    contourWidth = art.contourWidth;
    letterDistance = art.letterDistance;
    contourPen = art.contourPen;
    text = art.text;
    textFillKind = art.textFillKind;
    shadowFillKind = art.shadowFillKind;
    drawingText = art.drawingText;
    fillPixmap = art.fillPixmap;
    // Acquired before setFillPicture() releases the old picture: if both are the same, the count
    // must not drop to nothing in between.
    if (CTPixmap *picture = art.fillPicture())
        picture->acquire();
    setFillPicture(art.fillPicture());
    *textPattern = *art.textPattern;
    *shadowPattern = *art.shadowPattern;
    *textGradient = *art.textGradient;
    *shadowGradient = *art.shadowGradient;
    // Needed before setValues(), which looks this name up in the font list.
    currentFontName = art.fontName;
    currentFontFile = art.fontFile;
    showTextKind(textFillKind);
    checkShadowChoice(shadowFillKind);
    // Filling the controls reports their changes, which must not touch the values: a width
    // shown at its limit or a text shown cut stays as it is until the user changes it.
    const int width = contourWidth;
    const int distance = letterDistance;
    const QString whole = text;
    setValues();
    contourWidth = width;
    letterDistance = distance;
    text = whole;
}

// The patterns and gradients are assigned into the objects the art text already has, so later
// edits in the dialog do not reach it. The dialog's own values stay untouched, and the call can be
// repeated.
void CTArtDlg::applyTo(CTArtText *art) const
{
    art->contourWidth = contourWidth;
    art->letterDistance = letterDistance;
    art->fontName = currentFontName;
    art->fontFile = currentFontFile;
    art->text = text;
    art->contourPen = contourPen;
    art->textFillKind = textFillKind;
    art->drawingText = drawingText;
    art->shadowFillKind = shadowFillKind;
    *art->textPattern = *textPattern;
    *art->shadowPattern = *shadowPattern;
    *art->textGradient = *textGradient;
    *art->shadowGradient = *shadowGradient;
    // The art text gets a use of its own, apart from the dialog's, so either can let go of the
    // picture first. Null is passed on and clears the art text's picture.
    if (fillPicture)
        fillPicture->acquire();
    art->setFillPicture(fillPicture);
    art->fillPixmap = fillPixmap;
}

// ---------------------------------------------------------------------------------------------
// Buttons and choices

void CTArtDlg::showTextKind(int kind)
{
    // The order has to match the fill kinds, because the index is compared with the kind.
    QPushButton *const buttons[]
            = {colorTextButton, patternTextButton, gradientTextButton, imageTextButton};
    for (int k = 0; k < 4; ++k)
        buttons[k]->setChecked(k == kind);
}

void CTArtDlg::checkShadowChoice(int kind)
{
    // A kind without a button leaves the choice as it is.
    if (QAbstractButton *choice = m_shadowChoices->button(kind))
        choice->setChecked(true);
}

void CTArtDlg::plainShadowChoices()
{
    shadowImageChoice->setEnabled(false);
    for (QRadioButton *choice : {shadowColorChoice, shadowPatternChoice, shadowGradientChoice})
        choice->setEnabled(true);
}

// A shadow filled with the text's picture cannot keep it once the text turns to another fill, so
// it falls back to plain grey. Shadows of kind 0, 1 or 2 stay as they are.
void CTArtDlg::greyShadow()
{
    if (shadowFillKind != 3)
        return;
    shadowFillKind = 0;
    shadowPattern->setBkgColor(artDlgGrey);
    shadowColorChoice->setChecked(true);
}

void CTArtDlg::slotW_color()
{
    // drawingText is false while slotW_shadow() has its editor open; the text's fill is left alone
    // during that time.
    if (!drawingText)
        return;
    const QColor chosen = chooseColor(textPattern->bkgColor());
    if (!chosen.isValid()) {
        // The click has already toggled the button, so a cancelled choice must set the buttons
        // back to the kind still in force.
        showTextKind(textFillKind);
        return;
    }
    textPattern->setBkgColor(chosen);
    textFillKind = 0;
    showTextKind(0);
    plainShadowChoices();
    greyShadow();
    changed();
}

void CTArtDlg::slotW_pattern()
{
    if (!drawingText)
        return;
    // The editor hands back a separate pattern or null. textPattern is assigned only on success,
    // so cancelling loses nothing.
    std::unique_ptr<CTPatternEdit> edited = EditorHost::current()->editPattern(textPattern.get());
    if (!edited) {
        showTextKind(textFillKind);
        return;
    }
    *textPattern = *edited;
    showTextKind(1);
    plainShadowChoices();
    textFillKind = 1;
    greyShadow();
    changed();
}

void CTArtDlg::slotW_gradient()
{
    if (!drawingText)
        return;
    // Same course as the pattern: a null result keeps textGradient and the old kind.
    std::unique_ptr<CTGradientFieldEdit> edited
            = EditorHost::current()->editGradient(textGradient.get());
    if (!edited) {
        showTextKind(textFillKind);
        return;
    }
    *textGradient = *edited;
    showTextKind(2);
    plainShadowChoices();
    textFillKind = 2;
    greyShadow();
    changed();
}

void CTArtDlg::slotW_image()
{
    // Cancelled, the picture fill stays as it was.
    CTPixmap *picture = CTPixmap::insertFromLibrary();
    // A picture without a path counts as cancelled too, but it came with a use, which has to be
    // given back.
    if (!picture || picture->path().isEmpty()) {
        if (picture)
            picture->release();
        showTextKind(textFillKind);
        return;
    }
    // The use that came with the picture passes to the dialog, so there is no acquire() here.
    setFillPicture(picture);
    const QImage *display = picture->scaledPixmap(0, 0, true);
    // Without a display image the fill becomes an empty one, so that no image of the previous
    // picture remains.
    fillPixmap = display ? *display : QImage();
    showTextKind(3);
    // A new picture fill puts the shadow back to plain grey whatever it was before. The picture
    // becomes the shadow's fill only when the user then picks Image.
    shadowColorChoice->setChecked(true);
    for (QRadioButton *choice : {shadowImageChoice, shadowGradientChoice, shadowColorChoice})
        choice->setEnabled(true);
    shadowPatternChoice->setEnabled(false);
    drawingText = true;
    shadowPattern->setBkgColor(artDlgGrey);
    textFillKind = 3;
    shadowFillKind = 0;
    changed();
}

void CTArtDlg::slotW_shadow(int id)
{
    // Holds off the text's colour, pattern and gradient slots until the end of this method. Each
    // case leaves through break and not return, so that the flag is set back.
    drawingText = false;
    const int previous = shadowFillKind;
    bool chosen = false;
    switch (id) {
    case 0: {
        shadowColorChoice->setChecked(true);
        const QColor color = chooseColor(shadowPattern->bkgColor());
        if (color.isValid()) {
            shadowPattern->setBkgColor(color);
            shadowFillKind = 0;
            chosen = true;
        }
        break;
    }
    case 1:
        if (std::unique_ptr<CTPatternEdit> edited
            = EditorHost::current()->editPattern(shadowPattern.get())) {
            *shadowPattern = *edited;
            plainShadowChoices();
            shadowFillKind = 1;
            chosen = true;
        }
        break;
    case 2:
        if (std::unique_ptr<CTGradientFieldEdit> edited
            = EditorHost::current()->editGradient(shadowGradient.get())) {
            *shadowGradient = *edited;
            plainShadowChoices();
            shadowFillKind = 2;
            chosen = true;
        }
        break;
    case 3:
        // The shadow takes the text's picture.
        shadowFillKind = 3;
        chosen = true;
        break;
    default:
        break;
    }
    // The click has already moved the radio button. After a cancelled editor it returns to the
    // previous kind; after a choice it shows the new one.
    checkShadowChoice(chosen ? shadowFillKind : previous);
    if (chosen)
        changed();
    drawingText = true;
}

// ---------------------------------------------------------------------------------------------
// Fields

void CTArtDlg::slotW_color_contur()
{
    const QColor chosen = chooseColor(contourPen.color());
    if (!chosen.isValid())
        return;
    contourPen.setColor(chosen);
    contourSample->update();
    changed();
}

void CTArtDlg::slotW_width(int value)
{
    contourWidth = value;
    // Called from the spin box, this finds the value already there and reports nothing, so the two
    // do not call each other in a loop.
    widthSpinBox->setValue(value);
    contourSample->update();
    changed();
}

void CTArtDlg::slotW_distance(int value)
{
    letterDistance = value;
    distanceSpinBox->setValue(value);
    changed();
}

void CTArtDlg::slotW_string(const QString &)
{
    // Read from the field, so the text is already within maxCharacters.
    text = textEdit->text();
    changed();
}

void CTArtDlg::slotFontNameListBox()
{
    const int row = fontList->currentRow();
    const CTParvane *window = CTParvane::instance();
    // The table is asked again at each selection and may have become shorter than the list. With
    // no row, no window or a row past its end, the font stays as it was.
    if (row < 0 || !window || row >= window->fontCount())
        return;
    fontEdit->setText(fontList->item(row)->text());
    currentFontName = fontList->item(row)->text();
    currentFontFile = window->fontTable().at(row).path;
    preview->update();
}

void CTArtDlg::slotW_help() { showHelpPage(QLatin1String(helpPage)); }
