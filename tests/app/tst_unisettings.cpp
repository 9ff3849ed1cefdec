// The room editor's property editor on its own: which rows each kind of item offers, that what is typed reaches the
// record field by field (lamp and heating numbers moving the record to their registers), that rejected input leaves
// the record alone, and the data type's effect on the Value row, through the test hooks and through real mouse and
// key events on a view.

#include "avcamcontrolv1.h"
#include "baseroomv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "exttoolwidget.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "ipcamcontrolv1.h"
#include "lightcontrolv1.h"
#include "ncheckboxwidget.h"
#include "ncombonumericwidget.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "nflickabletextedit.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "palettecontrolv1.h"
#include "pincodecontrolv1.h"
#include "resbtcontrolv1.h"
#include "roomconstantsv1.h"
#include "roomstructv1.h"
#include "scenecontrolv1.h"
#include "scenefixture.h"
#include "sensorcontrolv1.h"
#include "statuscontrolv1.h"
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "unisettings.h"
#include "vslidercontrolv1.h"
#include "weathercontrolv1.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using U = UniSettings;
using Rows = QList<int>;

namespace {

// Start registers of the test project's lamp and heating records, both unlike the defaults.
constexpr int LightStart = 344;
constexpr int HeatStart = 182;
// Marks the data rows that load the room page itself instead of a control. It is never passed to
// add().
constexpr int PageType = -1;

// Formats with 'g' and 12 significant digits, so whole values print without a decimal point and
// short fractions print exactly. For example, 12 gives "12", 0.5 gives "0.5", 2147483647 gives
// "2147483647", and a bool gives "0" or "1". Both sides of every field comparison go through it,
// so formatting alone cannot cause a mismatch.
QString num(double v)
{
    return QString::number(v, 'g', 12);
}

// Reads the record field a row stands for, as text; written here from the record classes on purpose, not from the
// editor, so that a wrong mapping shows.
QString fieldOf(const BaseControlV1 *c, int row)
{
    // The rows every control has are answered first. Any other row falls through to the
    // type-specific switch.
    switch (row) {
    case U::Name:
        return c->name();
    case U::Text:
        return c->textB();
    case U::OnlyRead:
        // Bools go through num, so the read-only and editable flags compare as "0" or "1",
        // matching the "1" that the data tables type into check rows.
        return num(c->isReadOnly());
    case U::Editable:
        return num(c->isEditable());
    default:
        break;
    }
    // DataType is read through the DynamicControlV1 base for every dynamic kind, before the kind
    // switch, so the per-kind cases never handle it.
    const auto *dyn = dynamic_cast<const DynamicControlV1 *>(c);
    if (row == U::DataType && dyn)
        return num(dyn->typeD());
    // Each case casts to the record class that controlType names and maps rows onto that class's
    // getters. A row the kind has no field for gives an empty string, so two records compared on
    // such a row always match.
    switch (c->controlType()) {
    case ControlTypes::Light: {
        auto *r = static_cast<const LightControlV1 *>(c);
        // A lamp's Dimmer is a bool field and reads as "0" or "1".
        return row == U::Number     ? num(r->lmpNumber())
               : row == U::ImageOff ? r->imageOff()
               : row == U::ImageOn  ? r->imageOn()
               : row == U::Dimmer   ? num(r->dimmer())
                                    : QString();
    }
    case ControlTypes::Switch: {
        auto *r = static_cast<const SwitchControlV1 *>(c);
        return row == U::Number       ? num(r->swcNumber())
               : row == U::ImageScene ? r->imageScene()
               : row == U::ImageOn    ? r->imageOn()
                                      : QString();
    }
    case ControlTypes::Sensor: {
        auto *r = static_cast<const SensorControlV1 *>(c);
        return row == U::Number     ? num(r->snrNumber())
               : row == U::ImageOn  ? r->imageOn()
               : row == U::ImageOff ? r->imageOff()
               : row == U::Image    ? r->imageDis()
                                    : QString();
    }
    case ControlTypes::Heat: {
        auto *r = static_cast<const HeatControlV1 *>(c);
        switch (row) {
        // The heating record's number is read through swcNumber.
        case U::Number:
            return num(r->swcNumber());
        case U::FontColor:
            return r->fontColor();
        case U::FontSize:
            return num(r->fontSize());
        case U::Width:
            return num(r->width());
        case U::Height:
            return num(r->height());
        case U::Fone:
            return num(r->showRound());
        case U::Image:
            return r->image();
        // For heating, byte and scene records, the ImageOff and ImageOn rows are the minus and
        // plus pictures, and Image is the field picture.
        case U::ImageOff:
            return r->imageMinus();
        case U::ImageOn:
            return r->imagePlus();
        default:
            return QString();
        }
    }
    case ControlTypes::Bool: {
        auto *r = static_cast<const BoolControlV1 *>(c);
        return row == U::ImageOff    ? r->imageOff()
               : row == U::ImageOn   ? r->imageOn()
               : row == U::Address   ? num(r->byteAddress())
               : row == U::BitNumber ? num(r->bitNumber())
                                     : QString();
    }
    case ControlTypes::Byte: {
        auto *r = static_cast<const ByteControlV1 *>(c);
        switch (row) {
        case U::Width:
            return num(r->width());
        case U::Height:
            return num(r->height());
        case U::Minimum:
            return num(r->minimum());
        case U::Maximum:
            return num(r->maximum());
        case U::MaxVal:
            return num(r->maxval());
        case U::Step:
            return num(r->step());
        case U::Precision:
            return num(r->precisionView());
        case U::Address:
            return num(r->byteAddress());
        case U::FontColor:
            return r->fontColor();
        case U::FontSize:
            return num(r->fontSize());
        case U::Fone:
            return num(r->showRound());
        case U::Image:
            return r->image();
        case U::ImageOff:
            return r->imageMinus();
        case U::ImageOn:
            return r->imagePlus();
        default:
            return QString();
        }
    }
    case ControlTypes::Btn: {
        auto *r = static_cast<const BtnControlV1 *>(c);
        return row == U::Width       ? num(r->width())
               : row == U::Height    ? num(r->height())
               : row == U::Image     ? r->image()
               : row == U::Address   ? num(r->byteAddress())
               : row == U::BitNumber ? num(r->bitNumber())
                                     : QString();
    }
    case ControlTypes::Resbt: {
        // For the value button, the Value row is writeval and the Minimum row is val. These are
        // the same fields the negative-value test reads directly.
        auto *r = static_cast<const ResbtControlV1 *>(c);
        return row == U::ImageOff  ? r->imageOff()
               : row == U::ImageOn ? r->imageOn()
               : row == U::Address ? num(r->byteAddress())
               : row == U::Value   ? num(r->writeval())
               : row == U::Minimum ? num(r->val())
                                   : QString();
    }
    case ControlTypes::Text:
    case ControlTypes::DynText: {
        // The text fields both records have.
        auto field = [row](auto *r) -> QString {
            switch (row) {
            case U::Width:
                return num(r->width());
            case U::Height:
                return num(r->height());
            case U::FontName:
                return r->fontFamily();
            case U::FontSize:
                return num(r->fontSize());
            case U::FontColor:
                return r->fontColor();
            case U::FontType:
                return num(r->fontType());
            case U::Fone:
                return num(r->showRound());
            default:
                return QString();
            }
        };
        // The generic lambda is instantiated for both record classes, so both must offer every
        // getter it calls.
        if (c->controlType() == ControlTypes::Text)
            return field(static_cast<const TextControlV1 *>(c));
        auto *r = static_cast<const DynTextControlV1 *>(c);
        // Dynamic text adds Address and Maximum, and falls back on the shared text fields for
        // every other row.
        return row == U::Address ? num(r->byteAddress()) : row == U::Maximum ? num(r->maximum()) : field(r);
    }
    case ControlTypes::System: {
        auto *r = static_cast<const SystemControlV1 *>(c);
        // SystemType reads the stored number, not the list entry the editor shows for it.
        return row == U::Image ? r->image() : row == U::SystemType ? num(r->systType()) : QString();
    }
    case ControlTypes::Weather:
        // Weather answers only CityId here. Its caption comes through the Text row handled at the
        // top.
        return row == U::CityId ? static_cast<const WeatherControlV1 *>(c)->cityId() : QString();
    case ControlTypes::IpCam:
    case ControlTypes::AVCam: {
        // The two camera records have the same fields.
        auto field = [row](auto *r) -> QString {
            // CameraHost reads ipaddress and CameraPath reads initial. The port is kept as text,
            // so an empty port compares as an empty string.
            switch (row) {
            case U::Width:
                return num(r->width());
            case U::Height:
                return num(r->height());
            case U::Fone:
                return num(r->showRound());
            case U::CameraHost:
                return r->ipaddress();
            case U::CameraPort:
                return r->port();
            case U::CameraPath:
                return r->initial();
            case U::CameraLogin:
                return r->login();
            case U::CameraPassword:
                return r->password();
            case U::PtzLeft:
                return r->ptzMoveLeft();
            case U::PtzRight:
                return r->ptzMoveRight();
            case U::PtzUp:
                return r->ptzMoveUp();
            case U::PtzDown:
                return r->ptzMoveDown();
            case U::PtzHome:
                return r->ptzMoveHome();
            case U::PtzZoomIn:
                return r->ptzZoomIn();
            case U::PtzZoomOut:
                return r->ptzZoomOut();
            case U::ShowPtz:
                return num(r->showptz());
            default:
                return QString();
            }
        };
        return c->controlType() == ControlTypes::IpCam ? field(static_cast<const IpCamControlV1 *>(c))
                                                       : field(static_cast<const AVCamControlV1 *>(c));
    }
    case ControlTypes::HSlider:
    case ControlTypes::VSlider: {
        // Image is the slider's background picture and ImageOn its knob picture, for both
        // orientations.
        auto field = [row](auto *r) -> QString {
            switch (row) {
            case U::Width:
                return num(r->width());
            case U::Height:
                return num(r->height());
            case U::Minimum:
                return num(r->minimum());
            case U::Maximum:
                return num(r->maximum());
            case U::MaxVal:
                return num(r->maxval());
            case U::Step:
                return num(r->step());
            case U::Address:
                return num(r->byteAddress());
            case U::Image:
                return r->backgroundImage();
            case U::ImageOn:
                return r->sliderImage();
            default:
                return QString();
            }
        };
        return c->controlType() == ControlTypes::HSlider ? field(static_cast<const HSliderControlV1 *>(c))
                                                         : field(static_cast<const VSliderControlV1 *>(c));
    }
    case ControlTypes::Pincode: {
        auto *r = static_cast<const PincodeControlV1 *>(c);
        return row == U::FontName    ? r->fontFamily()
               : row == U::FontSize  ? num(r->fontSize())
               : row == U::FontColor ? r->fontColor()
               : row == U::FontType  ? num(r->fontType())
               : row == U::Address   ? num(r->byteAddress())
                                     : QString();
    }
    case ControlTypes::Palette: {
        auto *r = static_cast<const PaletteControlV1 *>(c);
        // The palette's Address row reads ownAddress, not byteAddress, because byteAddress follows
        // the lamp while the palette is bound to one. See
        // paletteKeepsItsOwnAddressWhileBoundToALamp.
        return row == U::Width     ? num(r->width())
               : row == U::Height  ? num(r->height())
               : row == U::Number  ? num(r->lmpNumber())
               : row == U::Address ? num(r->ownAddress())
                                   : QString();
    }
    case ControlTypes::SceneCnt: {
        auto *r = static_cast<const SceneControlV1 *>(c);
        switch (row) {
        case U::Width:
            return num(r->width());
        case U::Height:
            return num(r->height());
        case U::Address:
            return num(r->byteAddress());
        case U::Fone:
            return num(r->showRound());
        case U::Image:
            return r->image();
        case U::ImageOff:
            return r->imageMinus();
        case U::ImageOn:
            return r->imagePlus();
        case U::FontName:
            return r->fontFamily();
        case U::FontSize:
            return num(r->fontSize());
        case U::FontColor:
            return r->fontColor();
        case U::FontType:
            return num(r->fontType());
        default:
            return QString();
        }
    }
    // Kinds with no case, the status icon among them, read empty for every row beyond the common
    // ones.
    default:
        return QString();
    }
}

// The page counterpart. ImageOn is the stored link picture, which stays empty when the page uses
// the default one. Scenes and TextRect are bool flags that read as "0" or "1".
QString fieldOf(const BaseRoomV1 *p, int row)
{
    switch (row) {
    case U::Name:
        return p->name();
    case U::Text:
        return p->textB();
    case U::Image:
        return p->image();
    case U::ImageOn:
        return p->storedContImage();
    case U::Scenes:
        return num(p->showScenes());
    case U::Width:
        return num(p->width());
    case U::Height:
        return num(p->height());
    case U::TextRect:
        return num(p->drawRect());
    default:
        return QString();
    }
}

// One edit: the row, what is typed or chosen, and what the record's field then holds.
struct Edit
{
    // The row to edit, held as an int so that table rows can be written as plain braces.
    int row;
    // The text given to setRowText. For choice rows it is the entry as shown in the list.
    QString typed;
    // What fieldOf must return after apply. It differs from typed for choice rows: for example,
    // "WORD" is stored as "1" and "bold" as "75".
    QString stored;
};
using Edits = QList<Edit>;

} // namespace

