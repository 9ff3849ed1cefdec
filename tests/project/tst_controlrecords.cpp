/*
 * Exercises the control record classes directly. It covers the address and length arithmetic of
 * DynamicControlV1, lamp and heat addresses taken from start registers, a palette bound to a lamp,
 * and the clamps on text length, position, stacking and size. Records made through
 * ControlTypes::create are checked for per-type defaults and for decoding: setData stores raw
 * bytes, and applyData reports whether they could be decoded into the type's live fields.
 * liveValue renders those fields as one string, so each decoding row compares a single value. The
 * remaining tests cover clone, uid format, image choice and the name-to-number maps for forms and
 * elements.
 */
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controladdressing.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "lightcontrolv1.h"
#include "palettecontrolv1.h"
#include "pincodecontrolv1.h"
#include "resbtcontrolv1.h"
#include "roomconstantsv1.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "vslidercontrolv1.h"
#include "weathercontrolv1.h"

#include <QScopedPointer>
#include <QtTest>
#include <limits>

namespace {

// The live value of a record as text, so one table can cover every type.
QString liveValue(const BaseControlV1 *control)
{
    // Casts by controlType, so each case must match the class that ControlTypes::create builds for
    // that type; a type with no decoded value prints a dash.
    switch (control->controlType()) {
    case ControlTypes::Bool:
        return static_cast<const BoolControlV1 *>(control)->value() ? "true" : "false";
    case ControlTypes::Byte:
        // Fixed notation with no decimals keeps a DWORD such as 4294967295 whole, where
        // QString::number's default 'g' format would switch to an exponent.
        return QString::number(static_cast<const ByteControlV1 *>(control)->value(), 'f', 0);
    case ControlTypes::Heat: {
        auto *c = static_cast<const HeatControlV1 *>(control);
        // Temperature is printed with one decimal, followed by the two raw bytes the record keeps.
        return QString("%1 %2 %3").arg(c->temperature(), 0, 'f', 1).arg(c->rawByte1()).arg(c->rawByte3());
    }
    case ControlTypes::Light: {
        auto *c = static_cast<const LightControlV1 *>(control);
        return QString("off=%1 level=%2 sw=%3,%4,%5 snr=%6 scn=%7")
            .arg(c->offFlag())
            .arg(c->level())
            .arg(c->linkSwitch1())
            .arg(c->linkSwitch2())
            .arg(c->linkSwitch3())
            .arg(c->linkSensor())
            .arg(c->linkScene());
    }
    case ControlTypes::Resbt:
        return QString::number(static_cast<const ResbtControlV1 *>(control)->value());
    case ControlTypes::DynText:
        return static_cast<const DynTextControlV1 *>(control)->text();
    case ControlTypes::HSlider:
        return QString::number(static_cast<const HSliderControlV1 *>(control)->value(), 'f', 0);
    case ControlTypes::VSlider:
        return QString::number(static_cast<const VSliderControlV1 *>(control)->value(), 'f', 0);
    case ControlTypes::Palette: {
        const QColor color = static_cast<const PaletteControlV1 *>(control)->color();
        // A palette that has not decoded anything holds an invalid color, which is printed as the
        // word invalid.
        return color.isValid() ? color.name(QColor::HexArgb) : QString("invalid");
    }
    case ControlTypes::SceneCnt:
        return QString::number(static_cast<const SceneControlV1 *>(control)->value());
    default:
        return QString("-");
    }
}

} // namespace

class TestControlRecords : public QObject
{
    Q_OBJECT

private slots:

    void byteAddressSetsOffsetAndReadLength_data();
    void byteAddressSetsOffsetAndReadLength();
    void dataLengthIsPositiveAndBoundedByABlock();
    void lampAndHeatAddressesFollowTheStartRegisters_data();
    void lampAndHeatAddressesFollowTheStartRegisters();
    void hugeRecordNumbersLeaveTheRecordUnbound();
    void paletteKeepsItsOwnAddressWhileBoundToALamp();
    void dynTextMaximumIsClampedToWhatABlockCarries();
    void classDefaults_data();
    void classDefaults();
    void receivedBytesDecode_data();
    void receivedBytesDecode();
    void cloneKeepsEveryFieldAndTheUid();
    void cloneOfEveryTypeKeepsTypeAndUid();
    void uidsAreDistinctAndStartWithRst();
    void imageSelection();
    void positionAndStackingRules_data();
    void positionAndStackingRules();
    void sizesFromFilesAreClamped();
    void formNumbersMapTextBothWays_data();
    void formNumbersMapTextBothWays();
    void elementNamesMapToTypesBothWays();
};

