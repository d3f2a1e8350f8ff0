#include "app/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The real boxes, answered by the test once they are up.
class tst_MessageBox : public QObject
{
    Q_OBJECT
private slots:
    void answersByButtonIndex();
    void splashWindowMakesWayForTheBox();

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

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