// Registers Edit so QTest columns of type Edits, a QList of Edit, can carry the table values.
Q_DECLARE_METATYPE(Edit)

class TestUniSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: resources first, then the English catalogue that the label and caption checks
    // expect.
    void initTestCase();
    // Runs before each test and gives it a fresh room page, so records added by one test never
    // reach the next.
    void init();
    // Releases the page after each test. Records made through add() are reached only through that
    // page and must not be used afterwards.
    void cleanup();

    void rowsEnabledFollowTheKindOfItem_data();
    void rowsEnabledFollowTheKindOfItem();
    void loadingClearsWhatThePreviousItemShowed();
    void everyRowIsOnScreenWithItsLabel();
    void loadShowsTheRecordsValues();
    void applyWritesEveryRowIntoItsField_data();
    void applyWritesEveryRowIntoItsField();
    void systemTypeOfNoPageIsTheFirstEntry();
    void paletteKeepsItsOwnAddressWhileBoundToALamp();
    void aNewNumberMovesTheRecordToItsRegisters_data();
    void aNewNumberMovesTheRecordToItsRegisters();
    void applyWithoutEditsChangesNothing_data();
    void applyWithoutEditsChangesNothing();
    void numbersThatAreNotNumbersKeepTheOldValue_data();
    void numbersThatAreNotNumbersKeepTheOldValue();
    void numbersOutsideTheRangeAreClamped_data();
    void numbersOutsideTheRangeAreClamped();
    void cameraPortMustBeAPortNumber_data();
    void cameraPortMustBeAPortNumber();
    void longTextsAreKeptWhole();
    void dataTypeSetsTheValueRange_data();
    void dataTypeSetsTheValueRange();
    void choosingWordOnScreenResetsTheValueAndAllowsWords();
    void negativeValuesAreStoredInTheRecordsWidth();
    void cancelAndCloseLeaveTheRecordUnchanged();
    void saveEmitsSaveClickedAndApplyWrites();
    void typingThroughTheViewReachesTheRecord();
    void pressesOnTheDimmedPageStayOnTheEditor();
    void labelsFollowTheLanguage();

private:
    // Adds a record of the given type number to m_page and returns it. The numbers are those used
    // in the data tables.
    BaseControlV1 *add(int type);
    // The current test's page, rebuilt by init and released by cleanup.
    std::unique_ptr<RoomStructV1> m_page;
};

void TestUniSettings::initTestCase()
{
    NResources::init();
    QVERIFY(NCoreApp::instance()->loadLanguage(QStringLiteral("en_US")));
}

void TestUniSettings::init()
{
    // "Kitchen" is the caption that loadShowsTheRecordsValues reads back from the page's Text row.
    m_page = std::make_unique<RoomStructV1>(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), 10, 20);
    m_page->setProjectKind(BaseRoomV1::LIGHT);
    // The lamp and heating addresses expected below are computed from these two starts, not from
    // the defaults.
    m_page->setAddressing(ControlAddressing(LightStart, HeatStart));
}

void TestUniSettings::cleanup()
{
    m_page.reset();
}

BaseControlV1 *TestUniSettings::add(int type)
{
    // The status icon is built directly and appended, instead of going through addControl like
    // every other type.
    if (type == ControlTypes::Status) {
        auto *status = new StatusControlV1;
        m_page->appendControl(status);
        return status;
    }
    // Every record starts named "Item" with caption "Caption", the texts several tests read back
    // after loading.
    return m_page->addControl(type, QStringLiteral("Item"), QStringLiteral("Caption"), 12.5, 30);
}