void TestControlRecords::byteAddressSetsOffsetAndReadLength_data()
{
    QTest::addColumn<int>("dataLength");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("readLength");
    // An odd address makes the offset 1, and the read length is the data length plus the offset,
    // rounded up to even: 4 at 7 gives 5, so 6; 4 at 8 gives 4.
    QTest::newRow("odd 7, len 4") << 4 << 7 << 1 << 6;
    QTest::newRow("even 8, len 4") << 4 << 8 << 0 << 4;
    QTest::newRow("odd 3, len 1") << 1 << 3 << 1 << 2;
    // Even with no offset, one byte is read as 2, because reads come in whole pairs.
    QTest::newRow("even 0, len 1") << 1 << 0 << 0 << 2;
    QTest::newRow("odd 5, len 8") << 8 << 5 << 1 << 10;
    // A negative odd address gets offset 0, so the read length stays at the data length.
    QTest::newRow("odd negative") << 4 << -3 << 0 << 4;
    QTest::newRow("odd 1, len 20") << 20 << 1 << 1 << 22;
    QTest::newRow("odd 9, len 3") << 3 << 9 << 1 << 4;
}

void TestControlRecords::byteAddressSetsOffsetAndReadLength()
{
    QFETCH(int, dataLength);
    QFETCH(int, address);
    DynamicControlV1 record;
    record.setDataLength(dataLength);
    record.setByteAddress(address);
    QCOMPARE(record.byteAddress(), address);
    // QTEST compares against the named column of the current row.
    QTEST(record.dataOffset(), "offset");
    QTEST(record.readLength(), "readLength");
}

void TestControlRecords::dataLengthIsPositiveAndBoundedByABlock()
{
    DynamicControlV1 record;
    // A fresh record holds one byte and reads two.
    QCOMPARE(record.dataLength(), 1);
    QCOMPARE(record.readLength(), 2);
    // Neither 0 nor -4 takes effect, so the length stays at 1.
    record.setDataLength(0);
    record.setDataLength(-4);
    QCOMPARE(record.dataLength(), 1);
    // The odd address adds an offset of 1 before the clamp is checked.
    record.setByteAddress(1);
    record.setDataLength(std::numeric_limits<int>::max());
    QCOMPARE(record.dataLength(), DynamicControlV1::MaxDataLength);
    // MaxDataLength plus the offset of 1, rounded up to even, gives MaxDataLength + 2, so the
    // clamp must be an even number.
    QCOMPARE(record.readLength(), DynamicControlV1::MaxDataLength + 2);
}

void TestControlRecords::lampAndHeatAddressesFollowTheStartRegisters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("address");
    // A lamp's address is twice the light start plus 8 per lamp after the first: 100 gives 200,
    // and lamp 2 gives 208.
    QTest::newRow("lamp 1 at 100") << int(ControlTypes::Light) << 100 << 1 << 200;
    QTest::newRow("lamp 2 at 100") << int(ControlTypes::Light) << 100 << 2 << 208;
    QTest::newRow("lamp 1 at default 310") << int(ControlTypes::Light) << 310 << 1 << 620;
    // Heat uses twice its own start plus 4 per unit: 50 and unit 3 give 100 + 8 = 108.
    QTest::newRow("heat 3 at 50") << int(ControlTypes::Heat) << 50 << 3 << 108;
    QTest::newRow("heat 1 at default 150") << int(ControlTypes::Heat) << 150 << 1 << 300;
}

