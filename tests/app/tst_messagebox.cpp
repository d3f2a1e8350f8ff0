#include "app/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Whether the box draws its text as the characters written: read as markup, "<b>" would turn
// the rest bold, and drawn as plain text the label would look otherwise.
bool showsTextAsWritten(QMessageBox *box)
{
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return false;
    const QImage shown = label->grab().toImage();
    label->setTextFormat(Qt::PlainText);
    return label->grab().toImage() == shown;
}

} // namespace

// The real boxes, answered by the test once they are up.
class tst_MessageBox : public QObject
{
    Q_OBJECT
private slots:
    void answersByButtonIndex();
    void splashWindowMakesWayForTheBox();
    void saveDialogAddsTheSuffixBeforeAsking_data();
    void saveDialogAddsTheSuffixBeforeAsking();
    void saveDialogSaysWhyANameIsTooLong_data();
    void saveDialogSaysWhyANameIsTooLong();
    void mainWindowIsActiveAfterwards_data();
    void mainWindowIsActiveAfterwards();
    void longPathWrapsInsideTheBox();
    void boxFitsTheScreen_data();
    void boxFitsTheScreen();
    void namesShowAsWritten_data();
    void namesShowAsWritten();
    void openDialogTakesTheNameSaveAsTook_data();
    void openDialogTakesTheNameSaveAsTook();
    void openDialogNamesAMissingFileAsWritten();

private:
    // Presses the button with that text in the box that shows next.
    void pressLater(const QString &button);
};

void tst_MessageBox::pressLater(const QString &button)
{
    QTimer::singleShot(0, this, [button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == button)
                b->click();
        }
    });
}

void tst_MessageBox::answersByButtonIndex()
{
    MessageBox::Request request;
    request.caption = QStringLiteral("Warning ...");
    request.text = QStringLiteral("Are you sure?");
    request.buttons = QStringList {QStringLiteral("&Yes"), QStringLiteral("Yes to All"),
                                   QStringLiteral("&No")};
    pressLater(QStringLiteral("Yes to All"));
    QCOMPARE(MessageBox::ask(request), 1);
}

// A splash stays on top: a box shown while it is up would hide behind it.
void tst_MessageBox::splashWindowMakesWayForTheBox()
{
    QLabel splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.show();
    bool splashHidden = false;
    QTimer::singleShot(0, this, [&splashHidden, &splash] { splashHidden = !splash.isVisible(); });
    pressLater(QStringLiteral("OK"));
    QCOMPARE(MessageBox::information(nullptr, QStringLiteral("Error ..."), QStringLiteral("x")), 0);
    QVERIFY(splashHidden);
}

void tst_MessageBox::saveDialogAddsTheSuffixBeforeAsking_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("asked");
    QTest::newRow("new name") << "letter"
                              << "letter.pvd" << false;
    QTest::newRow("existing once suffixed") << "report"
                                            << "report.pvd" << true;
    QTest::newRow("existing as typed") << "report.pvd"
                                       << "report.pvd" << true;
    QTest::newRow("own extension kept") << "notes.txt"
                                        << "notes.txt" << false;
    // Quotes are part of the one name, not a list of quoted names.
    QTest::newRow("quotes inside") << "say \"hi\" now"
                                   << "say \"hi\" now.pvd" << false;
    QTest::newRow("quotes and markup") << "q\"a<b>&c.pvd"
                                       << "q\"a<b>&c.pvd" << false;
    QTest::newRow("existing with markup") << "x<b>y.pvd"
                                          << "x<b>y.pvd" << true;
}

// Typing "report" where report.pvd exists must ask before replacing it.
void tst_MessageBox::saveDialogAddsTheSuffixBeforeAsking()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, asked);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &name : {QStringLiteral("report.pvd"), QStringLiteral("x<b>y.pvd")}) {
        QFile existing(QDir(folder.path()).filePath(name));
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }

    QString question;
    bool asWritten = false;
    QTimer::singleShot(0, this, [this, typed, &question, &asWritten] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(typed);
        // The replace question runs inside accept(): answer it from the event loop it opens.
        QTimer::singleShot(0, this, [&question, &asWritten] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            question = box->text();
            asWritten = showsTextAsWritten(box);
            box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog *>(dialog)->accept();
    });
    MessageBox::FileRequest request;
    request.caption = QStringLiteral("Save Document As");
    request.folder = folder.path();
    request.filter = QStringLiteral("Parvane documents (*.pvd);;All files (*)");
    request.defaultSuffix = QStringLiteral("pvd");
    const QString chosen = MessageBox::saveFileName(request);
    QCOMPARE(QFileInfo(chosen).fileName(), written);
    QCOMPARE(!question.isEmpty(), asked);
    if (asked) {
        QVERIFY2(question.contains(written), qPrintable(question));
        QVERIFY(asWritten);
    }
}