void TestUniSettings::rowsEnabledFollowTheKindOfItem_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Rows>("rows");
    // The camera rows shared by both camera kinds. Each camera row below adds its own leading rows
    // in front of them.
    const Rows camera = {U::CameraHost, U::CameraPort, U::CameraPath, U::CameraLogin, U::CameraPassword,
                         U::PtzLeft,    U::PtzRight,   U::PtzUp,      U::PtzDown,     U::PtzHome,
                         U::PtzZoomIn,  U::PtzZoomOut, U::ShowPtz};
    // Type numbers follow the row names: 105 is the lamp, 3 the switch, 4 the sensor, and so on. A
    // rows list may be in any order, since the test sorts it.
    QTest::newRow("lamp") << 105 << Rows{U::Name, U::Text, U::Number, U::ImageOff, U::ImageOn, U::Dimmer};
    QTest::newRow("switch") << 3 << Rows{U::Name, U::Text, U::Number, U::ImageScene, U::ImageOn};
    QTest::newRow("sensor") << 4 << Rows{U::Name, U::Text, U::Number, U::ImageOn, U::ImageOff, U::Image};
    // The thermostat's read-only and editable flags, the system button's name, the PIN pad's caption and font and the
    // palette's caption have no place in page files: those rows stay disabled.
    QTest::newRow("heating") << 104 << Rows{U::Name,   U::Text, U::Number, U::FontColor, U::FontSize, U::Width,
                                            U::Height, U::Fone, U::Image,  U::ImageOff,  U::ImageOn};
    QTest::newRow("bit") << 100
                         << Rows{U::Name, U::Text, U::ImageOff, U::ImageOn, U::Address, U::BitNumber, U::OnlyRead};
    QTest::newRow("byte") << 102 << Rows{U::Name,    U::Text,      U::Width,    U::Height,   U::Minimum,
                                         U::Maximum, U::MaxVal,    U::Step,     U::DataType, U::Precision,
                                         U::Address, U::FontColor, U::FontSize, U::OnlyRead, U::Editable,
                                         U::Fone,    U::Image,     U::ImageOff, U::ImageOn};
    QTest::newRow("push bit") << 101 << Rows{U::Name, U::Text, U::Width, U::Height, U::Image, U::Address, U::BitNumber};
    QTest::newRow("value button") << 106 << Rows{U::Name,    U::Text,  U::ImageOff, U::ImageOn,
                                                 U::Address, U::Value, U::Minimum,  U::DataType};
    QTest::newRow("text") << 5 << Rows{U::Name,     U::Text,      U::Width,    U::Height, U::FontName,
                                       U::FontSize, U::FontColor, U::FontType, U::Fone};
    QTest::newRow("dynamic text") << 107
                                  << Rows{U::Name,      U::Text,     U::Width, U::Height,  U::FontName, U::FontSize,
                                          U::FontColor, U::FontType, U::Fone,  U::Address, U::Editable, U::Maximum};
    QTest::newRow("system button") << 6 << Rows{U::Text, U::Image, U::SystemType};
    QTest::newRow("weather") << 7 << Rows{U::Text, U::CityId};
    QTest::newRow("mjpeg camera") << 8 << Rows{U::Width, U::Height, U::Fone} + camera;
    // The stream camera has a caption row, which the MJPEG camera lacks.
    QTest::newRow("stream camera") << 9 << Rows{U::Text, U::Width, U::Height, U::Fone} + camera;
    const Rows slider = {U::Name,   U::Text, U::Width,    U::Height,  U::Minimum, U::Maximum,
                         U::MaxVal, U::Step, U::DataType, U::Address, U::Image,   U::ImageOn};
    QTest::newRow("horizontal slider") << 109 << slider;
    QTest::newRow("vertical slider") << 110 << slider;
    // The PIN pad offers only name, font size, font colour and address.
    QTest::newRow("pin pad") << 10 << Rows{U::Name, U::FontSize, U::FontColor, U::Address};
    QTest::newRow("palette") << 112 << Rows{U::Name, U::Width, U::Height, U::Number, U::Address, U::Editable};
    QTest::newRow("scene control") << 113 << Rows{U::Name,     U::Text,     U::Width,    U::Height,    U::OnlyRead,
                                                  U::Editable, U::Address,  U::Fone,     U::Image,     U::ImageOff,
                                                  U::ImageOn,  U::FontName, U::FontSize, U::FontColor, U::FontType};
    // The status icon enables no row at all.
    QTest::newRow("status icon") << 11 << Rows{};
    // PageType loads the page itself, and these are the rows a page offers.
    QTest::newRow("page") << PageType
                          << Rows{U::Name, U::Text, U::Image, U::ImageOn, U::Scenes, U::Width, U::Height, U::TextRect};
}

void TestUniSettings::rowsEnabledFollowTheKindOfItem()
{
    QFETCH(int, type);
    QFETCH(Rows, rows);
    UniSettings editor;
    // A page and a control exclude each other. After loadPage, editsPage is true and control() is
    // null; after loadControl it is the other way round.
    if (type == PageType) {
        editor.loadPage(m_page.get());
        QVERIFY(editor.editsPage());
        QCOMPARE(editor.page(), m_page.get());
        QVERIFY(!editor.control());
    } else {
        BaseControlV1 *control = add(type);
        QVERIFY(control);
        editor.loadControl(control);
        QVERIFY(!editor.editsPage());
        QCOMPARE(editor.control(), control);
        QVERIFY(!editor.page());
    }
    // The expected rows are sorted because enabledRows is compared element by element, so it must
    // list its rows in ascending order.
    std::sort(rows.begin(), rows.end());
    Rows enabled;
    // enabledRows yields Row values, which are copied into an int list to match the expected
    // column's type.
    for (U::Row row : editor.enabledRows())
        enabled.append(row);
    QCOMPARE(enabled, rows);
    // Every row up to RowCount is checked, so a row enabled by mistake fails just as a missing one
    // does.
    for (int i = 0; i < U::RowCount; ++i) {
        const U::Row row = U::Row(i);
        QCOMPARE(editor.isRowEnabled(row), rows.contains(i));
        // Disabled rows stay on screen but take no input.
        QCOMPARE(editor.rowWidget(row)->isEnabled(), rows.contains(i));
        // Disabled rows stay visible and are only inert.
        QVERIFY(editor.rowWidget(row)->isVisible());
        // Only the camera password is shown as dots.
        if (NFlickableTextEdit *text = editor.rowEditor(row))
            QCOMPARE(text->isMasked(), row == U::CameraPassword);
    }
}

void TestUniSettings::loadingClearsWhatThePreviousItemShowed()
{
    // The byte gets a non-default colour, width, data type and editable flag, so loading the lamp
    // afterwards must visibly clear each one.
    auto *byte = static_cast<ByteControlV1 *>(add(ControlTypes::Byte));
    byte->setFontColor(QStringLiteral("#123456"));
    byte->setWidth(321);
    byte->setTypeD(2);
    byte->setIsEditable(true);
    auto *lamp = static_cast<LightControlV1 *>(add(ControlTypes::Light));
    UniSettings editor;
    editor.loadControl(byte);
    QCOMPARE(editor.rowText(U::FontColor), QStringLiteral("#123456"));
    QCOMPARE(editor.rowText(U::Width), QStringLiteral("321"));
    QCOMPARE(editor.rowIndex(U::DataType), 2);
    QVERIFY(editor.rowChecked(U::Editable));
    // The lamp has none of these rows, so each must return to its blank state.
    editor.loadControl(lamp);
    QVERIFY(!editor.isRowEnabled(U::FontColor));
    QCOMPARE(editor.rowText(U::FontColor), QString());
    // Cleared rows show their kind's blank: "0" for numeric rows, index 0 for choice rows,
    // unchecked for check rows and empty for text rows.
    QCOMPARE(editor.rowText(U::Width), QStringLiteral("0"));
    QCOMPARE(editor.rowIndex(U::DataType), 0);
    QVERIFY(!editor.rowChecked(U::Editable));
    // Rows the lamp does have show the lamp's own values.
    QCOMPARE(editor.rowText(U::Name), QStringLiteral("Item"));
    // Nothing loaded: nothing enabled, nothing to write.
    editor.loadControl(nullptr);
    // A null load is accepted and leaves nothing enabled.
    QVERIFY(editor.enabledRows().isEmpty());
    QVERIFY(!editor.control());
    // With no record loaded, apply writes nothing and returns false.
    QVERIFY(!editor.apply());
    QCOMPARE(editor.rowText(U::Name), QString());
}

