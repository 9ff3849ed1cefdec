/*
 * Builds a full-page property editor for one loaded item, either a control record or a room page,
 * out of a fixed set of rows laid out in three columns plus a strip of checkboxes. The constructor
 * makes every row once: a text field, number field, choice or checkbox chosen by rowKind. Loading
 * an item first clears and disables all rows. It then builds a list of Bindings (getter and setter
 * closures with a range) for that item's type and enables and fills only the bound rows. apply
 * later walks the same list in order, turns each enabled row's widget value into a QVariant and
 * hands it to the setter, which reports whether the field changed. The save, cancel and close
 * buttons only emit signals, and the DataType choice reshapes the Value row through updateByteMax.
 */
#include "unisettings.h"

#include "applogging.h"
#include "avcamcontrolv1.h"
#include "baseroomv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controltypes.h"
#include "dialogparts.h"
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
#include "nlocale.h"
#include "nresources.h"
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

#include <QGraphicsSceneMouseEvent>
#include <QMetaEnum>
#include <QVariant>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>

using Row = UniSettings::Row;

namespace {

// Form font slot, as the room page's other dialogs.
constexpr int FieldFont = 4;
// Paths, addresses and credentials can be long; the fields must not cut what a project holds.
constexpr int TextLength = 4096;
// Byte addresses reach every register a Modbus request can name.
constexpr int MaxAddress = 2 * 65536 - 1;
// Lamp, heating channel and palette lamp numbers; switches and sensors are numbered within one byte of a lamp record.
constexpr int MaxRecordNumber = 9999;
constexpr int MaxLinkNumber = 255;
// Font weights on the platform's scale: "normal" and "bold", and where bold begins.
constexpr int NormalWeight = 50;
constexpr int BoldWeight = 75;
// A stored weight of 63 or more reads as bold: a record with weight 60 shows "normal", one with 65
// shows "bold".
constexpr int BoldFrom = 63;

// Each column lists its rows top to bottom, 13 slots each; RowCount marks an empty slot that
// layoutRows skips. layoutRows gives every row listed here a label, so checkbox rows, which have
// none, belong in CheckRows instead.
const Row Columns[3][13] = {
    {UniSettings::Name, UniSettings::Text, UniSettings::Number, UniSettings::Address, UniSettings::ByteNumber,
     UniSettings::BitNumber, UniSettings::SystemType, UniSettings::DataType, UniSettings::Value, UniSettings::Minimum,
     UniSettings::Maximum, UniSettings::MaxVal, UniSettings::Step},
    {UniSettings::Precision, UniSettings::Width, UniSettings::Height, UniSettings::FontName, UniSettings::FontSize,
     UniSettings::FontColor, UniSettings::FontType, UniSettings::Image, UniSettings::ImageOff, UniSettings::ImageOn,
     UniSettings::ImageScene, UniSettings::CityId, UniSettings::RowCount},
    {UniSettings::CameraHost, UniSettings::CameraPort, UniSettings::CameraPath, UniSettings::CameraLogin,
     UniSettings::CameraPassword, UniSettings::PtzLeft, UniSettings::PtzRight, UniSettings::PtzUp, UniSettings::PtzDown,
     UniSettings::PtzHome, UniSettings::PtzZoomIn, UniSettings::PtzZoomOut, UniSettings::RowCount},
};
// Laid out side by side in one strip under the columns; the strip is split evenly among however
// many entries this array has.
const Row CheckRows[] = {UniSettings::Dimmer, UniSettings::OnlyRead, UniSettings::Editable, UniSettings::TextRect,
                         UniSettings::Fone,   UniSettings::Scenes,   UniSettings::ShowPtz};

// A number field that remembers whether the user's last typing was a number at all: text that is not leaves the
// field's value as it was, and the record keeps its own.
class RowNumber : public NComboNumericWidget
{
public:
    using NComboNumericWidget::NComboNumericWidget;

