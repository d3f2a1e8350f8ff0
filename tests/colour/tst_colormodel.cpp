/*
 * Checks the conversions between QColor, the component values of a colour model and the stored
 * Cell, in both directions. Models 0 to 3 are RGB, CMY, HSB and CMYK, with components up to 255,
 * hue up to 359 and black in per cent. Cells have no field for black: their first number is the
 * model for 0 to 2, and 100 plus the black part for CMYK.
 */
#include "colour/colormodel.h"

#include <QTest>

#include <limits>

using Values = QList<int>;
Q_DECLARE_METATYPE(Cell)

class tst_ColorModel : public QObject
{
    Q_OBJECT
private slots:
    void colorToValues_data();
    void colorToValues();
    void valuesToColor_data();
    void valuesToColor();
    void cellColor_data();
    void cellColor();
    void cellFromColor_data();
    void cellFromColor();
    void letters();
};

// -7 stands for a value that was not written: the fourth one outside CMYK, and all four for an
// unknown model. A black argument of -1 has the black part worked out from the colour. A given 40
// per cent is 102 of 255 and is taken off each component, so red's 0, 255, 255 becomes -102, 153,
// 153.
void tst_ColorModel::colorToValues_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("black");
    QTest::addColumn<Values>("expected");

    const QColor red(255, 0, 0);
    QTest::newRow("rgb") << 0 << QColor(1, 2, 3) << -1 << Values {1, 2, 3, -7};
    QTest::newRow("red cmy") << 1 << red << -1 << Values {0, 255, 255, -7};
    QTest::newRow("red cmyk") << 3 << red << -1 << Values {0, 255, 255, 0};
    QTest::newRow("red hsb") << 2 << red << -1 << Values {0, 255, 255, -7};
    // 127 * 100 / 255 = 49.8 is truncated.
    QTest::newRow("grey cmyk") << 3 << QColor(128, 128, 128) << -1 << Values {0, 0, 0, 49};
    QTest::newRow("black cmyk") << 3 << QColor(0, 0, 0) << -1 << Values {0, 0, 0, 100};
    QTest::newRow("white cmyk") << 3 << QColor(255, 255, 255) << -1 << Values {0, 0, 0, 0};
    // A given black part beyond the colour's own leaves negative components.
    QTest::newRow("given black") << 3 << red << 40 << Values {-102, 153, 153, 40};
    QTest::newRow("grey hsb") << 2 << QColor(128, 128, 128) << -1 << Values {-1, 0, 128, -7};
    // Integer hue and saturation round as the old toolkit did: 260.0 and 191.25.
    QTest::newRow("violet hsb") << 2 << QColor(100, 50, 200) << -1 << Values {260, 191, 200, -7};
    QTest::newRow("magenta hsb") << 2 << QColor(255, 0, 255) << -1 << Values {300, 255, 255, -7};
    // The hue is 120 - 60 * 128 / 255 = 89.9, so truncation would give 89. Azure in the next row
    // is 209.9 in the same way.
    QTest::newRow("olive hsb") << 2 << QColor(128, 255, 0) << -1 << Values {90, 255, 255, -7};
    QTest::newRow("azure hsb") << 2 << QColor(0, 128, 255) << -1 << Values {210, 255, 255, -7};
    QTest::newRow("unknown model") << 7 << red << -1 << Values {-7, -7, -7, -7};
}

void tst_ColorModel::colorToValues()
{
    QFETCH(int, model);
    QFETCH(QColor, color);
    QFETCH(int, black);
    QFETCH(Values, expected);
    int values[4] = {-7, -7, -7, -7}; // untouched values stay
    ::colorToValues(model, color, values, black);
    QCOMPARE(Values(values, values + 4), expected);
}

void tst_ColorModel::valuesToColor_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("rgb") << 0 << Values {1, 2, 3, 0} << QColor(1, 2, 3);
    QTest::newRow("cmy") << 1 << Values {0, 255, 255, 0} << QColor(255, 0, 0);
    // The grey there and back is not exact: black 49 is 124 of 255.
    QTest::newRow("grey cmyk") << 3 << Values {0, 0, 0, 49} << QColor(131, 131, 131);
    // Black 50 is 127 of 255. 200 + 127 = 327 is held at 255, which leaves no red, and the other
    // two become 255 - 127 = 128.
    QTest::newRow("cmyk clamped") << 3 << Values {200, 0, 0, 50} << QColor(0, 128, 128);
    QTest::newRow("hsb red") << 2 << Values {0, 255, 255, 0} << QColor(255, 0, 0);
    QTest::newRow("hsb violet") << 2 << Values {260, 191, 200, 0} << QColor(100, 50, 200);
    QTest::newRow("hsb yellow") << 2 << Values {60, 255, 255, 0} << QColor(255, 255, 0);
    QTest::newRow("hsb grey") << 2 << Values {-1, 0, 77, 0} << QColor(77, 77, 77);
    QTest::newRow("hsb hue 360") << 2 << Values {360, 255, 255, 0} << QColor(255, 0, 0);
    QTest::newRow("hsb out of range") << 2 << Values {0, 256, 0, 0} << QColor();
    QTest::newRow("unknown model") << 4 << Values {0, 0, 0, 0} << QColor();
}