void TestUniSettings::everyRowIsOnScreenWithItsLabel()
{
    // The view is sized like the editor, so every row must fit inside 1024 x 700.
    SceneFixture fixture(QSize(1024, 700));
    auto *editor = new UniSettings;
    fixture.scene.addItem(editor);
    editor->setSize(QSizeF(1024, 700));
    // The colour name is in #AARRGGBB form, and the next line checks that it parses to black at
    // alpha 200.
    QCOMPARE(editor->backgroundColorName(), QStringLiteral("#c8000000"));
    QCOMPARE(QColor(editor->backgroundColorName()), QColor(0, 0, 0, 200));
    const QRectF page(0, 0, 1024, 700);
    QVector<QRectF> taken;
    for (int i = 0; i < U::RowCount; ++i) {
        const U::Row row = U::Row(i);
        NGraphicsWidget *widget = editor->rowWidget(row);
        QVERIFY(widget);
        // Each row is large enough to tap: wider than 40 and taller than 15.
        QVERIFY(widget->width() > 40 && widget->height() > 15);
        QVERIFY(page.contains(widget->geometry()));
        taken.append(widget->geometry());
        // Check rows carry their text on the check widget and have no separate label. Every other
        // row has a non-empty label, which must also fit on the page and join the overlap check.
        if (U::rowKind(row) == U::CheckRow) {
            QVERIFY(!editor->rowLabel(row));
            QVERIFY(!editor->checkWidget(row)->text().isEmpty());
            // No carriage return may remain in a check row's text.
            QVERIFY(!editor->checkWidget(row)->text().contains('\r'));
        } else {
            QVERIFY(editor->rowLabel(row));
            QVERIFY(!editor->rowLabel(row)->text().isEmpty());
            QVERIFY(page.contains(editor->rowLabel(row)->geometry()));
            taken.append(editor->rowLabel(row)->geometry());
        }
    }
    for (ExtToolWidget *button : {editor->saveButton(), editor->cancelButton()})
        taken.append(button->geometry());
    // The close button joins the save and cancel buttons in the overlap check.
    taken.append(editor->closeButton()->geometry());
    // Every pair of collected rectangles is compared, so any overlap among row widgets, labels and
    // buttons fails, with both indexes in the message.
    for (int a = 0; a < taken.size(); ++a)
        for (int b = a + 1; b < taken.size(); ++b)
            QVERIFY2(!taken[a].intersects(taken[b]), qPrintable(QStringLiteral("%1 / %2").arg(a).arg(b)));
    // Labels come from the locale catalogue by text id, except the OnlyRead check, whose text is
    // fixed.
    QCOMPARE(editor->rowLabel(U::Name)->text(), NCoreApp::instance()->locale().text(61220));
    QCOMPARE(editor->rowLabel(U::Number)->text(), NCoreApp::instance()->locale().text(61243));
    QCOMPARE(editor->checkWidget(U::Scenes)->text(), NCoreApp::instance()->locale().text(61249));
    QCOMPARE(editor->checkWidget(U::OnlyRead)->text(), QStringLiteral("only read"));
    QCOMPARE(editor->rowLabel(U::CameraHost)->text(), NCoreApp::instance()->locale().text(61043));
    QCOMPARE(editor->saveButton()->caption(), QStringLiteral("Save"));
    QCOMPARE(editor->cancelButton()->caption(), QStringLiteral("Cancel"));
    QVERIFY(!editor->saveButton()->image().isNull());
    QVERIFY(!editor->closeButton()->image().isNull());
    // The system type list in index order. Entry 0, testnum, is also what a system button shows
    // when it has no page.
    QCOMPARE(editor->choiceWidget(U::SystemType)->list(),
             QStringList({"testnum", "secure", "settings", "alerts", "connection", "info", "exit", "subst", "heat",
                          "light", "scenes", "main", "back", "menu"}));
    QCOMPARE(editor->choiceWidget(U::FontName)->list(),
             QStringList({"Arial", "Times", "Serif", "Helvetica", "SansSerif", "Courier New"}));
    // Data types in index order: BYTE is 0, WORD is 1 and DINT is 2, the numbers stored in typeD.
    QCOMPARE(editor->choiceWidget(U::DataType)->list(), QStringList({"BYTE", "WORD", "DINT"}));
    QCOMPARE(editor->choiceWidget(U::FontType)->list(), QStringList({"normal", "bold"}));
    // Made over a page, the editor takes the page's size.
    NGraphicsWidget host;
    // The host is sized before the editor is made on it.
    host.setSize(QSizeF(900, 640));
    UniSettings over(&host);
    // Built with a parent page, the editor takes that page's size at once.
    QCOMPARE(over.size(), QSizeF(900, 640));
}

void TestUniSettings::loadShowsTheRecordsValues()
{
    auto *system = static_cast<SystemControlV1 *>(add(ControlTypes::System));
    // The record stores a system type number, and the row must show that number's list entry.
    system->setSystType(RoomConstantsV1::connection);
    system->setImage(QStringLiteral("img/wire.png"));
    auto *text = static_cast<TextControlV1 *>(add(ControlTypes::Text));
    // A font family that is not in the FontName list.
    text->setFontFamily(QStringLiteral("DejaVu Sans"));
    text->setFontType(75);
    UniSettings editor;
    editor.loadControl(system);
    QCOMPARE(editor.rowText(U::SystemType), QStringLiteral("connection"));
    QCOMPARE(editor.rowText(U::Image), QStringLiteral("img/wire.png"));
    QCOMPARE(editor.rowText(U::Text), QStringLiteral("Caption"));
    editor.loadControl(text);
    // A family that is not offered is shown and kept.
    QCOMPARE(editor.rowText(U::FontName), QStringLiteral("DejaVu Sans"));
    // Font type 75 is shown as "bold".
    QCOMPARE(editor.rowText(U::FontType), QStringLiteral("bold"));
    QCOMPARE(editor.rowText(U::Width), QStringLiteral("120"));
    // The page's stored link picture is emptied and its text rectangle turned on before loading.
    m_page->setCont_image(QString());
    m_page->setDrawRect(true);
    editor.loadPage(m_page.get());
    // The link's picture field itself: empty means the default picture, and stays empty.
    QCOMPARE(editor.rowText(U::ImageOn), QString());
    QVERIFY(editor.rowChecked(U::TextRect));
    // The page shows the caption that init gave it.
    QCOMPARE(editor.rowText(U::Text), QStringLiteral("Kitchen"));
}