void TestControlRecords::lampAndHeatAddressesFollowTheStartRegisters()
{
    QFETCH(int, type);
    QFETCH(int, start);
    QFETCH(int, number);
    if (type == ControlTypes::Light) {
        LightControlV1 lamp;
        // Only the start that matters is varied; the other one is left at its default.
        lamp.setAddressing(ControlAddressing(start, ControlAddressing::DefaultHeatStart));
        lamp.setLmpNumber(number);
        QTEST(lamp.byteAddress(), "address");
        // Each lamp reads 8 bytes, the same as its address step; each heat unit reads 4.
        QCOMPARE(lamp.readLength(), 8);
    } else {
        HeatControlV1 heat;
        heat.setAddressing(ControlAddressing(ControlAddressing::DefaultLightStart, start));
        heat.setSwcNumber(number);
        QTEST(heat.byteAddress(), "address");
        QCOMPARE(heat.readLength(), 4);
    }
}

void TestControlRecords::hugeRecordNumbersLeaveTheRecordUnbound()
{
    LightControlV1 lamp;
    // A number whose address would overflow leaves the record unbound, with address -1, instead of
    // wrapping.
    lamp.setLmpNumber(std::numeric_limits<int>::max());
    QCOMPARE(lamp.byteAddress(), -1);
    lamp.setLmpNumber(std::numeric_limits<int>::min());
    QCOMPARE(lamp.byteAddress(), -1);
    HeatControlV1 heat;
    heat.setSwcNumber(std::numeric_limits<int>::max());
    QCOMPARE(heat.byteAddress(), -1);
}

void TestControlRecords::paletteKeepsItsOwnAddressWhileBoundToALamp()
{
    PaletteControlV1 palette;
    // A light start of 100 puts lamp n at 200 + 8 × (n − 1), as for a lamp record.
    palette.setAddressing(ControlAddressing(100, 50));
    QCOMPARE(palette.typeD(), 2);
    QCOMPARE(palette.dataLength(), 4);
    // Without a lamp number the palette uses its own address and reads 4 bytes.
    palette.setByteAddress(21);
    QCOMPARE(palette.ownAddress(), 21);
    // Binding to lamp 2 switches to the lamp's address, 208, and to a 32-byte read, while the own
    // address of 21 is kept.
    palette.setLmpNumber(2);
    QCOMPARE(palette.byteAddress(), 208);
    QCOMPARE(palette.dataLength(), 32);
    QCOMPARE(palette.readLength(), 32);
    QCOMPARE(palette.ownAddress(), 21);
    palette.setLmpNumber(3);
    QCOMPARE(palette.byteAddress(), 216);
    QCOMPARE(palette.ownAddress(), 21);
    // Lamp number 0 unbinds: address 21, 4 bytes, and 6 read because 21 is odd.
    palette.setLmpNumber(0);
    QCOMPARE(palette.byteAddress(), 21);
    QCOMPARE(palette.dataLength(), 4);
    QCOMPARE(palette.readLength(), 6);
}

void TestControlRecords::dynTextMaximumIsClampedToWhatABlockCarries()
{
    DynTextControlV1 text;
    // The default maximum of 20 is also the data length; the data length follows the maximum.
    QCOMPARE(text.maximum(), 20);
    QCOMPARE(text.dataLength(), 20);
    text.setMaximum(33);
    QCOMPARE(text.dataLength(), 33);
    // 33 bytes at an even address round up to a 34-byte read.
    QCOMPARE(text.readLength(), 34);
    // An oversized maximum is clamped to what one block carries, and so is the data length.
    text.setMaximum(2000000000);
    QCOMPARE(text.maximum(), DynamicControlV1::MaxDataLength);
    QCOMPARE(text.dataLength(), DynamicControlV1::MaxDataLength);
    // A negative maximum becomes 0, but the data length stays positive, in line with the rule that
    // it is never below 1.
    text.setMaximum(-7);
    QCOMPARE(text.maximum(), 0);
    QVERIFY(text.dataLength() > 0);
}

