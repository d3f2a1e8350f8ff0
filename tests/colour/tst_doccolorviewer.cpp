#include "app/messagebox.h"
#include "colour/doccolorhost.h"
#include "colour/doccolorviewer.h"
#include "colour/pickers/colordialog.h"
#include "document/colorvalue.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <array>

namespace {

// An open document with its four colours and a block selection.
class FixtureDocument : public DocColorHost
{
public:
    QColor documentColor(int index) const override { return colors.at(std::size_t(index)); }
    void setDocumentColor(int index, const QColor &color) override
    {
        colors.at(std::size_t(index)) = color;
    }
    bool selectedBlockColors(QColor *background, QColor *border) const override
    {
        if (!oneBlockSelected)
            return false;
        *background = blockBackground;
        *border = blockBorder;
        return true;
    }

    std::array<QColor, 4> colors {QColor(Qt::black), QColor(Qt::blue), QColor(Qt::white),
                                  noColor()};
    bool oneBlockSelected = false;
    QColor blockBackground;
    QColor blockBorder;
};

QColor shown(const CTColorLabel *swatch) { return swatch->palette().color(QPalette::Window); }

const QColor grey(192, 192, 192);

} // namespace

class tst_DocColorViewer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void construction();
    void pressMakesCurrent();
    void chooseColor_data();
    void chooseColor();
    void wordProcessorActive_data();
    void wordProcessorActive();
    void blockColor_data();
    void blockColor();
    void updateColors();
    void slotDocColorChangedShowsOnly();

private:
    std::unique_ptr<QStatusBar> m_statusBar;
    CTDocColorViewer *m_viewer = nullptr;
    FixtureDocument m_document;
};

void tst_DocColorViewer::init()
{
    m_statusBar = std::make_unique<QStatusBar>();
    m_viewer = new CTDocColorViewer(m_statusBar.get());
    m_statusBar->show();
    m_document = FixtureDocument();
    DocColorHost::setCurrent(&m_document);
}

void tst_DocColorViewer::cleanup()
{
    DocColorHost::setCurrent(nullptr);
    MessageBox::setDialogHook({});
    m_statusBar.reset();
}

void tst_DocColorViewer::construction()
{
    QCOMPARE(m_viewer->parentWidget(), m_statusBar.get());
    QCOMPARE(m_viewer->size(), QSize(80, 20));
    QStringList tips;
    for (int i = 0; i < CTDocColorViewer::swatchCount; ++i) {
        const CTColorLabel *swatch = m_viewer->swatch(i);
        tips << swatch->toolTip();
        QCOMPARE(swatch->size(), QSize(20, 20));
        QVERIFY(swatch->isEnabled());
        QCOMPARE(swatch->frameShape(), i == 0 ? QFrame::WinPanel : QFrame::Panel);
        QCOMPARE(swatch->frameShadow(), QFrame::Sunken);
    }
    QCOMPARE(tips,
             QStringList(
                     {"Text Color", "Border Color", "Background Color", "Text background Color"}));
    QCOMPARE(m_viewer->currentSwatch(), 0);
}

void tst_DocColorViewer::pressMakesCurrent()
{
    QTest::mouseClick(m_viewer->swatch(2), Qt::LeftButton);
    QCOMPARE(m_viewer->currentSwatch(), 2);
    QCOMPARE(m_viewer->swatch(2)->frameShape(), QFrame::WinPanel);
    QCOMPARE(m_viewer->swatch(0)->frameShape(), QFrame::Panel);
    // A disabled swatch takes no clicks.
    m_viewer->slotWordProcessorActive(false);
    QTest::mouseClick(m_viewer->swatch(0), Qt::LeftButton);
    QCOMPARE(m_viewer->currentSwatch(), 2);
}