void tst_ColorModel::valuesToColor()
{
    QFETCH(int, model);
    QFETCH(Values, values);
    QFETCH(QColor, expected);
    // The test methods share their names with the functions under test. Without the leading colons
    // the name would find the member, which takes no arguments.
    QCOMPARE(::valuesToColor(model, values[0], values[1], values[2], values[3]), expected);
}

void tst_ColorModel::cellColor_data()
{
    QTest::addColumn<Cell>("cell");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("rgb") << Cell {0, 1, 2, 3} << QColor(1, 2, 3);
    QTest::newRow("hsb") << Cell {2, 0, 255, 255} << QColor(255, 0, 0);
    // CMYK with black 50 per cent: 255 - 127.
    QTest::newRow("cmyk black 50") << Cell {150, 0, 0, 0} << QColor(128, 128, 128);
    QTest::newRow("cmyk no black") << Cell {100, 255, 0, 0} << QColor(0, 255, 255);
    QTest::newRow("unset") << Cell {5, 0, 0, 0} << QColor();
    QTest::newRow("model 7") << Cell {7, 0, 0, 0} << QColor();
    QTest::newRow("past cmyk") << Cell {201, 0, 0, 0} << QColor();
    QTest::newRow("negative") << Cell {-1, 0, 0, 0} << QColor();
    // Values from a file are taken into the model's range, not cut to their low byte.
    constexpr qint32 lowest = std::numeric_limits<qint32>::min();
    constexpr qint32 highest = std::numeric_limits<qint32>::max();
    QTest::newRow("rgb out of range") << Cell {0, -5, 300, 50360416} << QColor(0, 255, 255);
    QTest::newRow("cmy extremes") << Cell {1, lowest, highest, 255} << QColor(255, 0, 0);
    // The values have to be limited before the black part of 127 is added, because the highest
    // value plus 127 overflows a 32-bit integer. Limited to 0, 255 and 0 they become 127, 255 and
    // 127, so the colour is 128, 0, 128.
    QTest::newRow("cmyk extremes") << Cell {150, lowest, highest, 0} << QColor(128, 0, 128);
    // Hue 400 is held at 359 and does not wrap round to 40, so the result is a red with a trace of
    // blue.
    QTest::newRow("hsb out of range") << Cell {2, 400, 300, 255} << QColor(255, 0, 4);
    QTest::newRow("hsb hue below grey") << Cell {2, lowest, 0, 77} << QColor(77, 77, 77);
}

void tst_ColorModel::cellColor()
{
    QFETCH(Cell, cell);
    QFETCH(QColor, expected);
    QCOMPARE(::cellColor(cell), expected);
}

void tst_ColorModel::cellFromColor_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<Cell>("expected");

    // The grey's black part is 127 * 100 / 255 = 49, stored as 149. The components are 0 because
    // the full 127 is taken off them, not the 124 that 49 per cent stands for, so cellColor()
    // would give back a slightly lighter grey.
    QTest::newRow("grey cmyk") << 3 << QColor(128, 128, 128) << Cell {149, 0, 0, 0};
    QTest::newRow("red cmyk") << 3 << QColor(255, 0, 0) << Cell {100, 0, 255, 255};
    QTest::newRow("red hsb") << 2 << QColor(255, 0, 0) << Cell {2, 0, 255, 255};
    QTest::newRow("rgb") << 0 << QColor(1, 2, 3) << Cell {0, 1, 2, 3};
}

void tst_ColorModel::cellFromColor()
{
    QFETCH(int, model);
    QFETCH(QColor, color);
    QFETCH(Cell, expected);
    QCOMPARE(::cellFromColor(model, color), expected);
}

void tst_ColorModel::letters()
{
    QStringList shown;
    for (int model = 0; model < 4; ++model) {
        for (int i = 0; i < 4; ++i)
            shown << componentLetter(model, i);
    }
    // The fourth letter is K for each model, including those without a black part.
    QCOMPARE(shown.join(QLatin1Char(' ')), QStringLiteral("R G B K C M Y K H S B K C M Y K"));
}

QTEST_MAIN(tst_ColorModel)
#include "tst_colormodel.moc"