void TestUniSettings::applyWritesEveryRowIntoItsField_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Edits>("edits");
    // Leading and trailing spaces, markup characters and a non-ASCII letter. The name must be
    // stored exactly as typed, neither trimmed nor escaped.
    const Edit name{U::Name, QStringLiteral("  Hall lamp <1> & \"ü\" "), QStringLiteral("  Hall lamp <1> & \"ü\" ")};
    // A tab inside the caption is kept too.
    const Edit text{U::Text, QStringLiteral("Caption\twith tab"), QStringLiteral("Caption\twith tab")};
    // Each row lists every enabled row of its kind, with a value unlike the new record's, so a
    // single apply writes all of them.
    QTest::newRow("lamp") << 105
                          << Edits{name,
                                   text,
                                   {U::Number, "7", "7"},
                                   {U::ImageOff, "img/a off.png", "img/a off.png"},
                                   {U::ImageOn, "img/a-on.png", "img/a-on.png"},
                                   {U::Dimmer, "1", "1"}};
    QTest::newRow("switch") << 3
                            << Edits{name,
                                     text,
                                     {U::Number, "12", "12"},
                                     {U::ImageScene, "s.png", "s.png"},
                                     {U::ImageOn, "on2.png", "on2.png"}};
    QTest::newRow("sensor") << 4
                            << Edits{name,
                                     text,
                                     {U::Number, "9", "9"},
                                     {U::ImageOn, "p1.png", "p1.png"},
                                     {U::ImageOff, "p0.png", "p0.png"},
                                     {U::Image, "pd.png", "pd.png"}};
    QTest::newRow("heating") << 104
                             << Edits{name,
                                      text,
                                      {U::Number, "4", "4"},
                                      {U::FontColor, "#a0b0c0", "#a0b0c0"},
                                      {U::FontSize, "17", "17"},
                                      {U::Width, "211", "211"},
                                      {U::Height, "97", "97"},
                                      {U::Fone, "0", "0"},
                                      {U::Image, "field.png", "field.png"},
                                      {U::ImageOff, "minus.png", "minus.png"},
                                      {U::ImageOn, "plus.png", "plus.png"}};
    QTest::newRow("bit") << 100
                         << Edits{name,
                                  text,
                                  {U::ImageOff, "b0.png", "b0.png"},
                                  {U::ImageOn, "b1.png", "b1.png"},
                                  {U::Address, "1201", "1201"},
                                  {U::BitNumber, "6", "6"},
                                  {U::OnlyRead, "1", "1"}};
    QTest::newRow("byte") << 102
                          << Edits{name,
                                   text,
                                   {U::Width, "222", "222"},
                                   {U::Height, "66", "66"},
                                   {U::Minimum, "-40", "-40"},
                                   {U::Maximum, "120", "120"},
                                   {U::MaxVal, "1000", "1000"},
                                   {U::Step, "0.5", "0.5"},
                                   {U::DataType, "WORD", "1"},
                                   {U::Precision, "1", "1"},
                                   {U::Address, "77", "77"},
                                   {U::FontColor, "navy", "navy"},
                                   {U::FontSize, "15", "15"},
                                   {U::OnlyRead, "1", "1"},
                                   {U::Editable, "1", "1"},
                                   {U::Fone, "0", "0"},
                                   {U::Image, "bg.png", "bg.png"},
                                   {U::ImageOff, "m.png", "m.png"},
                                   {U::ImageOn, "p.png", "p.png"}};
    QTest::newRow("push bit") << 101
                              << Edits{name,
                                       text,
                                       {U::Width, "90", "90"},
                                       {U::Height, "33", "33"},
                                       {U::Image, "push.png", "push.png"},
                                       {U::Address, "300", "300"},
                                       {U::BitNumber, "3", "3"}};
    QTest::newRow("value button") << 106
                                  << Edits{name,
                                           text,
                                           {U::ImageOff, "v0.png", "v0.png"},
                                           {U::ImageOn, "v1.png", "v1.png"},
                                           {U::Address, "510", "510"},
                                           {U::DataType, "WORD", "1"},
                                           {U::Value, "1234", "1234"},
                                           {U::Minimum, "999", "999"}};
    QTest::newRow("text") << 5
                          << Edits{name,
                                   text,
                                   {U::Width, "140", "140"},
                                   {U::Height, "44", "44"},
                                   {U::FontName, "Courier New", "Courier New"},
                                   {U::FontSize, "21", "21"},
                                   {U::FontColor, "#00ff00", "#00ff00"},
                                   {U::FontType, "bold", "75"},
                                   {U::Fone, "1", "1"}};
    QTest::newRow("dynamic text") << 107
                                  << Edits{name,
                                           text,
                                           {U::Width, "160", "160"},
                                           {U::Height, "52", "52"},
                                           {U::FontName, "Times", "Times"},
                                           {U::FontSize, "19", "19"},
                                           {U::FontColor, "red", "red"},
                                           {U::FontType, "bold", "75"},
                                           {U::Fone, "0", "0"},
                                           {U::Address, "640", "640"},
                                           {U::Editable, "1", "1"},
                                           {U::Maximum, "32", "32"}};
    // The system button has no Name row, so the shared name edit is left out. "alerts" is stored
    // as 3, its index in the list.
    QTest::newRow("system button") << 6
                                   << Edits{text, {U::Image, "gear.png", "gear.png"}, {U::SystemType, "alerts", "3"}};
    // Weather has no Name row either. Caption and city id are its only rows.
    QTest::newRow("weather") << 7
                             << Edits{{U::Text, "Nizhny Novgorod", "Nizhny Novgorod"}, {U::CityId, "27459", "27459"}};
    // Shared by both cameras. The password's spaces and the path's query characters must come
    // through unchanged.
    const Edits camera = {{U::Width, "320", "320"},
                          {U::Height, "240", "240"},
                          {U::Fone, "1", "1"},
                          {U::CameraHost, "127.0.0.1", "127.0.0.1"},
                          {U::CameraPort, "8554", "8554"},
                          {U::CameraPath, "/video.cgi?res=hi&fps=5", "/video.cgi?res=hi&fps=5"},
                          {U::CameraLogin, "viewer", "viewer"},
                          {U::CameraPassword, " p@ss word ", " p@ss word "},
                          {U::PtzLeft, "/ptz?move=left", "/ptz?move=left"},
                          {U::PtzRight, "/ptz?move=right", "/ptz?move=right"},
                          {U::PtzUp, "/ptz?move=up", "/ptz?move=up"},
                          {U::PtzDown, "/ptz?move=down", "/ptz?move=down"},
                          {U::PtzHome, "/ptz?move=home", "/ptz?move=home"},
                          {U::PtzZoomIn, "/ptz?zoom=in", "/ptz?zoom=in"},
                          {U::PtzZoomOut, "/ptz?zoom=out", "/ptz?zoom=out"},
                          {U::ShowPtz, "1", "1"}};
    QTest::newRow("mjpeg camera") << 8 << camera;
    // The stream camera puts a caption row in front of the shared camera rows.
    QTest::newRow("stream camera") << 9 << Edits{{U::Text, "Gate", "Gate"}} + camera;
    const Edits slider = {name,
                          text,
                          {U::Width, "250", "250"},
                          {U::Height, "60", "60"},
                          {U::Minimum, "10", "10"},
                          {U::Maximum, "90", "90"},
                          {U::MaxVal, "4095", "4095"},
                          {U::Step, "2.25", "2.25"},
                          {U::DataType, "DINT", "2"},
                          {U::Address, "1000", "1000"},
                          {U::Image, "track.png", "track.png"},
                          {U::ImageOn, "knob.png", "knob.png"}};
    QTest::newRow("horizontal slider") << 109 << slider;
    QTest::newRow("vertical slider") << 110 << slider;
    // The PIN pad has neither a caption row nor a width row.
    QTest::newRow("pin pad")
        << 10 << Edits{name, {U::FontSize, "25", "25"}, {U::FontColor, "white", "white"}, {U::Address, "880", "880"}};
    QTest::newRow("palette") << 112
                             << Edits{name,
                                      {U::Width, "70", "70"},
                                      {U::Height, "45", "45"},
                                      {U::Address, "900", "900"},
                                      {U::Number, "3", "3"},
                                      {U::Editable, "1", "1"}};
    QTest::newRow("scene control") << 113
                                   << Edits{name,
                                            text,
                                            {U::Width, "130", "130"},
                                            {U::Height, "48", "48"},
                                            {U::OnlyRead, "1", "1"},
                                            {U::Editable, "1", "1"},
                                            {U::Address, "420", "420"},
                                            {U::Fone, "0", "0"},
                                            {U::Image, "sc.png", "sc.png"},
                                            {U::ImageOff, "sc-.png", "sc-.png"},
                                            {U::ImageOn, "sc+.png", "sc+.png"},
                                            {U::FontName, "Serif", "Serif"},
                                            {U::FontSize, "14", "14"},
                                            {U::FontColor, "#101010", "#101010"},
                                            {U::FontType, "bold", "75"}};
    // The page edits use PageType and are read back through the page overload of fieldOf.
    QTest::newRow("page") << PageType
                          << Edits{{U::Name, "room 2b", "room 2b"},
                                   {U::Text, "Children's room", "Children's room"},
                                   {U::Image, "img/kids.jpg", "img/kids.jpg"},
                                   {U::ImageOn, "img/kids-tile.png", "img/kids-tile.png"},
                                   {U::Scenes, "1", "1"},
                                   {U::Width, "150", "150"},
                                   {U::Height, "90", "90"},
                                   {U::TextRect, "1", "1"}};
}

void TestUniSettings::applyWritesEveryRowIntoItsField()
{
    QFETCH(int, type);
    QFETCH(Edits, edits);
    UniSettings editor;
    BaseControlV1 *control = nullptr;
    if (type == PageType) {
        editor.loadPage(m_page.get());
    } else {
        control = add(type);
        editor.loadControl(control);
    }
    // Reads from the control if one was added, and from the page otherwise.
    auto field = [&](int row) { return control ? fieldOf(control, row) : fieldOf(m_page.get(), row); };
    for (const Edit &edit : edits) {
        // Every edited row must be enabled, or setRowText would go to an inert row.
        QVERIFY2(editor.isRowEnabled(U::Row(edit.row)), qPrintable(QString::number(edit.row)));
        // Every value differs from what the new record holds, so each write is seen.
        QVERIFY2(field(edit.row) != edit.stored, qPrintable(QString::number(edit.row)));
        // Rows are only set here; nothing reaches the record until apply.
        editor.setRowText(U::Row(edit.row), edit.typed);
    }
    // apply returns true when it wrote at least one field.
    QVERIFY(editor.apply());
    for (const Edit &edit : edits)
        QCOMPARE(field(edit.row), edit.stored);
    // Applied again with nothing new: nothing changes.
    QVERIFY(!editor.apply());
    for (const Edit &edit : edits)
        QCOMPARE(field(edit.row), edit.stored);
}

void TestUniSettings::systemTypeOfNoPageIsTheFirstEntry()
{
    auto *system = static_cast<SystemControlV1 *>(add(ControlTypes::System));
    UniSettings editor;
    editor.loadControl(system);
    // A new system button shows the first entry, testnum.
    QCOMPARE(editor.rowText(U::SystemType), QStringLiteral("testnum"));
    editor.setRowText(U::SystemType, QStringLiteral("menu"));
    QVERIFY(editor.apply());
    // Choosing menu stores RoomConstantsV1::menu.
    QCOMPARE(system->systType(), int(RoomConstantsV1::menu));
    editor.setRowText(U::SystemType, QStringLiteral("testnum"));
    QVERIFY(editor.apply());
    // Choosing testnum stores RoomConstantsV1::none, so the first entry and "no page" are the same
    // stored value.
    QCOMPARE(system->systType(), int(RoomConstantsV1::none));
}

void TestUniSettings::paletteKeepsItsOwnAddressWhileBoundToALamp()
{
    auto *palette = static_cast<PaletteControlV1 *>(add(ControlTypes::Palette));
    // The own address is set before the palette is bound to a lamp.
    palette->setByteAddress(600);
    palette->setLmpNumber(2);
    // Lamp 2 with LightStart 344 gives (344 + 8) * 2 - 8 = 696. Binding to lamp 2 moves
    // byteAddress there, although 600 was set first.
    const int lamp2 = (LightStart + 8) * 2 - 8;
    QCOMPARE(palette->byteAddress(), lamp2);
    UniSettings editor;
    editor.loadControl(palette);
    // The Address row shows the palette's own 600, not the lamp's 696.
    QCOMPARE(editor.rowText(U::Address), QStringLiteral("600"));
    QCOMPARE(editor.rowText(U::Number), QStringLiteral("2"));
    // A new own address while bound: the palette still reads the lamp.
    editor.setRowText(U::Address, QStringLiteral("640"));
    QVERIFY(editor.apply());
    QCOMPARE(palette->ownAddress(), 640);
    QCOMPARE(palette->byteAddress(), lamp2);
    // While bound, the data length is 32. Once unbound, as below, it is 4.
    QCOMPARE(palette->dataLength(), 32);
    // Unbound, it reads its own record again.
    editor.setRowText(U::Number, QStringLiteral("0"));
    QVERIFY(editor.apply());
    // byteAddress falls back to the own 640, and the data length to 4.
    QCOMPARE(palette->byteAddress(), 640);
    QCOMPARE(palette->dataLength(), 4);
}