    // apply skips a row whose last typing did not parse, so the record keeps its value.
    bool hasGarbage() const { return m_garbage; }
    // A value from the program, shown even right after the user typed.
    void show(double value)
    {
        // Clears the garbage flag and shows the text of what the widget holds after setValue,
        // formatted with the current precision: with precision 3, a value of 0.5 shows as "0.500".
        m_garbage = false;
        setValue(value);
        showUserText(QString::number(this->value(), 'f', precision()));
    }
    // As if the user had typed the whole text.
    void type(const QString &text)
    {
        // Runs the same parse check as real typing, so setRowText can leave a number row flagged
        // as garbage.
        showUserText(text);
        textEdited(text);
    }

protected:
    // The text is trimmed before parsing, so " 12 " counts as 12. Text that does not parse, or
    // parses to a non-finite number, sets the flag and never reaches the base class, so the
    // widget's value stays what it was.
    void textEdited(const QString &text) override
    {
        bool ok = false;
        const double parsed = text.trimmed().toDouble(&ok);
        m_garbage = !ok || !std::isfinite(parsed);
        if (!m_garbage)
            NComboNumericWidget::textEdited(text);
    }
    // A step always lands on a number, so any earlier garbage no longer applies.
    void stepUp() override
    {
        m_garbage = false;
        NComboNumericWidget::stepUp();
    }
    void stepDown() override
    {
        m_garbage = false;
        NComboNumericWidget::stepDown();
    }

private:
    bool m_garbage = false;
};

// How one row reads and writes one field of the loaded item. The setter reports whether the field changed.
struct Binding
{
    // RowCount means no row; each builder below sets a real one, and showBindings and apply index
    // rows with it.
    Row row = UniSettings::RowCount;
    // Returns the record's current value in the form the row's widget shows: a string, an int, a
    // double, a bool or a choice index.
    std::function<QVariant()> get;
    // Writes only when the converted value differs from the getter's, and returns false otherwise;
    // apply counts a change from the true results alone.
    std::function<bool(const QVariant &)> set;
    // Used only by number rows, as the widget's range; showBindings widens it when the stored
    // value lies outside.
    double minimum = 0;
    double maximum = 0;
    // Integral rows show no decimals, and apply rounds them to an int; non-integral rows show
    // three decimals and pass a double.
    bool integral = true;
};

// Captures the record pointer as is, so a binding is usable only while its record exists; clear
// drops every binding. The getter and setter are member pointers, which may belong to a base class
// of R, such as BaseControlV1::name.
template <class R, class G, class S> Binding textField(Row row, R *r, G get, S set)
{
    Binding b;
    b.row = row;
    b.get = [r, get]() { return QVariant((r->*get)()); };
    b.set = [r, get, set](const QVariant &v) {
        const QString text = v.toString();
        if ((r->*get)() == text)
            return false;
        (r->*set)(text);
        return true;
    };
    return b;
}

// The getter is cast to int for display, and the setter compares the incoming int with the getter
// before calling it. For example, with a stored 5 and a field left at 5, the setter returns false
// and the record is not touched.
template <class R, class G, class S> Binding intField(Row row, R *r, G get, S set, double minimum, double maximum)
{
    Binding b;
    b.row = row;
    b.minimum = minimum;
    b.maximum = maximum;
    b.get = [r, get]() { return QVariant(int((r->*get)())); };
    b.set = [r, get, set](const QVariant &v) {
        const int n = v.toInt();
        if ((r->*get)() == n)
            return false;
        (r->*set)(n);
        return true;
    };
    return b;
}

// Reuses intField for the row and range, then replaces get and set so that fractions survive: a
// step of 0.25 is written as 0.25, not rounded to 0.
template <class R, class G, class S> Binding doubleField(Row row, R *r, G get, S set, double minimum, double maximum)
{
    Binding b = intField(row, r, get, set, minimum, maximum);
    b.integral = false;
    b.get = [r, get]() { return QVariant(double((r->*get)())); };
    b.set = [r, get, set](const QVariant &v) {
        const double x = v.toDouble();
        if ((r->*get)() == x)
            return false;
        (r->*set)(x);
        return true;
    };
    return b;
}

// Any non-zero getter value shows as checked; the setter writes only when the checkbox state
// differs from that.
template <class R, class G, class S> Binding boolField(Row row, R *r, G get, S set)
{
    Binding b;
    b.row = row;
    b.get = [r, get]() { return QVariant(bool((r->*get)())); };
    b.set = [r, get, set](const QVariant &v) {
        const bool on = v.toBool();
        if ((r->*get)() == on)
            return false;
        (r->*set)(on);
        return true;
    };
    return b;
}

// The font weight shown as "normal" or "bold"; a weight in between is kept until the user picks the other one.
template <class R> Binding fontTypeField(R *r)
{
    Binding b;
    b.row = UniSettings::FontType;
    b.get = [r]() { return QVariant(r->fontType() >= BoldFrom ? 1 : 0); };
    b.set = [r](const QVariant &v) {
        // Any index other than 1 counts as "normal".
        const int index = v.toInt() == 1 ? 1 : 0;
        // A record weighing 60 that is saved with "normal" still selected compares 0 with 0 and
        // keeps its 60; picking "bold" writes 75, and picking "normal" on a bold record writes 50.
        if (index == (r->fontType() >= BoldFrom ? 1 : 0))
            return false;
        r->setFontType(index == 1 ? BoldWeight : NormalWeight);
        return true;
    };
    return b;
}

// The value width of a live record: a typeD outside the three shows as BYTE and stays until the user picks one.
Binding dataTypeField(DynamicControlV1 *r)
{
    Binding b;
    b.row = UniSettings::DataType;
    // A record with typeD 5 shows as index 0, BYTE.
    b.get = [r]() { return QVariant(r->typeD() >= 0 && r->typeD() <= 2 ? r->typeD() : 0); };
    b.set = [r](const QVariant &v) {
        // Out-of-range indexes are clamped into 0..2. Saving that typeD 5 record with BYTE still
        // selected compares 0 with the shown 0 and leaves 5 in place.
        const int index = qBound(0, v.toInt(), 2);
        const int shown = r->typeD() >= 0 && r->typeD() <= 2 ? r->typeD() : 0;
        if (index == shown)
            return false;
        r->setTypeD(index);
        return true;
    };
    return b;
}

// The controller holds a value of the record's width as an unsigned integer: a negative entry is stored as the same
// bits, which is what the tile writes.
int storedForWidth(qint64 value, int typeD)
{
    // With typeD 0, -1 becomes 255; with typeD 1, -2 becomes 65534. With typeD 2 or an unknown
    // width, a negative value stays as it is. Anything beyond the int range is clamped, so
    // 3000000000 is stored as INT_MAX.
    if (value < 0 && typeD == 0)
        value &= 0xFF;
    else if (value < 0 && typeD == 1)
        value &= 0xFFFF;
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

template <class R> void nameAndText(QVector<Binding> &b, R *r)
{
    // Uses BaseControlV1's own accessors, so these two rows mean the same field for every control
    // type.
    b << textField(UniSettings::Name, r, &BaseControlV1::name, &BaseControlV1::setName)
      << textField(UniSettings::Text, r, &BaseControlV1::textB, &BaseControlV1::setTextB);
}

template <class R> void extentFields(QVector<Binding> &b, R *r)
{
    // Width and height range from 0 to BaseControlV1::MaxExtent; a larger stored size still shows,
    // because showBindings widens the range.
    b << intField(UniSettings::Width, r, &R::width, &R::setWidth, 0, BaseControlV1::MaxExtent)
      << intField(UniSettings::Height, r, &R::height, &R::setHeight, 0, BaseControlV1::MaxExtent);
}

void addressField(QVector<Binding> &b, DynamicControlV1 *r)
{
    // The range is 0..131071.
    b << intField(UniSettings::Address, r, &DynamicControlV1::byteAddress, &DynamicControlV1::setByteAddress, 0,
                  MaxAddress);
}

template <class R> void readOnlyEditable(QVector<Binding> &b, R *r, bool readOnly)
{
    // Types passing false get only the Editable row, and their OnlyRead row stays disabled.
    if (readOnly)
        b << boolField(UniSettings::OnlyRead, r, &BaseControlV1::isReadOnly, &BaseControlV1::setIsReadOnly);
    b << boolField(UniSettings::Editable, r, &BaseControlV1::isEditable, &BaseControlV1::setIsEditable);
}

// Font name, size, colour and weight of the text-like controls.
template <class R> void fontFields(QVector<Binding> &b, R *r)
{
    // FontName is a choice row but is bound as text: apply passes the choice's current text, and
    // showBindings adds an unknown family to the list.
    b << textField(UniSettings::FontName, r, &R::fontFamily, &R::setFontFamily)
      << intField(UniSettings::FontSize, r, &R::fontSize, &R::setFontSize, 1, BaseControlV1::MaxExtent)
      << textField(UniSettings::FontColor, r, &R::fontColor, &R::setFontColor) << fontTypeField(r);
}

// The field picture and the two step buttons of the value tiles: Image the field, Image off the minus button,
// Image on the plus button.
template <class R> void stepImages(QVector<Binding> &b, R *r)
{
    b << textField(UniSettings::Image, r, &R::image, &R::setImage)
      << textField(UniSettings::ImageOff, r, &R::imageMinus, &R::setImageMinus)
      << textField(UniSettings::ImageOn, r, &R::imagePlus, &R::setImagePlus);
}

template <class R> void onOffImages(QVector<Binding> &b, R *r)
{
    b << textField(UniSettings::ImageOff, r, &R::imageOff, &R::setImageOff)
      << textField(UniSettings::ImageOn, r, &R::imageOn, &R::setImageOn);
}

template <class R> void rangeFields(QVector<Binding> &b, R *r)
{
    // Minimum, Maximum and MaxVal accept any int, negative included; Step is the only non-integral
    // row here, from 0.001 to 1000000.
    b << intField(UniSettings::Minimum, r, &R::minimum, &R::setMinimum, INT_MIN, INT_MAX)
      << intField(UniSettings::Maximum, r, &R::maximum, &R::setMaximum, INT_MIN, INT_MAX)
      << intField(UniSettings::MaxVal, r, &R::maxval, &R::setMaxval, INT_MIN, INT_MAX)
      << doubleField(UniSettings::Step, r, &R::step, &R::setStep, 0.001, 1e6);
}

template <class R> void slider(QVector<Binding> &b, R *r)
{
    // Built like the value tile but without a precision row; DataType comes before Address in the
    // list, which is also the order apply writes them in.
    nameAndText(b, r);
    extentFields(b, r);
    rangeFields(b, r);
    b << dataTypeField(r);
    addressField(b, r);
    // Image is the track behind the knob, Image on the knob.
    b << textField(UniSettings::Image, r, &R::backgroundImage, &R::setBackgroundImage)
      << textField(UniSettings::ImageOn, r, &R::sliderImage, &R::setSliderImage);
}

template <class R> void camera(QVector<Binding> &b, R *r, bool caption)
{
    if (caption)
        b << textField(UniSettings::Text, r, &BaseControlV1::textB, &BaseControlV1::setTextB);
    extentFields(b, r);
    // The Fone checkbox maps to the camera's showRound flag.
    b << boolField(UniSettings::Fone, r, &R::showRound, &R::setShowRound)
      << textField(UniSettings::CameraHost, r, &R::ipaddress, &R::setIpaddress);
    // The port is a number the tile connects to, or empty for the scheme's own port.
    Binding port;
    port.row = UniSettings::CameraPort;
    port.get = [r]() { return QVariant(r->port()); };
    // The port is kept as a string. " 554 " is trimmed and stored as "554", and an empty entry is
    // stored as empty. Entries such as "0", "70000" or "abc" log a warning and return false, so
    // the old port stays and apply counts no change.
    port.set = [r](const QVariant &v) {
        const QString typed = v.toString().trimmed();
        if (!typed.isEmpty()) {
            bool ok = false;
            const int number = typed.toInt(&ok);
            if (!ok || number < 1 || number > 65535) {
                qCWarning(lcApp) << "camera port is not a port number; the old one stays";
                return false;
            }
        }
        if (r->port() == typed)
            return false;
        r->setPort(typed);
        return true;
    };
    b << port << textField(UniSettings::CameraPath, r, &R::initial, &R::setInitial)
      << textField(UniSettings::CameraLogin, r, &R::login, &R::setLogin)
      << textField(UniSettings::CameraPassword, r, &R::password, &R::setPassword)
      << textField(UniSettings::PtzLeft, r, &R::ptzMoveLeft, &R::setPtzMoveLeft)
      << textField(UniSettings::PtzRight, r, &R::ptzMoveRight, &R::setPtzMoveRight)
      << textField(UniSettings::PtzUp, r, &R::ptzMoveUp, &R::setPtzMoveUp)
      << textField(UniSettings::PtzDown, r, &R::ptzMoveDown, &R::setPtzMoveDown)
      << textField(UniSettings::PtzHome, r, &R::ptzMoveHome, &R::setPtzMoveHome)
      << textField(UniSettings::PtzZoomIn, r, &R::ptzZoomIn, &R::setPtzZoomIn)
      << textField(UniSettings::PtzZoomOut, r, &R::ptzZoomOut, &R::setPtzZoomOut)
      << boolField(UniSettings::ShowPtz, r, &R::showptz, &R::setShowptz);
}

// The value button's two numbers live in the record's width: Value is what a press writes (writeval), Minimum the
// controller value at which the button shows as on (val).
Binding resbtNumber(Row row, ResbtControlV1 *r, int (ResbtControlV1::*get)() const, void (ResbtControlV1::*set)(int))
{
    // The row's range comes from the width the record has when it is loaded, and any width outside
    // 0..2 gets the BYTE range.
    Binding b;
    b.row = row;
    const int index = r->typeD() >= 0 && r->typeD() <= 2 ? r->typeD() : 0;
    UniSettings::dataTypeRange(index, &b.minimum, &b.maximum);
    b.get = [r, get]() { return QVariant((r->*get)()); };
    b.set = [r, get, set](const QVariant &v) {
        // Reads typeD at apply time, so a width the DataType binding wrote earlier in the same
        // apply already counts. On a BYTE record, -1 is stored as 255; a second save compares 255
        // with 255 and changes nothing.
        const int stored = storedForWidth(v.toLongLong(), r->typeD());
        if ((r->*get)() == stored)
            return false;
        (r->*set)(stored);
        return true;
    };
    return b;
}

// Rows a type's records have in memory but its page-file element has no attribute for: the system button's name,
// the thermostat's read-only and editable flags, the PIN pad's caption and font and the palette's caption.
struct UnkeptRow
{
    // A ControlTypes code, compared with controlType().
    int type;
    Row row;
};
// loadControl drops the bindings that match these pairs, so their rows stay disabled for that
// type.
const UnkeptRow UnkeptRows[] = {
    {ControlTypes::System, UniSettings::Name},      {ControlTypes::Heat, UniSettings::OnlyRead},
    {ControlTypes::Heat, UniSettings::Editable},    {ControlTypes::Pincode, UniSettings::Text},
    {ControlTypes::Pincode, UniSettings::FontType}, {ControlTypes::Pincode, UniSettings::FontName},
    {ControlTypes::Palette, UniSettings::Text},
};

// Picks the bindings by controlType and casts the record to the matching class, so a record's type
// code must agree with its class. Each case adds rows in the order apply will write them, and a
// type with no case gets an empty list, leaving every row disabled.
QVector<Binding> controlBindings(BaseControlV1 *control)
{
    QVector<Binding> b;
    switch (control->controlType()) {
    case ControlTypes::Light: {
        auto *r = static_cast<LightControlV1 *>(control);
        nameAndText(b, r);
        // The lamp number also moves the record to that lamp's registers.
        b << intField(UniSettings::Number, r, &LightControlV1::lmpNumber, &LightControlV1::setLmpNumber, 1,
                      MaxRecordNumber);
        onOffImages(b, r);
        b << boolField(UniSettings::Dimmer, r, &LightControlV1::dimmer, &LightControlV1::setDimmer);
        break;
    }
    case ControlTypes::Switch: {
        auto *r = static_cast<SwitchControlV1 *>(control);
        nameAndText(b, r);
        // Switch and sensor numbers run from 1 to 255.
        b << intField(UniSettings::Number, r, &SwitchControlV1::swcNumber, &SwitchControlV1::setSwcNumber, 1,
                      MaxLinkNumber)
          << textField(UniSettings::ImageScene, r, &SwitchControlV1::imageScene, &SwitchControlV1::setImageScene)
          << textField(UniSettings::ImageOn, r, &SwitchControlV1::imageOn, &SwitchControlV1::setImageOn);
        break;
    }
    case ControlTypes::Sensor: {
        auto *r = static_cast<SensorControlV1 *>(control);
        nameAndText(b, r);
        b << intField(UniSettings::Number, r, &SensorControlV1::snrNumber, &SensorControlV1::setSnrNumber, 1,
                      MaxLinkNumber);
        onOffImages(b, r);
        // Image is the picture of a sensor no lamp reports on.
        b << textField(UniSettings::Image, r, &SensorControlV1::imageDis, &SensorControlV1::setImageDis);
        break;
    }
    case ControlTypes::Heat: {
        auto *r = static_cast<HeatControlV1 *>(control);
        nameAndText(b, r);
        // The thermostat's Number row is bound to its swcNumber, from 1 to 9999.
        b << intField(UniSettings::Number, r, &HeatControlV1::swcNumber, &HeatControlV1::setSwcNumber, 1,
                      MaxRecordNumber)
          << textField(UniSettings::FontColor, r, &HeatControlV1::fontColor, &HeatControlV1::setFontColor)
          << intField(UniSettings::FontSize, r, &HeatControlV1::fontSize, &HeatControlV1::setFontSize, 1,
                      BaseControlV1::MaxExtent);
        extentFields(b, r);
        // These two rows are then removed again by UnkeptRows, so a thermostat shows them
        // disabled.
        readOnlyEditable(b, r, true);
        b << boolField(UniSettings::Fone, r, &HeatControlV1::showRound, &HeatControlV1::setShowRound);
        stepImages(b, r);
        break;
    }
    case ControlTypes::Bool: {
        auto *r = static_cast<BoolControlV1 *>(control);
        nameAndText(b, r);
        onOffImages(b, r);
        addressField(b, r);
        // The bit within the addressed byte, from 0 to 7.
        b << intField(UniSettings::BitNumber, r, &BoolControlV1::bitNumber, &BoolControlV1::setBitNumber, 0, 7)
          << boolField(UniSettings::OnlyRead, r, &BaseControlV1::isReadOnly, &BaseControlV1::setIsReadOnly);
        break;
    }
    case ControlTypes::Byte: {
        auto *r = static_cast<ByteControlV1 *>(control);
        nameAndText(b, r);
        extentFields(b, r);
        rangeFields(b, r);
        b << dataTypeField(r)
          << intField(UniSettings::Precision, r, &ByteControlV1::precisionView, &ByteControlV1::setPrecisionView, 0,
                      10);
        addressField(b, r);
        b << textField(UniSettings::FontColor, r, &ByteControlV1::fontColor, &ByteControlV1::setFontColor)
          << intField(UniSettings::FontSize, r, &ByteControlV1::fontSize, &ByteControlV1::setFontSize, 1,
                      BaseControlV1::MaxExtent);
        readOnlyEditable(b, r, true);
        b << boolField(UniSettings::Fone, r, &ByteControlV1::showRound, &ByteControlV1::setShowRound);
        stepImages(b, r);
        break;
    }
    case ControlTypes::Btn: {
        auto *r = static_cast<BtnControlV1 *>(control);
        nameAndText(b, r);
        extentFields(b, r);
        b << textField(UniSettings::Image, r, &BtnControlV1::image, &BtnControlV1::setImage);
        addressField(b, r);
        // As with the boolean tile, the bit runs from 0 to 7 within the addressed byte.
        b << intField(UniSettings::BitNumber, r, &BtnControlV1::bitNumber, &BtnControlV1::setBitNumber, 0, 7);
        break;
    }
    case ControlTypes::Resbt: {
        auto *r = static_cast<ResbtControlV1 *>(control);
        nameAndText(b, r);
        onOffImages(b, r);
        addressField(b, r);
        // The width first: the numbers are stored in it.
        b << dataTypeField(r)
          << resbtNumber(UniSettings::Value, r, &ResbtControlV1::writeval, &ResbtControlV1::setWriteval)
          << resbtNumber(UniSettings::Minimum, r, &ResbtControlV1::val, &ResbtControlV1::setVal);
        break;
    }
    case ControlTypes::Text: {
        auto *r = static_cast<TextControlV1 *>(control);
        nameAndText(b, r);
        extentFields(b, r);
        fontFields(b, r);
        b << boolField(UniSettings::Fone, r, &TextControlV1::showRound, &TextControlV1::setShowRound);
        break;
    }
    case ControlTypes::DynText: {
        auto *r = static_cast<DynTextControlV1 *>(control);
        nameAndText(b, r);
        extentFields(b, r);
        fontFields(b, r);
        b << boolField(UniSettings::Fone, r, &DynTextControlV1::showRound, &DynTextControlV1::setShowRound);
        addressField(b, r);
        readOnlyEditable(b, r, false);
        // Maximum is the text length in bytes, which is also what is read from the controller.
        b << intField(UniSettings::Maximum, r, &DynTextControlV1::maximum, &DynTextControlV1::setMaximum, 1,
                      DynamicControlV1::MaxDataLength);
        break;
    }
    case ControlTypes::System: {
        auto *r = static_cast<SystemControlV1 *>(control);
        nameAndText(b, r);
        b << textField(UniSettings::Image, r, &SystemControlV1::image, &SystemControlV1::setImage);
        // An unknown page number shows as the first entry and stays until another entry is chosen.
        Binding type;
        type.row = UniSettings::SystemType;
        // formName turns the stored page number into a name, and indexOf returns -1 for a name not
        // in the list, which qMax turns into 0.
        type.get = [r]() {
            return QVariant(qMax(
                0, UniSettings::choices(UniSettings::SystemType).indexOf(RoomConstantsV1::formName(r->systType()))));
        };
        type.set = [r](const QVariant &v) {
            const QStringList names = UniSettings::choices(UniSettings::SystemType);
            const int index = v.toInt();
            const int shown = qMax(0, names.indexOf(RoomConstantsV1::formName(r->systType())));
            // A record whose page name is not listed shows "testnum", index 0; saving it unchanged
            // compares 0 with 0 and keeps its number. Choosing "exit", index 6, writes
            // formNumber("exit").
            if (index < 0 || index >= names.size() || index == shown)
                return false;
            r->setSystType(RoomConstantsV1::formNumber(names.at(index)));
            return true;
        };
        b << type;
        break;
    }
    case ControlTypes::Weather: {
        // The caption of a weather tile is its city name.
        auto *r = static_cast<WeatherControlV1 *>(control);
        // A weather tile has no Name row: only its caption and city id are bound.
        b << textField(UniSettings::Text, r, &BaseControlV1::textB, &BaseControlV1::setTextB)
          << textField(UniSettings::CityId, r, &WeatherControlV1::cityId, &WeatherControlV1::setCityId);
        break;
    }
    case ControlTypes::IpCam:
        camera(b, static_cast<IpCamControlV1 *>(control), false);
        break;
    case ControlTypes::AVCam:
        camera(b, static_cast<AVCamControlV1 *>(control), true);
        break;
    case ControlTypes::HSlider:
        slider(b, static_cast<HSliderControlV1 *>(control));
        break;
    case ControlTypes::VSlider:
        slider(b, static_cast<VSliderControlV1 *>(control));
        break;
    case ControlTypes::Pincode: {
        auto *r = static_cast<PincodeControlV1 *>(control);
        nameAndText(b, r);
        fontFields(b, r);
        addressField(b, r);
        break;
    }
    case ControlTypes::Palette: {
        auto *r = static_cast<PaletteControlV1 *>(control);
        nameAndText(b, r);
        extentFields(b, r);
        // Address is the palette's own colour record; a palette bound to a lamp keeps reading the lamp.
        Binding own;
        own.row = UniSettings::Address;
        own.minimum = 0;
        own.maximum = MaxAddress;
        // The getter reads ownAddress, while the setter goes through setByteAddress.
        own.get = [r]() { return QVariant(r->ownAddress()); };
        own.set = [r](const QVariant &v) {
            const int a = v.toInt();
            if (a == r->ownAddress())
                return false;
            r->setByteAddress(a);
            // After the address moves, a palette with a lamp number of 1 or more has that same
            // number set again, so it returns to its lamp; a palette with number 0 stays on the
            // address just written.
            if (r->lmpNumber() >= 1)
                r->setLmpNumber(r->lmpNumber());
            return true;
        };
        // Address comes before Number in the list, so apply moves the address first and only then
        // writes a changed lamp number.
        b << own
          << intField(UniSettings::Number, r, &PaletteControlV1::lmpNumber, &PaletteControlV1::setLmpNumber, 0,
                      MaxRecordNumber);
        readOnlyEditable(b, r, false);
        break;
    }
    case ControlTypes::SceneCnt: {
        auto *r = static_cast<SceneControlV1 *>(control);
        nameAndText(b, r);
        extentFields(b, r);
        readOnlyEditable(b, r, true);
        addressField(b, r);
        b << boolField(UniSettings::Fone, r, &SceneControlV1::showRound, &SceneControlV1::setShowRound);
        stepImages(b, r);
        fontFields(b, r);
        break;
    }
    default:
        break;
    }
    return b;
}

QVector<Binding> pageBindings(BaseRoomV1 *r)
{
    QVector<Binding> b;
    // Pages bind only these eight rows; everything else, camera and range rows included, stays
    // disabled while a page is loaded.
    b << textField(UniSettings::Name, r, &BaseRoomV1::name, &BaseRoomV1::setName)
      << textField(UniSettings::Text, r, &BaseRoomV1::textB, &BaseRoomV1::setTextB)
      << textField(UniSettings::Image, r, &BaseRoomV1::image, &BaseRoomV1::setImage)
      // The stored field, not the default picture the accessor falls back to: an untouched link stays unset.
      << textField(UniSettings::ImageOn, r, &BaseRoomV1::storedContImage, &BaseRoomV1::setCont_image)
      << boolField(UniSettings::Scenes, r, &BaseRoomV1::showScenes, &BaseRoomV1::setShowScenes)
      << intField(UniSettings::Width, r, &BaseRoomV1::width, &BaseRoomV1::setWidth, 0, BaseControlV1::MaxExtent)
      << intField(UniSettings::Height, r, &BaseRoomV1::height, &BaseRoomV1::setHeight, 0, BaseControlV1::MaxExtent)
      << boolField(UniSettings::TextRect, r, &BaseRoomV1::drawRect, &BaseRoomV1::setDrawRect);
    return b;
}

// The range a number row has while no item is loaded.
void defaultRange(Row row, double *minimum, double *maximum)
{
    *minimum = 0;
    *maximum = INT_MAX;
    // Every other number row defaults to 0..INT_MAX. Minimum, Maximum and MaxVal may also go
    // negative, and Value takes the BYTE range -128..127, matching the DataType choice that clear
    // resets to index 0.
    if (row == UniSettings::Minimum || row == UniSettings::Maximum || row == UniSettings::MaxVal)
        *minimum = INT_MIN;
    else if (row == UniSettings::Value)
        UniSettings::dataTypeRange(0, minimum, maximum);
}

QString rowName(Row row)
{
    // Returns the Row enumerator's own name, for example "CameraPort"; it is used as the row
    // widget's object name and in apply's warning.
    return QString::fromLatin1(QMetaEnum::fromType<UniSettings::Row>().valueToKey(row));
}

} // namespace

class UniSettingsPrivate
{
public:
    // Each row has exactly one of text, number, choice or check set, and widget points to that
    // same object; label is null only for checkbox rows.
    struct RowParts
    {
        NLabelWidget *label = nullptr;
        NGraphicsWidget *widget = nullptr;
        NFlickableTextEdit *text = nullptr;
        RowNumber *number = nullptr;
        NComboTextWidget *choice = nullptr;
        NCheckboxWidget *check = nullptr;
        // True only while a binding of the loaded item covers the row; apply skips rows for which
        // it is false.
        bool enabled = false;
    };