void TestControlRecords::classDefaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("dataLength"); // -1: not bound to controller memory
    QTest::addColumn<int>("typeD");
    // One row per creatable type: element name, default data length (or -1) and default typeD,
    // spelled out so that a new type must be added here on purpose.
    const struct
    {
        int type;
        const char *element;
        int dataLength;
        int typeD;
    } rows[] = {
        {3, "switch", -1, 0},     {4, "sensor", -1, 0},   {5, "textcnt", -1, 0},  {6, "syscontrol", -1, 0},
        {7, "weather", -1, 0},    {8, "ipcam", -1, 0},    {9, "avcam", -1, 0},    {10, "pincode", 4, 2},
        {11, "statuscnt", -1, 0}, {100, "boolcnt", 1, 0}, {101, "btncnt", 1, 0},  {102, "bytecnt", 4, 0},
        {104, "heat", 4, 0},      {105, "lamp", 8, 0},    {106, "resbt", 4, 0},   {107, "dyntextcnt", 20, 0},
        {109, "hslider", 4, 0},   {110, "vslider", 4, 0}, {112, "palette", 4, 2}, {113, "scenecnt", 4, 0},
    };
    for (const auto &row : rows)
        QTest::newRow(row.element) << row.type << QString(row.element) << row.dataLength << row.typeD;
}

void TestControlRecords::classDefaults()
{
    QFETCH(int, type);
    QFETCH(int, dataLength);
    // create returns a new record owned by the scoped pointer, or null for a type it does not
    // build.
    QScopedPointer<BaseControlV1> control(ControlTypes::create(type));
    QVERIFY(control);
    QCOMPARE(control->controlType(), type);
    QTEST(ControlTypes::elementOfType(type), "element");
    QCOMPARE(control->zIndex(), 0.0);
    QCOMPARE(control->posX(), 0.0);
    QVERIFY(control->uid().startsWith("rst"));
    // Only DynamicControlV1 records carry data, so a non-null cast must match a positive length in
    // the row.
    auto *record = dynamic_cast<DynamicControlV1 *>(control.data());
    QCOMPARE(record != nullptr, dataLength > 0);
    if (record) {
        QCOMPARE(record->dataLength(), dataLength);
        QTEST(record->typeD(), "typeD");
        // At the default address the read length is the data length rounded up to even: boolcnt's
        // 1 reads 2, while lamp's 8 reads 8.
        QCOMPARE(record->readLength(), dataLength + dataLength % 2);
        // Nothing has been received yet, so data is empty and not valid.
        QVERIFY(!record->dataValid());
        QVERIFY(record->data().isEmpty());
    }
}

