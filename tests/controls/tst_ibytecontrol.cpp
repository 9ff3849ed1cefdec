/*
 * Checks IByteControl's two mappings between a value in [min, max] and a raw number in [0, scale]:
 * toRaw scales and rounds, and toValue scales back. Table rows pin down rounding, negative and
 * out-of-range inputs, and the zero-width cases. A final loop checks that every byte comes back
 * unchanged through toValue and then toRaw.
 */
#include "ibytecontrol.h"

#include <QTest>

class TestIByteControl : public QObject
{
    Q_OBJECT

private slots:
    void toRawMapsRangeOntoScale_data();
    void toRawMapsRangeOntoScale();
    void toValueMapsScaleOntoRange_data();
    void toValueMapsScaleOntoRange();
    void rawSurvivesRoundTripForEveryByte();
};

void TestIByteControl::toRawMapsRangeOntoScale_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("raw");
    // raw = (value - min) / (max - min) * scale, rounded; for example 50 / 100 * 255 = 127.5
    // becomes 128.
    QTest::newRow("bottom") << 0.0 << 100.0 << 0.0 << 255.0 << 0;
    QTest::newRow("top") << 100.0 << 100.0 << 0.0 << 255.0 << 255;
    QTest::newRow("middle rounds half up") << 50.0 << 100.0 << 0.0 << 255.0 << 128; // 127.5
    QTest::newRow("just below half") << 49.9 << 100.0 << 0.0 << 255.0 << 127;       // 127.245
    QTest::newRow("offset range") << 25.0 << 30.0 << 20.0 << 10.0 << 5;
    QTest::newRow("identity byte") << 200.0 << 255.0 << 0.0 << 255.0 << 200;
    QTest::newRow("word scale") << 1.0 << 2.0 << 0.0 << 65535.0 << 32768; // 32767.5
    // Halves round up even below zero: -2.5 gives -2, while -2.6 gives -3.
    QTest::newRow("negative half goes up") << -2.5 << 10.0 << 0.0 << 10.0 << -2;
    QTest::newRow("negative below half goes down") << -2.6 << 10.0 << 0.0 << 10.0 << -3;
    QTest::newRow("negative exact") << -3.0 << 10.0 << 0.0 << 10.0 << -3;
    QTest::newRow("negative range") << -5.0 << 5.0 << -10.0 << 15.0 << 5;
    // Values are not clamped to the range: (-5 + 10) / 15 * 15 = 5, and (-15 + 10) / 15 * 15 = -5.
    QTest::newRow("value under min") << -15.0 << 5.0 << -10.0 << 15.0 << -5;
    // When max equals min the result is 0 instead of a division by zero.
    QTest::newRow("empty range gives 0") << 7.0 << 3.0 << 3.0 << 255.0 << 0;
}

void TestIByteControl::toRawMapsRangeOntoScale()
{
    QFETCH(double, value);
    QFETCH(double, max);
    QFETCH(double, min);
    QFETCH(double, scale);
    QFETCH(int, raw);
    IByteControl mapping;
    QCOMPARE(mapping.toRaw(value, max, min, scale), raw);
}

void TestIByteControl::toValueMapsScaleOntoRange_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("value");
    QTest::newRow("zero is min") << 0.0 << 100.0 << 20.0 << 255.0 << 20.0;
    QTest::newRow("scale is max") << 255.0 << 100.0 << 20.0 << 255.0 << 100.0;
    // value = min + raw / scale * (max - min): 5 / 10 of the range 20..30 gives 25.
    QTest::newRow("half") << 5.0 << 30.0 << 20.0 << 10.0 << 25.0;
    QTest::newRow("negative range") << 5.0 << 5.0 << -10.0 << 15.0 << -5.0;
    // A zero scale yields min instead of a division by zero.
    QTest::newRow("zero scale gives min") << 9.0 << 10.0 << 2.0 << 0.0 << 2.0;
}

void TestIByteControl::toValueMapsScaleOntoRange()
{
    QFETCH(double, raw);
    QFETCH(double, max);
    QFETCH(double, min);
    QFETCH(double, scale);
    QFETCH(double, value);
    IByteControl mapping;
    QCOMPARE(mapping.toValue(raw, max, min, scale), value);
}

void TestIByteControl::rawSurvivesRoundTripForEveryByte()
{
    IByteControl mapping;
    // Over -10..40 each raw step is 50 / 255, about 0.196, so rounding must put each shown value
    // back on its own byte.
    for (int raw = 0; raw <= 255; ++raw) {
        const double shown = mapping.toValue(raw, 40.0, -10.0, 255.0);
        QCOMPARE(mapping.toRaw(shown, 40.0, -10.0, 255.0), raw);
    }
}

QTEST_MAIN(TestIByteControl)
#include "tst_ibytecontrol.moc"