    // Indexed by Row, from 0 to RowCount - 1.
    std::array<RowParts, UniSettings::RowCount> rows;
    QVector<Binding> bindings;
    // At most one of control and page is set: clear resets both, and loadControl and loadPage each
    // set only their own.
    BaseControlV1 *control = nullptr;
    BaseRoomV1 *page = nullptr;
    ExtToolWidget *save = nullptr;
    ExtToolWidget *cancel = nullptr;
    NIconWidget *close = nullptr;
};

UniSettings::UniSettings(QGraphicsItem *parent) : BaseForm(parent), d(new UniSettingsPrivate)
{
    setBackgroundColorName(QStringLiteral("#c8000000"));
    // Only left presses reach mousePressEvent below, which accepts them.
    setAcceptedMouseButtons(Qt::LeftButton);
    NCoreApp *core = NCoreApp::instance();
    const QFont font = core->font(FieldFont);
    // Every row gets its widget here and keeps it for the editor's lifetime; loading only enables,
    // fills and dims rows.
    for (int i = 0; i < RowCount; ++i) {
        const Row row = Row(i);
        UniSettingsPrivate::RowParts &parts = d->rows[i];
        switch (rowKind(row)) {
        case TextRow: {
            auto *edit = new NFlickableTextEdit(this);
            edit->setSingleLine(true);
            edit->setFont(font);
            edit->setMaxLength(TextLength);
            edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The camera password is the only masked field.
            edit->setMasked(row == CameraPassword);
            parts.text = edit;
            parts.widget = edit;
            break;
        }
        case NumberRow: {
            auto *number = new RowNumber(this);
            number->setFont(font);
            // Step starts with three decimals and every other number row with none; showBindings
            // sets the precision again from each binding.
            number->setPrecision(row == Step ? 3 : 0);
            parts.number = number;
            parts.widget = number;
            break;
        }
        case ChoiceRow: {
            NComboTextWidget *choice = DialogParts::chooser(this);
            choice->setList(choices(row));
            parts.choice = choice;
            parts.widget = choice;
            break;
        }
        case CheckRow: {
            auto *check = new NCheckboxWidget(this);
            check->setFont(core->font(0));
            check->setTextColor(Qt::white);
            parts.check = check;
            parts.widget = check;
            break;
        }
        }
        // Row widgets can be found by their enumerator name, such as "Address".
        parts.widget->setObjectName(rowName(row));
        // A checkbox carries its own text, so only the other kinds get a separate label.
        if (parts.check == nullptr)
            parts.label = DialogParts::label(this);
    }
    // Choosing a width on the screen gives the Value row that width's range and resets it to 0.
    connect(d->rows[DataType].choice, &NComboTextWidget::indexChanged, this, &UniSettings::updateByteMax);

    // The captions given here are set again by retranslate at the end of the constructor and on
    // every locale change.
    d->save = DialogParts::button(DialogParts::text(61062), QStringLiteral("check.png"), this);
    d->save->setObjectName(QStringLiteral("save"));
    d->cancel = DialogParts::button(DialogParts::text(61063), QStringLiteral("no.png"), this);
    d->cancel->setObjectName(QStringLiteral("cancel"));
    d->close = new NIconWidget(this);
    d->close->setObjectName(QStringLiteral("close"));
    d->close->setMode(NIconWidget::IconOnly);
    d->close->setImage(core->loadImage(NResources::path(QStringLiteral("close.png"))));
    connect(d->save, &NBaseWidget::clicked, this, &UniSettings::saveControls);
    connect(d->cancel, &NBaseWidget::clicked, this, &UniSettings::closeControls);
    connect(d->close, &NBaseWidget::clicked, this, &UniSettings::closeControls);
    connect(&core->locale(), &NLocale::changedLocale, this, &UniSettings::changedLocale);

    // Must run after every row exists, because clear touches each row's widget; it leaves all rows
    // disabled and empty until an item is loaded.
    clear();
    // Made over a page, it covers the page.
    if (auto *page = dynamic_cast<NDeclarativeItem *>(parent))
        setSize(page->size());
    retranslate();
}

UniSettings::~UniSettings() = default;

UniSettings::RowKind UniSettings::rowKind(Row row)
{
    switch (row) {
    case Width:
    case Height:
    case Address:
    case ByteNumber:
    case BitNumber:
    case Minimum:
    case Maximum:
    case MaxVal:
    case Value:
    case Step:
    case Precision:
    case FontSize:
    case Number:
        return NumberRow;
    case FontType:
    case SystemType:
    case DataType:
    case FontName:
        return ChoiceRow;
    case Dimmer:
    case OnlyRead:
    case Editable:
    case TextRect:
    case Fone:
    case Scenes:
    case ShowPtz:
        return CheckRow;
    default:
        return TextRow;
    }
}

QStringList UniSettings::choices(Row row)
{
    switch (row) {
    case FontType:
        return {QStringLiteral("normal"), QStringLiteral("bold")};
    case SystemType:
        return {QStringLiteral("testnum"), QStringLiteral("secure"),     QStringLiteral("settings"),
                QStringLiteral("alerts"),  QStringLiteral("connection"), QStringLiteral("info"),
                QStringLiteral("exit"),    QStringLiteral("subst"),      QStringLiteral("heat"),
                QStringLiteral("light"),   QStringLiteral("scenes"),     QStringLiteral("main"),
                QStringLiteral("back"),    QStringLiteral("menu")};
    case DataType:
        return {QStringLiteral("BYTE"), QStringLiteral("WORD"), QStringLiteral("DINT")};
    case FontName:
        return {QStringLiteral("Arial"),     QStringLiteral("Times"),     QStringLiteral("Serif"),
                QStringLiteral("Helvetica"), QStringLiteral("SansSerif"), QStringLiteral("Courier New")};
    default:
        return {};
    }
}

void UniSettings::dataTypeRange(int index, double *minimum, double *maximum)
{
    switch (index) {
    case 1:
        *minimum = -32768;
        *maximum = 32767;
        break;
    case 2:
        *minimum = -2147483648.0;
        *maximum = 2147483647.0;
        break;
    default:
        *minimum = -128;
        *maximum = 127;
        break;
    }
}

void UniSettings::changedLocale(QString)
{
    retranslate();
}

void UniSettings::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    // When acceptLanguage refuses the catalogue's language, the labels are left as they are.
    if (!acceptLanguage(catalogue.language()))
        return;
    // Relies on the Row order: rows 0 through Scenes take consecutive catalogue entries, and any
    // row after Scenes needs its label set below.
    for (int i = 0; i <= Scenes; ++i) {
        // The catalogue holds the labels in row order.
        QString text = catalogue.text(61220 + i);
        UniSettingsPrivate::RowParts &parts = d->rows[i];
        if (parts.check) {
            // Line breaks in a catalogue entry become spaces for checkbox text; labels keep them.
            text.replace(QLatin1String("\r\n"), QLatin1String(" "));
            parts.check->setText(text);
        } else {
            parts.label->setText(text);
        }
    }
    // The rows a camera and a weather tile need beyond the catalogue's: their own English and Russian labels.
    const bool russian = catalogue.language() == QLatin1String("ru_RU");
    const auto own = [russian](const char *english, const char *inRussian) {
        return russian ? QString::fromUtf8(inRussian) : QString::fromLatin1(english);
    };
    d->rows[CityId].label->setText(own("City id:", "Код города:"));
    d->rows[CameraHost].label->setText(catalogue.text(61043));
    d->rows[CameraPort].label->setText(catalogue.text(61044));
    d->rows[CameraPath].label->setText(own("Path:", "Путь:"));
    d->rows[CameraLogin].label->setText(own("Login:", "Логин:"));
    d->rows[CameraPassword].label->setText(own("Password:", "Пароль:"));
    d->rows[PtzLeft].label->setText(own("PTZ left:", "PTZ влево:"));
    d->rows[PtzRight].label->setText(own("PTZ right:", "PTZ вправо:"));
    d->rows[PtzUp].label->setText(own("PTZ up:", "PTZ вверх:"));
    d->rows[PtzDown].label->setText(own("PTZ down:", "PTZ вниз:"));
    d->rows[PtzHome].label->setText(own("PTZ home:", "PTZ домой:"));
    d->rows[PtzZoomIn].label->setText(own("Zoom in:", "Приблизить:"));
    d->rows[PtzZoomOut].label->setText(own("Zoom out:", "Отдалить:"));
    d->rows[ShowPtz].check->setText(QStringLiteral("PTZ"));
    d->save->setCaption(catalogue.text(61062));
    d->cancel->setCaption(catalogue.text(61063));
}

