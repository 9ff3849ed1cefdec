/*
 * Checks the NFonts registry: seven slots with fixed pixel sizes and weights, all requesting the
 * Arial family, and the face the system actually resolves for them. The resolved face must
 * reproduce Arial's ascent, descent and digit widths within a small tolerance, and must equal
 * Liberation Sans exactly. Slots outside 0 to 6 give a default QFont, and each lookup hands out an
 * independent copy.
 */
#include "nfonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QtTest>

namespace {

// Arial's design metrics in em units, which Liberation Sans shares by construction.
constexpr double kAscent = 1854.0 / 2048.0;
constexpr double kDescent = 434.0 / 2048.0;
constexpr double kDigitAdvance = 1139.0 / 2048.0;

} // namespace

class tst_NFonts : public QObject
{
    Q_OBJECT

private slots:
    void registryHoldsSevenSlots();
    void slotsResolveToAMetricCompatibleFace_data();
    void slotsResolveToAMetricCompatibleFace();
    void missingSlotGivesTheDefaultFont_data();
    void missingSlotGivesTheDefaultFont();
    void fontIsACopy();
};

void tst_NFonts::registryHoldsSevenSlots()
{
    NFonts fonts;
    // Slots 0 to 6 are the only valid ones, as missingSlotGivesTheDefaultFont relies on.
    QCOMPARE(fonts.count(), 7);
}

void tst_NFonts::slotsResolveToAMetricCompatibleFace_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("0") << 0 << 12 << false;
    QTest::newRow("1") << 1 << 24 << false;
    QTest::newRow("2") << 2 << 24 << false;
    QTest::newRow("3") << 3 << 24 << true;
    QTest::newRow("4") << 4 << 18 << false;
    QTest::newRow("5") << 5 << 12 << true;
    QTest::newRow("6") << 6 << 12 << false;
}

void tst_NFonts::slotsResolveToAMetricCompatibleFace()
{
    QFETCH(int, slot);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    NFonts fonts;
    const QFont font = fonts.font(slot);
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    QCOMPARE(font.pixelSize(), pixelSize);
    // The requested font must carry exactly the size and weight of its row before anything about
    // the resolved face is checked.
    QCOMPARE(font.weight(), bold ? int(QFont::Bold) : int(QFont::Normal));

    const QFontInfo info(font);
    QVERIFY2(info.family() == QLatin1String("Liberation Sans") || info.family() == QLatin1String("Arial"),
             qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.bold(), bold);
    QVERIFY(!info.italic());

    // The layouts were measured with Arial: line height and digit widths must come out as Arial's.
    const QFontMetricsF metrics(font);
    // Example at 24 px: ascent 1854/2048 × 24 ≈ 21.73 and descent 434/2048 × 24 ≈ 5.09, each
    // allowed 1 px off; ten digits at 1139/2048 × 24 ≈ 13.35 each come to about 133.5 px, allowed
    // 5 px.
    QVERIFY2(qAbs(metrics.ascent() - kAscent * pixelSize) <= 1.0, qPrintable(QString::number(metrics.ascent())));
    QVERIFY2(qAbs(metrics.descent() - kDescent * pixelSize) <= 1.0, qPrintable(QString::number(metrics.descent())));
    const double digits = metrics.horizontalAdvance(QStringLiteral("0123456789"));
    QVERIFY2(qAbs(digits - 10 * kDigitAdvance * pixelSize) <= 5.0, qPrintable(QString::number(digits)));

    QFont liberation(QStringLiteral("Liberation Sans"));
    liberation.setPixelSize(pixelSize);
    liberation.setBold(bold);
    const QFontMetricsF reference(liberation);
    // Against a font built straight from Liberation Sans at the same size and weight, height and
    // string widths must match exactly, for Cyrillic and Latin text alike.
    QCOMPARE(metrics.height(), reference.height());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("Настройки программы")),
             reference.horizontalAdvance(QStringLiteral("Настройки программы")));
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("Program settings")),
             reference.horizontalAdvance(QStringLiteral("Program settings")));
}

void tst_NFonts::missingSlotGivesTheDefaultFont_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("negative") << -1;
    QTest::newRow("past the last") << 7;
    QTest::newRow("far") << 1000;
}

void tst_NFonts::missingSlotGivesTheDefaultFont()
{
    QFETCH(int, slot);
    NFonts fonts;
    // -1, 7 and 1000 all fall outside slots 0 to 6 and yield a default-constructed QFont.
    QCOMPARE(fonts.font(slot), QFont());
}

void tst_NFonts::fontIsACopy()
{
    NFonts fonts;
    QFont changed = fonts.font(0);
    // font() hands out a value; resizing it leaves slot 0 at 12 px.
    changed.setPixelSize(40);
    QCOMPARE(fonts.font(0).pixelSize(), 12);
}

// QTEST_MAIN is used because QFontInfo and QFontMetricsF need a GUI application object.
QTEST_MAIN(tst_NFonts)
#include "tst_nfonts.moc"