void tst_DocColorViewer::chooseColor_data()
{
    QTest::addColumn<bool>("document");
    QTest::addColumn<int>("swatch");
    QTest::addColumn<QColor>("picked"); // invalid: Cancel
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("offered"); // the dialog offers "Transparent"
    QTest::addColumn<bool>("dialogRuns");

    const QColor red(255, 0, 0);
    QTest::newRow("text") << true << 0 << red << false << false << true;
    QTest::newRow("border") << true << 1 << red << false << false << true;
    QTest::newRow("background transparent") << true << 2 << red << true << true << true;
    QTest::newRow("text background") << true << 3 << red << false << true << true;
    QTest::newRow("cancel") << true << 1 << QColor() << false << false << true;
    QTest::newRow("no document") << false << 1 << red << false << false << false;
}

// A double click picks the swatch's colour; the swatch shows it and announces it.
void tst_DocColorViewer::chooseColor()
{
    QFETCH(bool, document);
    QFETCH(int, swatch);
    QFETCH(QColor, picked);
    QFETCH(bool, transparent);
    QFETCH(bool, offered);
    QFETCH(bool, dialogRuns);

    if (!document)
        DocColorHost::setCurrent(nullptr);
    const QColor before = shown(m_viewer->swatch(swatch));
    bool ran = false;
    MessageBox::setDialogHook([&](QDialog *dialog) {
        ran = true;
        QCheckBox *box = nullptr;
        for (QCheckBox *b : dialog->findChildren<QCheckBox *>()) {
            if (b->text() == QLatin1String("Transparent"))
                box = b;
        }
        auto *chooser = qobject_cast<CTColorDialog *>(dialog);
        if (!box || !chooser || box->isVisibleTo(dialog) != offered || !picked.isValid())
            return int(QDialog::Rejected);
        chooser->spinBox(0)->setValue(picked.red());
        chooser->spinBox(1)->setValue(picked.green());
        chooser->spinBox(2)->setValue(picked.blue());
        box->setChecked(transparent);
        return int(QDialog::Accepted);
    });
    QSignalSpy changed(m_viewer, &CTDocColorViewer::signalDocColorChanged);
    // A user's double click begins with a press.
    QTest::mouseClick(m_viewer->swatch(swatch), Qt::LeftButton);
    QTest::mouseDClick(m_viewer->swatch(swatch), Qt::LeftButton);
    QCOMPARE(m_viewer->currentSwatch(), swatch);
    QCOMPARE(ran, dialogRuns);

    if (!dialogRuns || !picked.isValid()) {
        QCOMPARE(changed.size(), 0);
        QCOMPARE(shown(m_viewer->swatch(swatch)), before);
        return;
    }
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toInt(), swatch);
    const QColor emitted = changed.first().at(1).value<QColor>();
    QCOMPARE(isNoColor(emitted), transparent);
    QCOMPARE(shown(m_viewer->swatch(swatch)), transparent ? grey : picked);
    QCOMPARE(m_viewer->swatch(swatch)->text(), transparent ? QStringLiteral("T") : QString());
    if (!transparent)
        QCOMPARE(emitted, picked);
    // The document stores the colour through its own slot, not the viewer.
    QCOMPARE(m_document.colors.at(std::size_t(swatch)), FixtureDocument().colors.at(swatch));
}

void tst_DocColorViewer::wordProcessorActive_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("afterLeaving");
    QTest::newRow("text") << 0 << 1;
    QTest::newRow("border") << 1 << 1;
    QTest::newRow("background") << 2 << 2;
    QTest::newRow("text background") << 3 << 1;
}