void UniSettings::clear()
{
    d->bindings.clear();
    d->control = nullptr;
    d->page = nullptr;
    for (int i = 0; i < RowCount; ++i) {
        const Row row = Row(i);
        UniSettingsPrivate::RowParts &parts = d->rows[i];
        setRowEnabled(row, false);
        if (parts.text) {
            parts.text->setText(QString());
        } else if (parts.number) {
            double minimum = 0;
            double maximum = 0;
            defaultRange(row, &minimum, &maximum);
            parts.number->setMinimum(minimum);
            parts.number->setMaximum(maximum);
            // Also clears any garbage flag left from earlier typing.
            parts.number->show(0);
        } else if (parts.choice) {
            parts.choice->setList(choices(row));
            parts.choice->setValue(0);
        } else if (parts.check) {
            parts.check->setValue(false);
        }
    }
}

void UniSettings::loadControl(BaseControlV1 *control)
{
    // A null control leaves the editor cleared, with nothing bound.
    clear();
    if (!control)
        return;
    d->control = control;
    d->bindings = controlBindings(control);
    // A row whose field the type's page-file element does not hold would look saved and be gone at the next start.
    const int type = control->controlType();
    // Bindings for the UnkeptRows pairs of this type are removed before showing, so those rows
    // stay disabled and apply never writes them.
    d->bindings.erase(std::remove_if(d->bindings.begin(), d->bindings.end(),
                                     [type](const Binding &b) { return !isKeptInPageFiles(type, b.row); }),
                      d->bindings.end());
    showBindings();
}