void TestControlRecords::receivedBytesDecode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("typeD");
    QTest::addColumn<int>("extra"); // bitNumber, lmpNumber or maximum, by type
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("value");

    const int B = ControlTypes::Bool;
    // Bit 3 is the 0x08 bit of the first byte.
    QTest::newRow("bool bit 3 set") << B << 0 << 0 << 3 << QByteArray::fromHex("0800") << true << "true";
    // 0xf7 has every bit set except bit 3, so the value is false.
    QTest::newRow("bool bit 3 clear") << B << 0 << 0 << 3 << QByteArray::fromHex("f700") << true << "false";
    // At an odd address the offset skips the first byte, so bit 7 is tested in 0x80.
    QTest::newRow("bool odd address reads high byte")
        << B << 1 << 0 << 7 << QByteArray::fromHex("0080") << true << "true";
    // Bit numbers outside 0 to 7 reject the data, and the value keeps its false default.
    QTest::newRow("bool bit 9 ignores data") << B << 0 << 0 << 9 << QByteArray::fromHex("ffff") << false << "false";
    QTest::newRow("bool bit -1 ignores data") << B << 0 << 0 << -1 << QByteArray::fromHex("ffff") << false << "false";
    // One byte is shorter than the 2-byte read, so nothing is applied.
    QTest::newRow("bool short data") << B << 0 << 0 << 0 << QByteArray::fromHex("01") << false << "false";

    const int Y = ControlTypes::Byte;
    QTest::newRow("byte BYTE") << Y << 0 << 0 << 0 << QByteArray::fromHex("fe010203") << true << "254";
    // typeD 1 reads two bytes little-endian: 34 12 gives 0x1234, which is 4660; the trailing ff ff
    // is not used.
    QTest::newRow("byte WORD little-endian") << Y << 0 << 1 << 0 << QByteArray::fromHex("3412ffff") << true << "4660";
    // typeD 2 reads four bytes, and all ones print as 4294967295 with no sign or exponent.
    QTest::newRow("byte DWORD") << Y << 0 << 2 << 0 << QByteArray::fromHex("ffffffff") << true << "4294967295";
    // The offset skips 0xaa, leaving 01 00 00 00, which is 1.
    QTest::newRow("byte DWORD at odd address")
        << Y << 1 << 2 << 0 << QByteArray::fromHex("aa0100000000") << true << "1";
    // Three bytes cannot fill a DWORD, so the value stays 0.
    QTest::newRow("byte short data") << Y << 0 << 2 << 0 << QByteArray::fromHex("ffffff") << false << "0";
    QTest::newRow("byte empty data") << Y << 0 << 0 << 0 << QByteArray() << false << "0";

    const int H = ControlTypes::Heat;
    // rawByte1 and rawByte3 are the second and fourth bytes, 0x0a = 10 and 0x0c = 12; the
    // temperature 22.0 comes from the first byte.
    QTest::newRow("heat") << H << 0 << 0 << 0 << QByteArray::fromHex("6e0a0b0c") << true << "22.0 10 12";
    QTest::newRow("heat short") << H << 0 << 0 << 0 << QByteArray::fromHex("6e0a") << false << "0.0 0 0";

    const int L = ControlTypes::Light;
    // Expected values read level 9 from the high nibble of 0x91 and take switches, sensor and
    // scene from bytes 1–3, 4 and 6.
    QTest::newRow("lamp on, level 9") << L << 0 << 0 << 0 << QByteArray::fromHex("9101020304000607") << true
                                      << "off=0 level=9 sw=1,2,3 snr=4 scn=6";
    // 0xf0 gives level 15 and off 1, where 0x91 gave off 0.
    QTest::newRow("lamp off") << L << 0 << 0 << 0 << QByteArray::fromHex("f000000000000000") << true
                              << "off=1 level=15 sw=0,0,0 snr=0 scn=0";
    // Seven of the eight lamp bytes are rejected, leaving off 1 and level 0, the defaults.
    QTest::newRow("lamp 7 bytes") << L << 0 << 0 << 0 << QByteArray::fromHex("91010203040006") << false
                                  << "off=1 level=0 sw=0,0,0 snr=0 scn=0";

    const int R = ControlTypes::Resbt;
    QTest::newRow("resbt BYTE") << R << 0 << 0 << 0 << QByteArray::fromHex("05000000") << true << "5";
    // typeD 1 widens resbt to a word, so ff ff is 65535.
    QTest::newRow("resbt WORD") << R << 0 << 1 << 0 << QByteArray::fromHex("ffff0000") << true << "65535";

    const int T = ControlTypes::DynText;
    // Text stops at the first zero byte inside the maximum of 6.
    QTest::newRow("dyntext stops at zero") << T << 0 << 0 << 6 << QByteArray("Hall\0\0", 6) << true << "Hall";
    // A text that fills the maximum needs no terminating zero.
    QTest::newRow("dyntext full") << T << 0 << 0 << 4 << QByteArray("Door") << true << "Door";
    // At address 1 a maximum of 4 reads 6 bytes; the offset skips x and leaves Open.
    QTest::newRow("dyntext odd address") << T << 1 << 0 << 4 << QByteArray("xOpen\0", 6) << true << "Open";
    // Three bytes are fewer than the read length, so the text stays empty.
    QTest::newRow("dyntext short") << T << 0 << 0 << 6 << QByteArray("Hal") << false << "";

    // 00 01 as a little-endian word is 0x0100, which is 256.
    QTest::newRow("hslider WORD") << int(ControlTypes::HSlider) << 0 << 1 << 0 << QByteArray::fromHex("00010000")
                                  << true << "256";
    // Address 2 is even, so the first byte 0x2a gives 42.
    QTest::newRow("vslider BYTE") << int(ControlTypes::VSlider) << 2 << 0 << 0 << QByteArray::fromHex("2a000000")
                                  << true << "42";

    const int P = ControlTypes::Palette;
    // The first three bytes become red, green and blue in the #AARRGGBB text.
    QTest::newRow("palette own rgb") << P << 0 << 2 << 0 << QByteArray::fromHex("102030ff") << true << "#ff102030";
    // Unlike other records, the palette does not skip a byte at an odd address.
    QTest::newRow("palette ignores offset")
        << P << 1 << 2 << 0 << QByteArray::fromHex("102030ff0000") << true << "#ff102030";
    // Four 8-byte lamp blocks, with nonzero first bytes in the first three; the expected color is
    // decoded from those three.
    QByteArray lampBytes(32, 0);
    lampBytes[0] = char(0xf0);
    lampBytes[8] = char(0x80);
    lampBytes[16] = char(0x1f);
    QTest::newRow("palette lamp channels") << P << 0 << 2 << 1 << lampBytes << true << "#ffffc819";
    // Sixteen bytes are fewer than the 32-byte lamp read, so the color stays invalid.
    QTest::newRow("palette lamp short") << P << 0 << 2 << 1 << lampBytes.left(16) << false << "invalid";

    const int S = ControlTypes::SceneCnt;
    QTest::newRow("scenecnt") << S << 0 << 0 << 0 << QByteArray::fromHex("07000000") << true << "7";
    // btncnt carries data but decodes none, and liveValue has no case for it.
    QTest::newRow("btncnt decodes nothing")
        << int(ControlTypes::Btn) << 0 << 0 << 0 << QByteArray::fromHex("ff00") << false << "-";
}