void tst_MessageBox::saveDialogSaysWhyANameIsTooLong_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bytes"); // of the name saved, the extension added; 0 when it is taken

    QTest::newRow("255 bytes with the extension") << QString(251, QLatin1Char('a')) << 0;
    QTest::newRow("256 bytes with the extension") << QString(252, QLatin1Char('a')) << 256;
    QTest::newRow("300 bytes") << QString(296, QLatin1Char('a')) << 300;
    // The system counts bytes: each of these letters takes two.
    QTest::newRow("130 letters of two bytes") << QString(130, QChar(0xF6)) << 264;
}

// A name longer than the folder takes cannot be saved: Save says so when pressed, rather than
// standing grey without a word.
void tst_MessageBox::saveDialogSaysWhyANameIsTooLong()
{
    QFETCH(QString, typed);
    QFETCH(int, bytes);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString refusal;
    bool pressable = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        QCOMPARE(edit->text(), typed);
        QPushButton *save = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
                                    ->button(QDialogButtonBox::Save);
        pressable = save->isEnabled();
        QTimer::singleShot(0, this, [&refusal, dialog] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            refusal = box->text();
            box->done(0);
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        QTest::mouseClick(save, Qt::LeftButton);
    });
    MessageBox::FileRequest request;
    request.caption = QStringLiteral("Save Document As");
    request.folder = folder.path();
    request.filter = QStringLiteral("Parvane documents (*.pvd);;All files (*)");
    request.defaultSuffix = QStringLiteral("pvd");
    const QString chosen = MessageBox::saveFileName(request);
    QVERIFY(pressable);
    if (bytes == 0) {
        QCOMPARE(refusal, QString());
        QCOMPARE(chosen, QDir(folder.path()).filePath(typed + QStringLiteral(".pvd")));
        return;
    }
    QCOMPARE(chosen, QString());
    QCOMPARE(refusal,
             QStringLiteral("The name is too long: a file name in the folder %1 may have at most "
                            "255 bytes, and this one has %2. Please choose a shorter name.")
                     .arg(QFileInfo(folder.path()).absoluteFilePath())
                     .arg(bytes));
}

void tst_MessageBox::mainWindowIsActiveAfterwards_data()
{
    QTest::addColumn<bool>("box"); // a message box, else a dialog
    QTest::addColumn<bool>("activeBefore");
    QTest::newRow("dialog without parent, nothing active before") << false << false;
    QTest::newRow("box without parent, nothing active before") << true << false;
    QTest::newRow("dialog without parent, main window active before") << false << true;
}

// On a display without a window manager nothing else activates a window: the main window's
// shortcuts work after a modal window only if the program makes it active again, also when the
// modal window had no parent and nothing was active when it came.
void tst_MessageBox::mainWindowIsActiveAfterwards()
{
    QFETCH(bool, box);
    QFETCH(bool, activeBefore);
    QMainWindow window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (activeBefore) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    } else {
        // The platform here activates what it shows: a passing window takes the activation.
        {
            QDialog gone;
            gone.show();
            QVERIFY(QTest::qWaitForWindowActive(&gone));
        }
        QTRY_VERIFY(!QApplication::activeWindow());
    }
    if (box) {
        pressLater(QStringLiteral("OK"));
        MessageBox::information(nullptr, QStringLiteral("Note"), QStringLiteral("Done."));
    } else {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        QCOMPARE(MessageBox::exec(&dialog), int(QDialog::Accepted));
    }
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

// A file name longer than the box is wide: the message wraps inside the box and keeps every
// character of the name.
void tst_MessageBox::longPathWrapsInsideTheBox()
{
    const QString path = QStringLiteral("/home/someone/Brevoxa/palettes/") + QString(160, u'p');
    const QString text = QStringLiteral("Can not write file %1. \n").arg(path);
    QString shownText;
    bool fits = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shownText = label->text();
        const QRect screen = box->screen()->availableGeometry();
        const int room = label->width();
        fits = box->width() <= screen.width() && label->geometry().right() < box->width()
                && label->wordWrap() && label->minimumSizeHint().width() <= room
                && label->heightForWidth(room) <= label->height();
        box->done(0);
    });
    MessageBox::information(nullptr, QStringLiteral("Error"), text);
    QVERIFY(fits);
    shownText.remove(QChar(0x200B));
    QCOMPARE(shownText, text);
}