bool UniSettings::isKeptInPageFiles(int controlType, Row row)
{
    // A plain scan of UnkeptRows; any pair not listed, including any pair for an unknown type,
    // counts as kept.
    for (const UnkeptRow &unkept : UnkeptRows) {
        if (unkept.type == controlType && unkept.row == row)
            return false;
    }
    return true;
}

void UniSettings::loadPage(BaseRoomV1 *page)
{
    // A null page leaves the editor cleared, the same way loadControl does.
    clear();
    if (!page)
        return;
    d->page = page;
    d->bindings = pageBindings(page);
    showBindings();
}

void UniSettings::showBindings()
{
    // Only bound rows are enabled and filled; the rest keep what clear left.
    for (const Binding &b : qAsConst(d->bindings)) {
        UniSettingsPrivate::RowParts &parts = d->rows[b.row];
        setRowEnabled(b.row, true);
        const QVariant value = b.get();
        if (parts.text) {
            parts.text->setText(value.toString());
        } else if (parts.number) {
            const double shown = value.toDouble();
            // A stored value outside the usual range widens it: loading and saving alone never changes a record.
            parts.number->setMinimum(qMin(b.minimum, shown));
            parts.number->setMaximum(qMax(b.maximum, shown));
            parts.number->setPrecision(b.integral ? 0 : 3);
            parts.number->show(shown);
        } else if (parts.choice) {
            if (b.row == FontName) {
                QStringList names = choices(FontName);
                const QString family = value.toString();
                // A family such as "Verdana" is appended as a seventh entry and selected, so apply
                // writes the same text back unless the user picks another.
                if (!names.contains(family))
                    names.append(family);
                parts.choice->setList(names);
                parts.choice->setValue(names.indexOf(family));
            } else {
                // For the other choice rows the getter already returns the index to select.
                parts.choice->setValue(value.toInt());
            }
        } else if (parts.check) {
            parts.check->setValue(value.toBool());
        }
    }
}