void TestControlRecords::receivedBytesDecode()
{
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, typeD);
    QFETCH(int, extra);
    QFETCH(QByteArray, data);
    QScopedPointer<BaseControlV1> control(ControlTypes::create(type));
    auto *record = dynamic_cast<DynamicControlV1 *>(control.data());
    QVERIFY(record);
    // Setters run in the order the record needs: typeD and the type's extra setting fix the data
    // length before the address sets the offset and read length, and the palette's lamp binding
    // comes last so it replaces the address in use.
    record->setTypeD(typeD);
    if (type == ControlTypes::Bool)
        static_cast<BoolControlV1 *>(record)->setBitNumber(extra);
    if (type == ControlTypes::DynText)
        static_cast<DynTextControlV1 *>(record)->setMaximum(extra);
    record->setByteAddress(address);
    if (type == ControlTypes::Palette)
        static_cast<PaletteControlV1 *>(record)->setLmpNumber(extra);
    record->setData(data);
    // The applied column is the return value; the value column shows the live fields afterwards,
    // which stay at their defaults whenever decoding fails.
    QTEST(record->applyData(), "applied");
    QTEST(liveValue(control.data()), "value");
}

void TestControlRecords::cloneKeepsEveryFieldAndTheUid()
{
    // Every field set below differs from its default, so a field the clone misses would fail a
    // comparison.
    LightControlV1 lamp("lamp1", "Ceiling", 12.5, 30);
    lamp.setZIndex(0.25);
    lamp.setImageOn("img/a.png");
    lamp.setSliderColor("red");
    lamp.setDimmer(true);
    lamp.setLmpNumber(5);
    // Decoding first gives the clone decoded fields to compare through liveValue.
    lamp.setData(QByteArray::fromHex("9101020304000607"));
    QVERIFY(lamp.applyData());
    lamp.setDataValid(true);
    lamp.setIsRemoved(true);

    // clone returns a new record owned by the scoped pointer; it keeps the uid instead of drawing
    // a new one.
    QScopedPointer<LightControlV1> copy(lamp.clone());
    QCOMPARE(copy->uid(), lamp.uid());
    QCOMPARE(copy->name(), QString("lamp1"));
    QCOMPARE(copy->textB(), QString("Ceiling"));
    QCOMPARE(copy->posX(), 12.5);
    QCOMPARE(copy->posY(), 30.0);
    QCOMPARE(copy->zIndex(), 0.25);
    QCOMPARE(copy->imageOn(), QString("img/a.png"));
    QCOMPARE(copy->sliderColor(), QString("red"));
    QVERIFY(copy->dimmer());
    QCOMPARE(copy->lmpNumber(), 5);
    QCOMPARE(copy->byteAddress(), lamp.byteAddress());
    QCOMPARE(copy->readLength(), 8);
    QCOMPARE(copy->data(), lamp.data());
    QVERIFY(copy->dataValid());
    QVERIFY(copy->isRemoved());
    QCOMPARE(liveValue(copy.data()), liveValue(&lamp));

    SceneControlV1 scene;
    // Scene items and on-images are containers, checked separately from the scalar fields.
    scene.setSceneItems({{1, "Morning"}, {2, "Night"}});
    BoolControlV1 boolcnt;
    boolcnt.setOnImages({{0, "a.png"}, {3, "b.png"}});
    QScopedPointer<SceneControlV1> sceneCopy(scene.clone());
    QScopedPointer<BoolControlV1> boolCopy(boolcnt.clone());
    QCOMPARE(sceneCopy->sceneItems(), scene.sceneItems());
    QCOMPARE(boolCopy->onImages(), boolcnt.onImages());
}

