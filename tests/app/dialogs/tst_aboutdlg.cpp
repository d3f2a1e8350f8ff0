/*
 * Checks that the about dialog fixes its size to its picture plus a border, and that the about box
 * opens with the installed splash picture. The second test can reach its dialog only through the
 * dialog hook, so it copies what it needs there and compares afterwards. Cleanup drops the hook
 * and resets the paths, so neither reaches the next test.
 */
#include "app/dialogs/aboutdlg.h"
#include "app/messagebox.h"
#include "document/paths.h"

#include <QLabel>
#include <QPixmap>
#include <QTest>

class tst_AboutDlg : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void sizeFollowsPicture_data();
    void sizeFollowsPicture();
    void showsInstalledSplash();
};

void tst_AboutDlg::cleanup()
{
    MessageBox::setDialogHook({});
    Paths::reset();
}

void tst_AboutDlg::sizeFollowsPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::newRow("picture") << QSize(320, 200);
    // An invalid size leaves the pixmap null, with size 0 x 0, so the dialog is expected to be 4 x
    // 4.
    QTest::newRow("no picture") << QSize();
}

void tst_AboutDlg::sizeFollowsPicture()
{
    QFETCH(QSize, picture);
    QPixmap pixmap;
    if (picture.isValid()) {
        pixmap = QPixmap(picture);
        pixmap.fill(Qt::darkBlue);
    }
    CTAboutDlg dialog(nullptr, "", false, &pixmap);
    QVERIFY(dialog.isModal());
    // Two pixels on each side: a 320 x 200 picture makes a 324 x 204 dialog, with the picture area
    // at (2, 2).
    const QSize expected = pixmap.size() + QSize(4, 4);
    QCOMPARE(dialog.size(), expected);
    QCOMPARE(dialog.minimumSize(), expected);
    QCOMPARE(dialog.maximumSize(), expected);

    QLabel *label = dialog.findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Version 1.05-00003"));
    QCOMPARE(label->pos(), QPoint(140, 10));
    QCOMPARE(label->parentWidget()->geometry(), QRect(QPoint(2, 2), pixmap.size()));
}

void tst_AboutDlg::showsInstalledSplash()
{
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DIR "/data"));
    const QPixmap splash(Paths::splashFile());
    QVERIFY(!splash.isNull());
    QString caption;
    QSize size;
    MessageBox::setDialogHook([&](QDialog *dialog) {
        caption = dialog->windowTitle();
        size = dialog->size();
        return int(QDialog::Rejected);
    });
    showAboutBox();
    QCOMPARE(caption, QStringLiteral("About Parvane"));
    QCOMPARE(size, splash.size() + QSize(4, 4));
}

QTEST_MAIN(tst_AboutDlg)
#include "tst_aboutdlg.moc"