bool UniSettings::editsPage() const
{
    return d->page != nullptr;
}

BaseControlV1 *UniSettings::control() const
{
    return d->control;
}

BaseRoomV1 *UniSettings::page() const
{
    return d->page;
}

bool UniSettings::apply()
{
    bool changed = false;
    for (const Binding &b : qAsConst(d->bindings)) {
        const UniSettingsPrivate::RowParts &parts = d->rows[b.row];
        if (!parts.enabled)
            continue;
        QVariant value;
        if (parts.text) {
            value = parts.text->text();
        } else if (parts.number) {
            // The warning is logged and the row is skipped: the record keeps its value, and the
            // row does not count as a change.
            if (parts.number->hasGarbage()) {
                qCWarning(lcApp) << "property" << rowName(b.row) << "is not a number; the old value stays";
                continue;
            }
            const double x = parts.number->value();
            if (!std::isfinite(x))
                continue;
            // Integral rows are rounded and clamped to an int: 2.6 becomes 3, and 1e12 becomes
            // INT_MAX.
            value = b.integral ? QVariant(int(qBound<qint64>(INT_MIN, qRound64(x), INT_MAX))) : QVariant(x);
        } else if (parts.choice) {
            // FontName passes the family text, while every other choice passes its index.
            value = b.row == FontName ? QVariant(parts.choice->currentText()) : QVariant(parts.choice->currentIndex());
        } else if (parts.check) {
            value = parts.check->value();
        }
        // The result is true when at least one setter reported a change; rows whose value is
        // unchanged are not written.
        if (b.set(value))
            changed = true;
    }
    qCDebug(lcApp) << "properties applied to"
                   << (d->page      ? d->page->uid()
                       : d->control ? d->control->uid()
                                    : QString())
                   << (changed ? "with changes" : "unchanged");
    return changed;
}