void TestControlRecords::cloneOfEveryTypeKeepsTypeAndUid()
{
    for (int type : ControlTypes::recordTypes()) {
        QScopedPointer<BaseControlV1> control(ControlTypes::create(type));
        // Run for every record type, so any type whose clone returns a different class or a new
        // uid fails here.
        QScopedPointer<BaseControlV1> copy(control->clone());
        QCOMPARE(copy->controlType(), type);
        QCOMPARE(copy->uid(), control->uid());
    }
}

void TestControlRecords::uidsAreDistinctAndStartWithRst()
{
    QSet<QString> uids;
    for (int i = 0; i < 100; ++i) {
        LightControlV1 lamp;
        QVERIFY(lamp.uid().startsWith("rst"));
        bool ok = false;
        // After the rst prefix the uid must be all digits that fit an unsigned 64-bit number.
        lamp.uid().mid(3).toULongLong(&ok);
        QVERIFY(ok);
        uids.insert(lamp.uid());
    }
    // A hundred records in a row must give a hundred different uids.
    QCOMPARE(uids.size(), 100);
}

void TestControlRecords::imageSelection()
{
    SwitchControlV1 sw;
    // The default switch state picks switch.png, and state 1 picks the scene image.
    QCOMPARE(sw.currentImage(), QString("img/switch.png"));
    sw.setState(1);
    QCOMPARE(sw.currentImage(), QString("img/switchscn.png"));

    SensorControlV1 sensor;
    QCOMPARE(sensor.currentImage(), QString("img/pirdis.png"));
    // The sensor's default state is neither 0 nor 1, since it shows a third image.
    sensor.setState(0);
    QCOMPARE(sensor.currentImage(), QString("img/piron.png"));
    sensor.setState(1);
    QCOMPARE(sensor.currentImage(), QString("img/piroff.png"));

    LightControlV1 lamp;
    QCOMPARE(lamp.currentImage(), QString("img/lightoff.png"));
    // A lamp is drawn off until its off flag is cleared.
    lamp.setOffFlag(0);
    QCOMPARE(lamp.currentImage(), QString("img/lighton.png"));

    ResbtControlV1 resbt;
    // With only val set to 4 the image is off; it turns on once value is also 4.
    resbt.setVal(4);
    QCOMPARE(resbt.currentImage(), QString("img/off.png"));
    resbt.setValue(4);
    QCOMPARE(resbt.currentImage(), QString("img/on.png"));
    // typeD 1 raises the maximum to 65535, while typeD 2 keeps 255.
    QCOMPARE(resbt.maxValue(), 255);
    resbt.setTypeD(1);
    QCOMPARE(resbt.maxValue(), 65535);
    resbt.setTypeD(2);
    QCOMPARE(resbt.maxValue(), 255);
}