void tst_MessageBox::boxFitsTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    const QString path = QStringLiteral("/home/someone/Brevoxa/patterns/") + QString(5000, u'n')
            + QStringLiteral(".bxptt");
    QTest::newRow("a name of 5000 characters")
            << QStringLiteral("Could not write the pattern library\n%1").arg(path)
            << QStringLiteral("Could not write the pattern library\n/home/someone/")
            << QStringLiteral(".bxptt");
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("XML Error:  'Invalid Tag Closed' Line:   %1").arg(i);
    QTest::newRow("300 lines") << lines.join(QLatin1Char('\n'))
                               << QStringLiteral("XML Error:  'Invalid Tag Closed' Line:   1\n")
                               << QString(QChar(0x2026));
}

// A box taller than the screen puts its buttons out of reach: its text is cut to fit, keeping
// the start and the end of what it says.
void tst_MessageBox::boxFitsTheScreen()
{
    QFETCH(QString, text);
    QRect screen;
    QRect frame;
    QList<QRect> buttons;
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        screen = box->screen()->availableGeometry();
        frame = box->frameGeometry();
        for (QAbstractButton *button : box->buttons())
            buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        shown = box->text();
        box->done(0);
    });
    MessageBox::critical(nullptr, QStringLiteral("Error"), text);
    QVERIFY2(screen.contains(frame),
             qPrintable(QStringLiteral("%1x%2+%3+%4")
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(frame.x())
                                .arg(frame.y())));
    QCOMPARE(buttons.size(), 1);
    QVERIFY(screen.contains(buttons.first()));
    shown.remove(QChar(0x200B));
    QFETCH(QString, start);
    QFETCH(QString, end);
    QVERIFY(shown.startsWith(start));
    QVERIFY(shown.endsWith(end));
}

void tst_MessageBox::namesShowAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bold tag") << QStringLiteral("/tmp/a<b>bold</b>.pvd");
    QTest::newRow("entities") << QStringLiteral("/tmp/fish &lt;and&gt; chips.pvd");
    QTest::newRow("line break tag") << QStringLiteral("/tmp/one<br>two.pvd");
}

// A file name is shown as its characters: markup in it neither formats the message nor hides
// part of the name.
void tst_MessageBox::namesShowAsWritten()
{
    QFETCH(QString, name);
    bool asWritten = false;
    QString shown;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        asWritten = showsTextAsWritten(box);
        box->done(0);
    });
    MessageBox::critical(nullptr, QStringLiteral("Error"),
                         QStringLiteral("Can not open the file %1:\n\nIt is a folder.").arg(name));
    QVERIFY(shown.contains(name));
    QVERIFY(asWritten);
}

void tst_MessageBox::openDialogTakesTheNameSaveAsTook_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes inside") << QStringLiteral("say \"hi\" now.pvd");
    QTest::newRow("quoted whole") << QStringLiteral("\"quoted\".pvd");
    QTest::newRow("quotes and markup") << QStringLiteral("q\"a<b>&c.pvd");
    QTest::newRow("plain") << QStringLiteral("plain.pvd");
}

// A name typed with double quotes is one name to open, as it was one name to save to: it is
// not read as a list of quoted names, the first of which is then not found.
void tst_MessageBox::openDialogTakesTheNameSaveAsTook()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QString refusal;
    QTimer::singleShot(0, this, [this, name, &refusal] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(name);
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QPushButton *open = buttons->button(QDialogButtonBox::Open);
        QVERIFY(open);
        if (!open->isEnabled()) {
            refusal = QStringLiteral("Open is grey");
            dialog->reject();
            return;
        }
        // A refusal comes as a box inside the click: note it, then give up on the dialog.
        QTimer::singleShot(0, this, [&refusal, dialog] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            refusal = box->text();
            box->done(0);
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        open->click();
    });
    MessageBox::FileRequest request;
    request.caption = QStringLiteral("Open Document");
    request.folder = folder.path();
    request.filter = QStringLiteral("Parvane documents (*.pvd);;All files (*)");
    const QString chosen = MessageBox::openFileName(request);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QCOMPARE(chosen, path);
}

// The refusal of a name that names no file shows the name as typed, "<b>" and all.
void tst_MessageBox::openDialogNamesAMissingFileAsWritten()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString refusal;
    bool asWritten = false;
    QTimer::singleShot(0, this, [this, &refusal, &asWritten] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(QStringLiteral("a<b>c.pvd"));
        QTimer::singleShot(0, this, [&refusal, &asWritten, dialog] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box) {
                refusal = box->text();
                asWritten = showsTextAsWritten(box);
                box->done(0);
            }
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        // Return in the name field, as the Open button is grey.
        static_cast<QDialog *>(dialog)->accept();
    });
    MessageBox::FileRequest request;
    request.caption = QStringLiteral("Open Document");
    request.folder = folder.path();
    QCOMPARE(MessageBox::openFileName(request), QString());
    QVERIFY2(refusal.startsWith(QStringLiteral("a<b>c.pvd\nFile not found.")), qPrintable(refusal));
    QVERIFY(asWritten);
}

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