bool UniSettings::isRowEnabled(Row row) const
{
    return row >= 0 && row < RowCount && d->rows[row].enabled;
}

// Rows come out in ascending Row order.
QVector<UniSettings::Row> UniSettings::enabledRows() const
{
    QVector<Row> rows;
    for (int i = 0; i < RowCount; ++i) {
        if (d->rows[i].enabled)
            rows.append(Row(i));
    }
    return rows;
}

void UniSettings::setRowEnabled(Row row, bool enabled)
{
    // Indexes rows directly, so callers must pass a row from 0 to RowCount - 1, as clear and
    // showBindings do.
    UniSettingsPrivate::RowParts &parts = d->rows[row];
    parts.enabled = enabled;
    parts.widget->setEnabled(enabled);
    // Rows of other kinds stay on screen, dimmed.
    parts.widget->setOpacity(enabled ? 1.0 : 0.45);
    if (parts.label)
        parts.label->setOpacity(enabled ? 1.0 : 0.45);
    // A disabled text field gives up the text cursor so that it is not left holding input focus.
    if (!enabled && parts.text)
        parts.text->unsetCursorFocus();
}

QString UniSettings::rowText(Row row) const
{
    if (row < 0 || row >= RowCount)
        return QString();
    const UniSettingsPrivate::RowParts &parts = d->rows[row];
    if (parts.text)
        return parts.text->text();
    if (parts.number)
        return parts.number->valueText();
    if (parts.choice)
        return parts.choice->currentText();
    // Only a checkbox row is left at this point, so it gives "1" for checked and "0" otherwise.
    return parts.check->value() ? QStringLiteral("1") : QStringLiteral("0");
}

bool UniSettings::rowChecked(Row row) const
{
    // False for any row that is not a checkbox.
    return row >= 0 && row < RowCount && d->rows[row].check && d->rows[row].check->value();
}

int UniSettings::rowIndex(Row row) const
{
    // -1 for any row that is not a choice.
    return row >= 0 && row < RowCount && d->rows[row].choice ? d->rows[row].choice->currentIndex() : -1;
}

double UniSettings::rowMinimum(Row row) const
{
    // Both range getters return 0 for a row that is not a number row.
    return row >= 0 && row < RowCount && d->rows[row].number ? d->rows[row].number->minimum() : 0;
}

double UniSettings::rowMaximum(Row row) const
{
    return row >= 0 && row < RowCount && d->rows[row].number ? d->rows[row].number->maximum() : 0;
}