void TestControlRecords::positionAndStackingRules_data()
{
    QTest::addColumn<double>("posX");
    QTest::addColumn<double>("zIndex");
    QTest::addColumn<double>("storedX");
    QTest::addColumn<double>("storedZ");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("ordinary") << 10.5 << 0.5 << 10.5 << 0.5;
    // A negative x is stored as 0, and a z above 1 is refused, keeping the 0.3 set before.
    QTest::newRow("negative x, z above 1") << -5.0 << 1.5 << 0.0 << 0.3;
    QTest::newRow("z below 0") << 3.0 << -0.1 << 3.0 << 0.3;
    // Both ends of the 0 to 1 range are accepted for z.
    QTest::newRow("z edges") << 0.0 << 1.0 << 0.0 << 1.0;
    // Non-finite input gives an x of 0 and leaves z unchanged.
    QTest::newRow("nan") << nan << nan << 0.0 << 0.3;
    QTest::newRow("infinite") << inf << inf << 0.0 << 0.3;
}

void TestControlRecords::positionAndStackingRules()
{
    QFETCH(double, posX);
    QFETCH(double, zIndex);
    TextControlV1 text;
    text.setZIndex(0.3);
    text.setPosX(posX);
    text.setZIndex(zIndex);
    QTEST(text.posX(), "storedX");
    QTEST(text.zIndex(), "storedZ");
    // y is not clamped like x: a negative y is stored as given.
    text.setPosY(-4);
    QCOMPARE(text.posY(), -4.0);
}

void TestControlRecords::sizesFromFilesAreClamped()
{
    ByteControlV1 byte;
    // Width and font size clamp at MaxExtent, and a negative height becomes 0.
    byte.setWidth(2000000000);
    byte.setHeight(-5);
    byte.setFontSize(99999999);
    QCOMPARE(byte.width(), BaseControlV1::MaxExtent);
    QCOMPARE(byte.height(), 0);
    QCOMPARE(byte.fontSize(), BaseControlV1::MaxExtent);
    byte.setWidth(640);
    // A value within range is stored unchanged.
    QCOMPARE(byte.width(), 640);
}

void TestControlRecords::formNumbersMapTextBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("written");
    const char *names[] = {"info", "secure", "settings", "alerts", "connection", "exit", "scenes",
                           "main", "light",  "heat",     "subst",  "back",       "menu"};
    // Numbers pair with the names by index: 0 to 9, then 100 to 102.
    const int numbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102};
    for (int i = 0; i < 13; ++i)
        QTest::newRow(names[i]) << QString(names[i]) << numbers[i] << QString(names[i]);
    // Any name not in the list maps to 111, and 111 maps back to an empty string.
    QTest::newRow("unknown") << QString("garage") << 111 << QString();
    // Matching is case-sensitive, so Alerts is unknown.
    QTest::newRow("case differs") << QString("Alerts") << 111 << QString();
    QTest::newRow("empty") << QString() << 111 << QString();
}

void TestControlRecords::formNumbersMapTextBothWays()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(RoomConstantsV1::formNumber(text), number);
    QTEST(RoomConstantsV1::formName(number), "written");
}

void TestControlRecords::elementNamesMapToTypesBothWays()
{
    // Base and scene have element names, but create builds neither.
    QCOMPARE(ControlTypes::typeOfElement("basecnt"), 1);
    QCOMPARE(ControlTypes::typeOfElement("scene"), 2);
    // Element lookup is case-sensitive; unknown names give 0.
    QCOMPARE(ControlTypes::typeOfElement("Lamp"), 0);
    QCOMPARE(ControlTypes::typeOfElement("floor"), 0);
    // Types 103 and 108 have no element, and create returns null for them as it does for 111.
    QVERIFY(ControlTypes::elementOfType(103).isEmpty());
    QVERIFY(ControlTypes::elementOfType(108).isEmpty());
    QVERIFY(!ControlTypes::create(2));
    QVERIFY(!ControlTypes::create(103));
    QVERIFY(!ControlTypes::create(111));
    // Each record type round-trips through its element name.
    for (int type : ControlTypes::recordTypes())
        QCOMPARE(ControlTypes::typeOfElement(ControlTypes::elementOfType(type)), type);
}

QTEST_GUILESS_MAIN(TestControlRecords)
#include "tst_controlrecords.moc"