void TestUniSettings::aNewNumberMovesTheRecordToItsRegisters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("dataLength");
    // Lamp n: (lightstart + 4 n) * 2 - 8; heating channel n: (heatstart + 2 n) * 2 - 4.
    QTest::newRow("lamp 1") << 105 << "1" << (LightStart + 4) * 2 - 8 << 8;
    // Lamp 5 gives (344 + 20) * 2 - 8 = 720 and lamp 120 gives (344 + 480) * 2 - 8 = 1640. Lamp
    // records have a data length of 8.
    QTest::newRow("lamp 5") << 105 << "5" << (LightStart + 20) * 2 - 8 << 8;
    QTest::newRow("lamp 120") << 105 << "120" << (LightStart + 480) * 2 - 8 << 8;
    // Heating 3 gives (182 + 6) * 2 - 4 = 372 and heating 40 gives (182 + 80) * 2 - 4 = 520.
    // Heating records have a data length of 4.
    QTest::newRow("heating 3") << 104 << "3" << (HeatStart + 6) * 2 - 4 << 4;
    QTest::newRow("heating 40") << 104 << "40" << (HeatStart + 80) * 2 - 4 << 4;
    // A palette bound to lamp 2 takes the lamp's address of 696, with a data length of 32.
    QTest::newRow("palette on lamp 2") << 112 << "2" << (LightStart + 8) * 2 - 8 << 32;
}

void TestUniSettings::aNewNumberMovesTheRecordToItsRegisters()
{
    QFETCH(int, type);
    QFETCH(QString, number);
    QFETCH(int, address);
    QFETCH(int, dataLength);
    // Lamp, heating and palette records are all dynamic, so byteAddress and dataLength are read
    // through the base class.
    auto *record = static_cast<DynamicControlV1 *>(add(type));
    UniSettings editor;
    editor.loadControl(record);
    // A new lamp already holds number 1 (the cancel test reads it), so for "1" the row is first
    // set to 9 before the target number is typed.
    if (number == QLatin1String("1"))
        editor.setRowText(U::Number, QStringLiteral("9"));
    editor.setRowText(U::Number, number);
    // The result is not checked, since the row may end on the value it started with. Only the
    // address, the length and the number are checked.
    editor.apply();
    QCOMPARE(record->byteAddress(), address);
    QCOMPARE(record->dataLength(), dataLength);
    // The number is read back through fieldOf, which also covers the per-kind number getter.
    QCOMPARE(fieldOf(record, U::Number), number);
}

void TestUniSettings::applyWithoutEditsChangesNothing_data()
{
    QTest::addColumn<int>("type");
    // One row per record type, named by its element name, plus the page.
    for (int type : ControlTypes::recordTypes())
        QTest::newRow(qPrintable(ControlTypes::elementOfType(type))) << type;
    QTest::newRow("page") << PageType;
}

void TestUniSettings::applyWithoutEditsChangesNothing()
{
    QFETCH(int, type);
    UniSettings editor;
    if (type == PageType) {
        // 40000 lies above MaxExtent.
        m_page->setWidth(40000);
        editor.loadPage(m_page.get());
        // Without edits, apply reports nothing written.
        QVERIFY(!editor.apply());
        // The width reads MaxExtent, and the stored link picture stays empty instead of gaining a
        // default.
        QCOMPARE(m_page->width(), BaseControlV1::MaxExtent);
        QCOMPARE(m_page->storedContImage(), QString());
        return;
    }
    BaseControlV1 *control = add(type);
    QVERIFY(control);
    // Stored values the editor would not offer by itself survive a load and an untouched save.
    if (auto *dyn = dynamic_cast<DynamicControlV1 *>(control))
        dyn->setTypeD(7);
    // Along with typeD 7 set just above, which is outside the three data type indexes, the value
    // button gets BYTE with writeval 200 and val 250. Both are above BYTE's signed maximum of 127.
    if (auto *resbt = dynamic_cast<ResbtControlV1 *>(control)) {
        resbt->setTypeD(0);
        resbt->setWriteval(200);
        resbt->setVal(250);
    }
    // 55 has no entry in the system type list.
    if (auto *system = dynamic_cast<SystemControlV1 *>(control))
        system->setSystType(55);
    if (auto *text = dynamic_cast<TextControlV1 *>(control)) {
        // Font type 63 is neither normal nor bold's 75, and font size 900 lies far above the sizes
        // used elsewhere.
        text->setFontType(63);
        text->setFontSize(900);
    }
    // The lamp gets number 20000, and the byte below a step of 0.0001, which num prints as
    // "0.0001".
    if (auto *lamp = dynamic_cast<LightControlV1 *>(control))
        lamp->setLmpNumber(20000);
    if (auto *byte = dynamic_cast<ByteControlV1 *>(control))
        byte->setStep(0.0001);
    // The clone is taken after the odd values are set and before the load, so it is the reference
    // for every row.
    std::unique_ptr<BaseControlV1> before(control->clone());
    editor.loadControl(control);
    QVERIFY(!editor.apply());
    // Every row is compared, including rows the kind has no field for, which read empty on both
    // sides.
    for (int row = 0; row < U::RowCount; ++row)
        QCOMPARE(fieldOf(control, row), fieldOf(before.get(), row));
    // Address and data type are also compared directly, since fieldOf reads the Address row only
    // for some dynamic kinds.
    if (auto *dyn = dynamic_cast<DynamicControlV1 *>(control)) {
        QCOMPARE(dyn->byteAddress(), static_cast<DynamicControlV1 *>(before.get())->byteAddress());
        QCOMPARE(dyn->typeD(), static_cast<DynamicControlV1 *>(before.get())->typeD());
    }
    // The system type is also checked against the literal 55.
    if (auto *system = dynamic_cast<SystemControlV1 *>(control))
        QCOMPARE(system->systType(), 55);
}

void TestUniSettings::numbersThatAreNotNumbersKeepTheOldValue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    // Each row pairs a numeric row of a byte record with text that is not one plain decimal
    // number: digits followed by letters, nothing, nan, inf, two numbers, hexadecimal, or spaces
    // only.
    QTest::newRow("letters after digits") << int(U::Width) << "12abc";
    QTest::newRow("empty") << int(U::Height) << "";
    QTest::newRow("not a number") << int(U::Step) << "nan";
    QTest::newRow("infinite") << int(U::Maximum) << "inf";
    QTest::newRow("two numbers") << int(U::Address) << "12 14";
    QTest::newRow("hexadecimal") << int(U::FontSize) << "0x10";
    QTest::newRow("blank") << int(U::Precision) << "   ";
}

void TestUniSettings::numbersThatAreNotNumbersKeepTheOldValue()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    auto *byte = static_cast<ByteControlV1 *>(add(ControlTypes::Byte));
    // Address, step and precision get values unlike the defaults, so keeping the old value can be
    // told apart from resetting it.
    byte->setByteAddress(58);
    byte->setStep(0.25);
    byte->setPrecisionView(3);
    UniSettings editor;
    editor.loadControl(byte);
    // Read before any edit, to compare with the field after apply.
    const QString before = fieldOf(byte, row);
    // A number typed first, then the garbage: the garbage is what counts.
    editor.setRowText(U::Row(row), QStringLiteral("5"));
    editor.setRowText(U::Row(row), typed);
    // A valid name change gives apply something to write, so it returns true while the rejected
    // row is skipped.
    editor.setRowText(U::Name, QStringLiteral("renamed"));
    QVERIFY(editor.apply());
    QCOMPARE(fieldOf(byte, row), before);
    // The valid edit made in the same apply is still written.
    QCOMPARE(byte->name(), QStringLiteral("renamed"));
    // The field shows what was typed, not a made-up value.
    QCOMPARE(editor.rowText(U::Row(row)), typed);
}

void TestUniSettings::numbersOutsideTheRangeAreClamped_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A width above MaxExtent is stored as MaxExtent, and a negative height as 0.
    QTest::newRow("width") << 102 << int(U::Width) << "99999" << num(BaseControlV1::MaxExtent);
    QTest::newRow("negative height") << 102 << int(U::Height) << "-3"
                                     << "0";
    // Bit number 9 is clamped to 7, and a negative address to 0.
    QTest::newRow("bit 9") << 100 << int(U::BitNumber) << "9"
                           << "7";
    QTest::newRow("negative address") << 100 << int(U::Address) << "-5"
                                      << "0";
    // An address past the last register is stored as 131071.
    QTest::newRow("address past the last register") << 101 << int(U::Address) << "200000"
                                                    << "131071";
    // Lamp number 0 becomes 1.
    QTest::newRow("lamp 0") << 105 << int(U::Number) << "0"
                            << "1";
    // Sensor number 300 is clamped to 255.
    QTest::newRow("sensor 300") << 4 << int(U::Number) << "300"
                                << "255";
    // A dynamic text's maximum of 1000 is clamped to 248.
    QTest::newRow("text of 1000 bytes") << 107 << int(U::Maximum) << "1000"
                                        << "248";
    QTest::newRow("font size 0") << 5 << int(U::FontSize) << "0"
                                 << "1";
    // Fractions are rounded to whole numbers: 12.6 becomes 13.
    QTest::newRow("rounded") << 102 << int(U::MaxVal) << "12.6"
                             << "13";
    // A precision of 25 is clamped to 10.
    QTest::newRow("precision") << 102 << int(U::Precision) << "25"
                               << "10";
}