void UniSettings::setRowText(Row row, const QString &text)
{
    if (row < 0 || row >= RowCount)
        return;
    UniSettingsPrivate::RowParts &parts = d->rows[row];
    // A number row goes through type, so unparsable text marks it as garbage just as real typing
    // does. A choice looks the text up in its current list, and unknown text gives -1, which
    // setRowIndex ignores. A checkbox is on for "1" and off for anything else.
    if (parts.text)
        parts.text->setText(text);
    else if (parts.number)
        parts.number->type(text);
    else if (parts.choice)
        setRowIndex(row, parts.choice->list().indexOf(text));
    else if (parts.check)
        parts.check->setValue(text == QLatin1String("1"));
}

void UniSettings::setRowChecked(Row row, bool checked)
{
    if (row >= 0 && row < RowCount && d->rows[row].check)
        d->rows[row].check->setValue(checked);
}

void UniSettings::setRowIndex(Row row, int index)
{
    if (row < 0 || row >= RowCount || !d->rows[row].choice)
        return;
    NComboTextWidget *choice = d->rows[row].choice;
    // An index outside the current list leaves the choice as it was.
    if (index < 0 || index >= choice->list().size())
        return;
    choice->setValue(index);
    // A choice on the screen commits the data type, which adapts the Value row.
    if (row == DataType)
        updateByteMax(index);
}

NGraphicsWidget *UniSettings::rowWidget(Row row) const
{
    return row >= 0 && row < RowCount ? d->rows[row].widget : nullptr;
}

NLabelWidget *UniSettings::rowLabel(Row row) const
{
    return row >= 0 && row < RowCount ? d->rows[row].label : nullptr;
}

NFlickableTextEdit *UniSettings::rowEditor(Row row) const
{
    if (row < 0 || row >= RowCount)
        return nullptr;
    if (d->rows[row].text)
        return d->rows[row].text;
    // A number row returns its inner text editor; choice and checkbox rows return null.
    return d->rows[row].number ? d->rows[row].number->editor() : nullptr;
}

NComboNumericWidget *UniSettings::numberWidget(Row row) const
{
    // These three getters return null for an out-of-range row or a row of another kind.
    return row >= 0 && row < RowCount ? d->rows[row].number : nullptr;
}

NComboTextWidget *UniSettings::choiceWidget(Row row) const
{
    return row >= 0 && row < RowCount ? d->rows[row].choice : nullptr;
}

NCheckboxWidget *UniSettings::checkWidget(Row row) const
{
    return row >= 0 && row < RowCount ? d->rows[row].check : nullptr;
}

ExtToolWidget *UniSettings::saveButton() const
{
    return d->save;
}

ExtToolWidget *UniSettings::cancelButton() const
{
    return d->cancel;
}

NIconWidget *UniSettings::closeButton() const
{
    return d->close;
}

void UniSettings::closeControls()
{
    // Only emits the signal; the editor itself neither clears nor hides.
    emit CloseClicked();
}

void UniSettings::saveControls()
{
    // Only emits the signal; the receiver decides whether and when to call apply.
    emit SaveClicked();
}

void UniSettings::updateByteMax(int index)
{
    // Any index other than 0, 1 or 2 is ignored, so the Value row keeps its range.
    if (index < 0 || index > 2)
        return;
    double minimum = 0;
    double maximum = 0;
    dataTypeRange(index, &minimum, &maximum);
    RowNumber *value = d->rows[Value].number;
    value->setMinimum(minimum);
    value->setMaximum(maximum);
    // The Value row always restarts at 0: choosing WORD gives it -32768..32767 and shows 0.
    value->show(0);
    // The value button's "on" value lives in the same width: it follows the range but keeps what fits.
    if (d->control && d->control->controlType() == ControlTypes::Resbt && d->rows[Minimum].enabled) {
        RowNumber *on = d->rows[Minimum].number;
        const double current = on->value();
        on->setMinimum(minimum);
        on->setMaximum(maximum);
        on->show(current);
    }
}

void UniSettings::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    BaseForm::geometryChanged(newGeometry, oldGeometry);
    // A move alone does not lay the rows out again.
    if (newGeometry.size() != oldGeometry.size())
        layoutRows();
}

void UniSettings::layoutRows()
{
    const qreal w = width();
    const qreal h = height();
    // An editor with no size yet keeps its children where they are.
    if (!(w > 0 && h > 0))
        return;
    constexpr qreal Margin = 16;
    constexpr qreal ColumnGap = 14;
    constexpr qreal CloseSide = 44;
    constexpr qreal TopStrip = CloseSide + 12;
    constexpr qreal ButtonBar = 66;
    constexpr qreal CheckStrip = 46;
    constexpr int PerColumn = 13;
    d->close->setGeometry(w - Margin - CloseSide, 6, CloseSide, CloseSide);

    // For a 1024 x 600 editor, the row height is (600 - 56 - 46 - 66) / 13, about 33.2, inside the
    // 18..48 bound. The columns are (1024 - 32 - 28) / 3, about 321.3 wide, and the labels
    // min(170, 134.9) = 134.9 wide.
    const qreal rowHeight = qBound<qreal>(18, (h - TopStrip - CheckStrip - ButtonBar) / PerColumn, 48);
    const qreal columnWidth = (w - 2 * Margin - 2 * ColumnGap) / 3;
    const qreal labelWidth = qMin<qreal>(170, columnWidth * 0.42);
    const qreal fieldHeight = qMax<qreal>(12, rowHeight - 4);
    for (int column = 0; column < 3; ++column) {
        const qreal x = Margin + column * (columnWidth + ColumnGap);
        for (int i = 0; i < PerColumn; ++i) {
            const Row row = Columns[column][i];
            // An empty slot in Columns leaves a gap in that column.
            if (row == RowCount)
                continue;
            const qreal y = TopStrip + i * rowHeight;
            // Every row in Columns has a label, because none of them is a checkbox.
            d->rows[row].label->setGeometry(x, y, labelWidth, fieldHeight);
            d->rows[row].widget->setGeometry(x + labelWidth + 6, y, columnWidth - labelWidth - 6, fieldHeight);
        }
    }
    // In the 1024 x 600 example, the checkboxes start at 56 + 13 x 33.2 + 6 = 494, each (1024 -
    // 32) / 7, about 141.7 wide.
    const qreal checkTop = TopStrip + PerColumn * rowHeight + 6;
    // Derived from CheckRows itself, so a row added there also narrows every checkbox.
    const int checks = int(sizeof(CheckRows) / sizeof(CheckRows[0]));
    const qreal checkWidth = (w - 2 * Margin) / checks;
    for (int i = 0; i < checks; ++i)
        d->rows[CheckRows[i]].widget->setGeometry(Margin + i * checkWidth, checkTop, checkWidth - 6, 34);

    constexpr qreal ButtonWidth = 150;
    const qreal buttonTop = h - ButtonBar + 8;
    // In the 1024 x 600 example, save sits at x = 1024 - 16 - 300 - 12 = 696 and cancel at 858,
    // both with their top at 542.
    d->save->setGeometry(w - Margin - 2 * ButtonWidth - 12, buttonTop, ButtonWidth, 50);
    d->cancel->setGeometry(w - Margin - ButtonWidth, buttonTop, ButtonWidth, 50);
}

void UniSettings::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The dimmed page behind the editor takes no touches.
    event->accept();
}