// Leaving text editing disables the text swatches; resuming enables them, making none current.
void tst_DocColorViewer::wordProcessorActive()
{
    QFETCH(int, current);
    QFETCH(int, afterLeaving);
    m_viewer->selectSwatch(current);
    m_viewer->slotWordProcessorActive(false);
    QCOMPARE(m_viewer->currentSwatch(), afterLeaving);
    QCOMPARE(m_viewer->swatch(afterLeaving)->frameShape(), QFrame::WinPanel);
    for (const int text : {0, 3}) {
        const CTColorLabel *swatch = m_viewer->swatch(text);
        QVERIFY(!swatch->isEnabled());
        QCOMPARE(swatch->lineWidth(), 4);
        QCOMPARE(swatch->frameShadow(), QFrame::Plain);
    }

    m_viewer->slotWordProcessorActive(true);
    QCOMPARE(m_viewer->currentSwatch(), afterLeaving);
    for (const int text : {0, 3}) {
        const CTColorLabel *swatch = m_viewer->swatch(text);
        QVERIFY(swatch->isEnabled());
        QCOMPARE(swatch->lineWidth(), 1);
        QCOMPARE(swatch->frameShape(), QFrame::Panel);
        QCOMPARE(swatch->frameShadow(), QFrame::Sunken);
    }
}

void tst_DocColorViewer::blockColor_data()
{
    QTest::addColumn<bool>("document");
    QTest::addColumn<bool>("oneBlock");
    QTest::newRow("one block") << true << true;
    QTest::newRow("none or several") << true << false;
    QTest::newRow("no document") << false << true;
}

// One selected block lends the document its background and border colours, silently.
void tst_DocColorViewer::blockColor()
{
    QFETCH(bool, document);
    QFETCH(bool, oneBlock);
    const QColor background(10, 20, 30);
    const QColor border(40, 50, 60);
    m_document.oneBlockSelected = oneBlock;
    m_document.blockBackground = background;
    m_document.blockBorder = border;
    if (!document)
        DocColorHost::setCurrent(nullptr);
    const QColor shownBefore = shown(m_viewer->swatch(2));
    QSignalSpy changed(m_viewer, &CTDocColorViewer::signalDocColorChanged);

    m_viewer->slotBlockColor();

    QCOMPARE(changed.size(), 0);
    const bool taken = document && oneBlock;
    const FixtureDocument untouched;
    QCOMPARE(shown(m_viewer->swatch(2)), taken ? background : shownBefore);
    QCOMPARE(m_document.colors.at(2), taken ? background : untouched.colors.at(2));
    QCOMPARE(m_document.colors.at(1), taken ? border : untouched.colors.at(1));
    if (taken)
        QCOMPARE(shown(m_viewer->swatch(1)), border);
}

void tst_DocColorViewer::updateColors()
{
    m_viewer->slotWordProcessorActive(false);
    DocColorHost::setCurrent(nullptr);
    m_viewer->updateColors();
    QVERIFY(m_viewer->swatch(0)->isEnabled());

    m_viewer->slotWordProcessorActive(false);
    DocColorHost::setCurrent(&m_document);
    m_viewer->updateColors();
    QVERIFY(m_viewer->swatch(0)->isEnabled());
    QVERIFY(m_viewer->swatch(3)->isEnabled());
    QCOMPARE(shown(m_viewer->swatch(0)), QColor(Qt::black));
    QCOMPARE(shown(m_viewer->swatch(1)), QColor(Qt::blue));
    QCOMPARE(shown(m_viewer->swatch(2)), QColor(Qt::white));
    // No colour shows as a grey "T".
    QCOMPARE(shown(m_viewer->swatch(3)), grey);
    QCOMPARE(m_viewer->swatch(3)->text(), QStringLiteral("T"));
}

// The text swatches follow the caret this way: shown, never announced back.
void tst_DocColorViewer::slotDocColorChangedShowsOnly()
{
    QSignalSpy changed(m_viewer, &CTDocColorViewer::signalDocColorChanged);
    m_viewer->slotDocColorChanged(3, noColor());
    m_viewer->slotDocColorChanged(3, QColor(1, 2, 3));
    m_viewer->slotDocColorChanged(4, QColor(1, 2, 3));
    m_viewer->slotDocColorChanged(-1, QColor(1, 2, 3));
    QCOMPARE(shown(m_viewer->swatch(3)), QColor(1, 2, 3));
    QCOMPARE(m_viewer->swatch(3)->text(), QString());
    QCOMPARE(changed.size(), 0);
}

QTEST_MAIN(tst_DocColorViewer)
#include "tst_doccolorviewer.moc"
