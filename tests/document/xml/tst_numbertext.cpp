/*
 * Checks that numbers turn into text and back the same way whatever decimal separator the C
 * library is set to. The two data functions cross a table of cases with both locales, and the test
 * bodies switch the locale for one row before they call the converters. initTestCase runs first
 * and tries to provide the second locale; where that does not work out, its rows are skipped
 * instead of failing. The expected values fix a text form of six significant digits and a strict
 * parser that reports a refusal through a flag and a zero result.
 */
#include "document/xml/numbertext.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <limits>

namespace {

// Each row is checked in the C locale and again in one that writes a decimal comma.
const QByteArray testLocales[] = {"C", "de_DE.UTF-8"};

// Switches the C library locale for one row; the previous one comes back at the end of scope.
class LocaleScope
{
public:
    // setlocale with a null name only asks for the current locale. The answer is copied into a
    // QByteArray because the next setlocale call may overwrite the buffer it points to.
    explicit LocaleScope(const QByteArray &locale)
        : m_saved(std::setlocale(LC_ALL, nullptr)),
          m_active(std::setlocale(LC_ALL, locale.constData()))
    { }
    ~LocaleScope() { std::setlocale(LC_ALL, m_saved.constData()); }
    bool active() const { return m_active; }

private:
    // Must stay declared before m_active: members are initialised in declaration order, and the
    // old locale has to be read before the new one is set.
    QByteArray m_saved;
    // False when setlocale returned null. The locale is then unchanged, so a row that went on
    // would test the wrong one.
    bool m_active;
};

} // namespace

class tst_NumberText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void parses_data();
    void parses();

private:
    // Has to live as long as the test object, because the folder is deleted with it and the rows
    // load the built locale from there.
    QTemporaryDir m_locales;
};

// The rows run again in a locale with a decimal comma. When the system has none installed, build
// one into the test's own folder.
void tst_NumberText::initTestCase()
{
    // The temporary scope ends with this statement, so the probe leaves the locale as it was.
    const bool installed = LocaleScope(testLocales[1]).active();
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (installed || localedef.isEmpty() || !m_locales.isValid())
        return;
    // The exit code is not looked at; LocaleScope::active() shows later whether the locale can be
    // used. The output name contains a slash, so localedef writes a directory at that path.
    QProcess::execute(
            localedef,
            QStringList {"-i", "de_DE", "-f", "UTF-8", m_locales.filePath(testLocales[1])});
    // LOCPATH names the folder that contains de_DE.UTF-8, not that directory itself. It has to be
    // set before the rows call setlocale.
    qputenv("LOCPATH", QFile::encodeName(m_locales.path()));
}

void tst_NumberText::formats_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // The texts follow the C format %g. 1234567 needs seven digits, so it becomes 1.23457e+06;
    // 999999.5 rounds up to 1000000, which moves it to exponent form as 1e+06, while 100 stays
    // plain.
    const struct
    {
        const char *name;
        double value;
        const char *text;
    } rows[] = {
            {"fraction", 0.5, "0.5"},
            {"tenth", 0.1, "0.1"},
            {"integral", 100.0, "100"},
            {"negative", -5, "-5"},
            {"pi", 3.14159265, "3.14159"},
            {"large", 123456789.0, "1.23457e+08"},
            {"million", 1234567, "1.23457e+06"},
            {"small", 0.00001, "1e-05"},
            {"zero", 0, "0"},
            {"rounds up to a power", 999999.5, "1e+06"},
    };
    for (const QByteArray &locale : testLocales) {
        for (const auto &row : rows)
            QTest::addRow("%s %s", row.name, locale.constData())
                    << locale << row.value << QString::fromLatin1(row.text);
    }
}

void tst_NumberText::formats()
{
    QFETCH(QByteArray, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    const LocaleScope scope(locale);
    if (!scope.active())
        QSKIP("locale not installed");
    // The row is worth something only when the C library really writes a decimal comma now.
    if (locale != testLocales[0])
        QCOMPARE(std::localeconv()->decimal_point, ",");
    QCOMPARE(NumberText::fromDouble(value), expected);
    // Also guards against digit grouping, which a German locale could write as -1.234.567.
    QCOMPARE(NumberText::fromInt(-1234567), QStringLiteral("-1234567"));
}

void tst_NumberText::parses_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("intOk");
    QTest::addColumn<int>("intValue");
    QTest::addColumn<bool>("uintOk");
    QTest::addColumn<double>("doubleValue"); // NaN = refused

    const double refused = std::numeric_limits<double>::quiet_NaN();
    for (const QByteArray &locale : testLocales) {
        // Hands back a row that already holds the locale, so the lines below stream the other five
        // columns in the order they were added.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s %s", name, locale.constData()) << locale;
        };
        row("int") << "42" << true << 42 << true << 42.0;
        row("negative") << "-5" << true << -5 << false << -5.0;
        row("g text") << "1.23457e+08" << false << 0 << false << 1.23457e+08;
        row("fraction") << "0.5" << false << 0 << false << 0.5;
        row("decimal comma") << "0,5" << false << 0 << false << refused;
        row("empty") << "" << false << 0 << false << refused;
        row("blank around") << " 7" << false << 0 << false << refused;
        row("trailing junk") << "7px" << false << 0 << false << refused;
        row("plus sign") << "+7" << false << 0 << false << refused;
        // One above the largest int, yet still in range for uint.
        row("int overflow") << "2147483648" << false << 0 << true << 2147483648.0;
        // This is 2 to the power 32, one above the largest uint, so the double alone accepts it.
        row("uint overflow") << "4294967296" << false << 0 << false << 4294967296.0;
        row("infinity") << "inf" << false << 0 << false << refused;
        row("nan") << "nan" << false << 0 << false << refused;
        // Beyond the largest double, about 1.8e308; it must be refused, not returned as infinity.
        row("huge") << "1e999" << false << 0 << false << refused;
        // 72 characters with the value 42: leading zeros must not run into a length limit.
        row("long") << QString(70, QLatin1Char('0')) + QLatin1String("42") << true << 42 << true
                    << 42.0;
        // Not "1": the character is more than its low byte.
        row("beyond Latin-1") << QString(QChar(0x0131)) << false << 0 << false << refused;
    }
}

void tst_NumberText::parses()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, text);
    QFETCH(bool, intOk);
    QFETCH(int, intValue);
    QFETCH(bool, uintOk);
    QFETCH(double, doubleValue);
    const LocaleScope scope(locale);
    if (!scope.active())
        QSKIP("locale not installed");
    bool ok[3] = {};
    const int i = NumberText::toInt(text, &ok[0]);
    const uint u = NumberText::toUInt(text, &ok[1]);
    const double d = NumberText::toDouble(text, &ok[2]);

    QCOMPARE(ok[0], intOk);
    QCOMPARE(i, intValue);
    QCOMPARE(ok[1], uintOk);
    // The expected uint comes from the double column, since intValue cannot hold 2147483648. Going
    // through qint64 keeps that value exact.
    if (uintOk)
        QCOMPARE(qint64(u), qint64(doubleValue));
    else
        QCOMPARE(u, 0u);
    QCOMPARE(ok[2], !qIsNaN(doubleValue));
    QCOMPARE(d, qIsNaN(doubleValue) ? 0.0 : doubleValue);
}

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