void TestUniSettings::numbersOutsideTheRangeAreClamped()
{
    QFETCH(int, type);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    BaseControlV1 *control = add(type);
    UniSettings editor;
    editor.loadControl(control);
    editor.setRowText(U::Row(row), typed);
    // The result is not checked; only the stored field matters.
    editor.apply();
    QCOMPARE(fieldOf(control, row), stored);
}

void TestUniSettings::cameraPortMustBeAPortNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The record starts with port 7070, so a rejected entry shows up as 7070.
    QTest::newRow("port") << "8081"
                          << "8081";
    // Spaces around the number are trimmed before it is stored.
    QTest::newRow("spaces around") << " 554 "
                                   << "554";
    // An empty port is stored as empty.
    QTest::newRow("empty: the scheme's port") << ""
                                              << "";
    // 0, 65536 and text with letters are not port numbers, so the port stays 7070.
    QTest::newRow("zero") << "0"
                          << "7070";
    QTest::newRow("too large") << "65536"
                               << "7070";
    QTest::newRow("letters") << "80a"
                             << "7070";
}

void TestUniSettings::cameraPortMustBeAPortNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    auto *camera = static_cast<IpCamControlV1 *>(add(ControlTypes::IpCam));
    camera->setPort(QStringLiteral("7070"));
    UniSettings editor;
    editor.loadControl(camera);
    QCOMPARE(editor.rowText(U::CameraPort), QStringLiteral("7070"));
    editor.setRowText(U::CameraPort, typed);
    editor.apply();
    QCOMPARE(camera->port(), stored);
}

void TestUniSettings::longTextsAreKeptWhole()
{
    auto *camera = static_cast<AVCamControlV1 *>(add(ControlTypes::AVCam));
    QString path = QStringLiteral("/live?token=");
    // The path grows from 12 characters in steps of 10 until it reaches at least 3000: 12 + 299 *
    // 10 = 3002.
    while (path.size() < 3000)
        path += QStringLiteral("a1b2c3d4e5");
    // 300 copies of one non-Latin character, so length and non-ASCII text are tested together.
    const QString caption = QString(300, QChar(0x0416));
    UniSettings editor;
    editor.loadControl(camera);
    editor.setRowText(U::CameraPath, path);
    editor.setRowText(U::Text, caption);
    QVERIFY(editor.apply());
    QCOMPARE(camera->initial(), path);
    // Both texts come back from the record whole.
    QCOMPARE(camera->textB(), caption);
    editor.loadControl(camera);
    // Reloaded, the row shows the whole path.
    QCOMPARE(editor.rowText(U::CameraPath), path);
    // An untouched apply finds no change, so nothing was cut on the way in or out.
    QVERIFY(!editor.apply());
}

void TestUniSettings::dataTypeSetsTheValueRange_data()
{
    // The index given to updateByteMax, with the signed range the Value row must then allow.
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::newRow("BYTE") << 0 << -128.0 << 127.0;
    QTest::newRow("WORD") << 1 << -32768.0 << 32767.0;
    QTest::newRow("DINT") << 2 << -2147483648.0 << 2147483647.0;
}

void TestUniSettings::dataTypeSetsTheValueRange()
{
    QFETCH(int, index);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    auto *resbt = static_cast<ResbtControlV1 *>(add(ControlTypes::Resbt));
    // The record's type is set unlike the index under test (1 for DINT, 2 otherwise), so
    // updateByteMax always changes the type.
    resbt->setTypeD(index == 2 ? 1 : 2);
    resbt->setWriteval(100);
    UniSettings editor;
    editor.loadControl(resbt);
    // The stored value is shown before the type changes.
    QCOMPARE(editor.rowText(U::Value), QStringLiteral("100"));
    // Changing the type sets the Value row's range and resets its value to 0.
    editor.updateByteMax(index);
    QCOMPARE(editor.rowMinimum(U::Value), minimum);
    QCOMPARE(editor.rowMaximum(U::Value), maximum);
    QCOMPARE(editor.rowText(U::Value), QStringLiteral("0"));
    QCOMPARE(editor.numberWidget(U::Value)->value(), 0.0);
    // The bounds are accepted, one beyond is clamped.
    editor.setRowText(U::Value, num(maximum));
    QCOMPARE(editor.numberWidget(U::Value)->value(), maximum);
    editor.setRowText(U::Value, num(maximum + 1));
    QCOMPARE(editor.numberWidget(U::Value)->value(), maximum);
    editor.setRowText(U::Value, num(minimum));
    QCOMPARE(editor.numberWidget(U::Value)->value(), minimum);
    editor.setRowText(U::Value, num(minimum - 1));
    QCOMPARE(editor.numberWidget(U::Value)->value(), minimum);
    // An index that is no data type changes nothing.
    editor.updateByteMax(3);
    // An index past DINT leaves both the range and the value as they were.
    QCOMPARE(editor.rowMaximum(U::Value), maximum);
    QCOMPARE(editor.numberWidget(U::Value)->value(), minimum);
}

void TestUniSettings::choosingWordOnScreenResetsTheValueAndAllowsWords()
{
    SceneFixture fixture(QSize(1024, 700));
    auto *editor = new UniSettings;
    fixture.scene.addItem(editor);
    editor->setSize(QSizeF(1024, 700));
    auto *resbt = static_cast<ResbtControlV1 *>(add(ControlTypes::Resbt));
    resbt->setWriteval(100);
    editor->loadControl(resbt);
    // A new value button starts as BYTE, with a maximum of 127.
    QCOMPARE(editor->rowText(U::DataType), QStringLiteral("BYTE"));
    QCOMPARE(editor->rowMaximum(U::Value), 127.0);
    // The ">" button of the data type chooser, pressed and released through the view.
    NComboTextWidget *type = editor->choiceWidget(U::DataType);
    // The click goes through the view to the centre of the data type chooser's right button.
    fixture.click(SceneFixture::at(type, type->rightButtonRect().center()));
    QCOMPARE(editor->rowText(U::DataType), QStringLiteral("WORD"));
    // Moving to WORD resets Value to "0" and widens its range to WORD's.
    QCOMPARE(editor->rowText(U::Value), QStringLiteral("0"));
    QCOMPARE(editor->rowMinimum(U::Value), -32768.0);
    QCOMPARE(editor->rowMaximum(U::Value), 32767.0);
    // 30000 fits WORD but lies above BYTE's 127.
    editor->setRowText(U::Value, QStringLiteral("30000"));
    QVERIFY(editor->apply());
    // WORD is stored as typeD 1.
    QCOMPARE(resbt->typeD(), 1);
    QCOMPARE(resbt->writeval(), 30000);
}

void TestUniSettings::negativeValuesAreStoredInTheRecordsWidth()
{
    auto *resbt = static_cast<ResbtControlV1 *>(add(ControlTypes::Resbt));
    UniSettings editor;
    editor.loadControl(resbt);
    // Under BYTE, -5 is stored in one byte's width as 256 - 5 = 251, and -1 as 255.
    editor.setRowText(U::Value, QStringLiteral("-5"));
    editor.setRowText(U::Minimum, QStringLiteral("-1"));
    QVERIFY(editor.apply());
    QCOMPARE(resbt->writeval(), 251);
    QCOMPARE(resbt->val(), 255);
    // Shown back as stored, without clamping it to the signed range.
    editor.loadControl(resbt);
    QCOMPARE(editor.rowText(U::Value), QStringLiteral("251"));
    // An untouched apply writes nothing, so showing the stored 251 does not count as an edit.
    QVERIFY(!editor.apply());
    // Under WORD, -32768 is stored as 65536 - 32768 = 32768.
    editor.setRowIndex(U::DataType, 1);
    editor.setRowText(U::Value, QStringLiteral("-32768"));
    QVERIFY(editor.apply());
    QCOMPARE(resbt->writeval(), 32768);
    // Under DINT, -2 is stored as -2.
    editor.setRowIndex(U::DataType, 2);
    editor.setRowText(U::Value, QStringLiteral("-2"));
    QVERIFY(editor.apply());
    QCOMPARE(resbt->writeval(), -2);
}

void TestUniSettings::cancelAndCloseLeaveTheRecordUnchanged()
{
    SceneFixture fixture(QSize(1024, 700));
    auto *editor = new UniSettings;
    fixture.scene.addItem(editor);
    editor->setSize(QSizeF(1024, 700));
    auto *lamp = static_cast<LightControlV1 *>(add(ControlTypes::Light));
    // The address is kept to show that the unapplied number edit did not move the lamp.
    const int address = lamp->byteAddress();
    editor->loadControl(lamp);
    // Edits to name, number and dimmer that are never applied.
    editor->setRowText(U::Name, QStringLiteral("changed"));
    editor->setRowText(U::Number, QStringLiteral("30"));
    editor->setRowChecked(U::Dimmer, true);
    QSignalSpy closed(editor, &UniSettings::CloseClicked);
    QSignalSpy saved(editor, &UniSettings::SaveClicked);
    // Cancel emits CloseClicked.
    fixture.click(SceneFixture::centre(editor->cancelButton()));
    QCOMPARE(closed.count(), 1);
    // The close button emits CloseClicked as well.
    fixture.click(SceneFixture::centre(editor->closeButton()));
    QCOMPARE(closed.count(), 2);
    // Neither button emits SaveClicked.
    QCOMPARE(saved.count(), 0);
    QCOMPARE(lamp->name(), QStringLiteral("Item"));
    // The lamp keeps its name, number 1, its address and its dimmer off.
    QCOMPARE(lamp->lmpNumber(), 1);
    QCOMPARE(lamp->byteAddress(), address);
    QVERIFY(!lamp->dimmer());
    // Loading it again shows the record, not the abandoned edits.
    editor->loadControl(lamp);
    QCOMPARE(editor->rowText(U::Name), QStringLiteral("Item"));
    QCOMPARE(editor->rowText(U::Number), QStringLiteral("1"));
    QVERIFY(!editor->rowChecked(U::Dimmer));
}

void TestUniSettings::saveEmitsSaveClickedAndApplyWrites()
{
    SceneFixture fixture(QSize(1024, 700));
    auto *editor = new UniSettings;
    fixture.scene.addItem(editor);
    editor->setSize(QSizeF(1024, 700));
    auto *weather = static_cast<WeatherControlV1 *>(add(ControlTypes::Weather));
    editor->loadControl(weather);
    editor->setRowText(U::Text, QStringLiteral("Tver"));
    editor->setRowText(U::CityId, QStringLiteral("27402"));
    QSignalSpy closed(editor, &UniSettings::CloseClicked);
    QSignalSpy saved(editor, &UniSettings::SaveClicked);
    bool applied = false;
    // A slot on SaveClicked calls apply, and applied records whether the edits were still pending
    // when the signal arrived.
    connect(editor, &UniSettings::SaveClicked, editor, [&]() { applied = editor->apply(); });
    fixture.click(SceneFixture::centre(editor->saveButton()));
    QCOMPARE(saved.count(), 1);
    // Save does not also emit CloseClicked.
    QCOMPARE(closed.count(), 0);
    QVERIFY(applied);
    QCOMPARE(weather->textB(), QStringLiteral("Tver"));
    QCOMPARE(weather->cityId(), QStringLiteral("27402"));
}

void TestUniSettings::typingThroughTheViewReachesTheRecord()
{
    SceneFixture fixture(QSize(1024, 700));
    auto *editor = new UniSettings;
    fixture.scene.addItem(editor);
    editor->setSize(QSizeF(1024, 700));
    auto *lamp = static_cast<LightControlV1 *>(add(ControlTypes::Light));
    editor->loadControl(lamp);

    // A tap into the name field puts the cursor at its end; the keys follow.
    fixture.click(SceneFixture::centre(editor->rowWidget(U::Name)));
    // Key clicks go to the viewport, which passes them on to the focused name field.
    QTest::keyClicks(fixture.view.viewport(), QStringLiteral(" 2"));
    // The typed " 2" lands after "Item".
    QCOMPARE(editor->rowText(U::Name), QStringLiteral("Item 2"));
    // The lamp number field: "1" becomes "17".
    NComboNumericWidget *number = editor->numberWidget(U::Number);
    // Clicking the number's text area puts the cursor after "1", so the typed 7 makes "17".
    fixture.click(SceneFixture::at(number, number->editorRect().center()));
    QTest::keyClicks(fixture.view.viewport(), QStringLiteral("7"));
    QCOMPARE(editor->rowText(U::Number), QStringLiteral("17"));
    // The dimmer switch.
    NCheckboxWidget *dimmer = editor->checkWidget(U::Dimmer);
    // A tap on the dimmer's track turns it on.
    fixture.click(SceneFixture::at(dimmer, dimmer->trackRect().center()));
    QVERIFY(editor->rowChecked(U::Dimmer));
    QVERIFY(editor->apply());
    QCOMPARE(lamp->name(), QStringLiteral("Item 2"));
    QCOMPARE(lamp->lmpNumber(), 17);
    // Lamp 17 gives (344 + 68) * 2 - 8 = 816.
    QCOMPARE(lamp->byteAddress(), (LightStart + 4 * 17) * 2 - 8);
    QVERIFY(lamp->dimmer());

    // The "+" button steps the number; letters typed after it are refused at apply.
    fixture.click(SceneFixture::at(number, number->rightButtonRect().center()));
    // The right button steps 17 up to 18.
    QCOMPARE(editor->rowText(U::Number), QStringLiteral("18"));
    QVERIFY(editor->apply());
    QCOMPARE(lamp->lmpNumber(), 18);
    fixture.click(SceneFixture::at(number, number->editorRect().center()));
    // A letter typed after the number.
    QTest::keyClicks(fixture.view.viewport(), QStringLiteral("x"));
    QCOMPARE(editor->rowText(U::Number), QStringLiteral("18x"));
    // "18x" is not a number and nothing else has changed, so apply writes nothing and returns
    // false.
    QVERIFY(!editor->apply());
    QCOMPARE(lamp->lmpNumber(), 18);

    // A disabled row takes no taps.
    NCheckboxWidget *scenes = editor->checkWidget(U::Scenes);
    // Scenes is a page row and stays disabled while a lamp is loaded.
    fixture.click(SceneFixture::at(scenes, scenes->trackRect().center()));
    QVERIFY(!editor->rowChecked(U::Scenes));
}

void TestUniSettings::pressesOnTheDimmedPageStayOnTheEditor()
{
    SceneFixture fixture(QSize(1024, 700));
    // PressCounter covers the whole scene below the editor and counts the presses that reach it.
    auto *below = new PressCounter(0, 0, 1024, 700);
    fixture.scene.addItem(below);
    auto *editor = new UniSettings;
    fixture.scene.addItem(editor);
    // A Z value of 1 puts the editor above the counter.
    editor->setZValue(1);
    editor->setSize(QSizeF(1024, 700));
    editor->loadControl(add(ControlTypes::Light));
    // Bottom left, beside the check boxes and below every row.
    fixture.click(QPointF(5, 690));
    // The editor takes the press, so the page below sees none.
    QCOMPARE(below->presses, 0);
    // With the editor hidden, the page takes the press.
    editor->setVisible(false);
    // With the editor hidden, the same point reaches the counter.
    fixture.click(QPointF(5, 690));
    QCOMPARE(below->presses, 1);
}

void TestUniSettings::labelsFollowTheLanguage()
{
    UniSettings editor;
    // The English label, read before the language is switched.
    QCOMPARE(editor.rowLabel(U::Text)->text(), QStringLiteral("Text:"));
    // Switching the language updates the labels of an editor that already exists.
    QVERIFY(NCoreApp::instance()->loadLanguage(QStringLiteral("ru_RU")));
    const QString russian = NCoreApp::instance()->locale().text(61221);
    // The Russian text must exist and differ from the English, or the comparison that follows
    // would prove nothing.
    QVERIFY(!russian.isEmpty());
    QVERIFY(russian != QStringLiteral("Text:"));
    QCOMPARE(editor.rowLabel(U::Text)->text(), russian);
    QCOMPARE(editor.saveButton()->caption(), NCoreApp::instance()->locale().text(61062));
    // The camera and weather rows the catalogue has no text for follow the language too.
    QCOMPARE(editor.rowLabel(U::CameraPassword)->text(), QStringLiteral("Пароль:"));
    QCOMPARE(editor.rowLabel(U::CityId)->text(), QStringLiteral("Код города:"));
    QCOMPARE(editor.rowLabel(U::CameraHost)->text(), NCoreApp::instance()->locale().text(61043));
    // English again, so anything run afterwards sees the language that initTestCase set.
    QVERIFY(NCoreApp::instance()->loadLanguage(QStringLiteral("en_US")));
    QCOMPARE(editor.rowLabel(U::Text)->text(), QStringLiteral("Text:"));
    QCOMPARE(editor.rowLabel(U::CameraPassword)->text(), QStringLiteral("Password:"));
    QCOMPARE(editor.rowLabel(U::CityId)->text(), QStringLiteral("City id:"));
}

QTEST_MAIN(TestUniSettings)
#include "tst_unisettings.moc"
