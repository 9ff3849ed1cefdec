/*
 * Builds one attribute table per control type and maps type numbers to them through forType. Each
 * table is a function-local static, built on first use and kept for the life of the process. Each
 * row made by Table::field binds an attribute name and a codec (Text, Integer, Real, Boolean or a
 * special codec) to a getter and setter of the record class. Rows from Table::readOnly carry only
 * a setter, and modifiers such as whenAbsent, sameAsWhenAbsent and unchangedWhenAbsent adjust a
 * row's handling of a missing attribute. The bool and scene tables also take three functions for
 * child elements: one reads each child, one writes children into a node tree, and one appends them
 * through a streaming writer, all in the same order.
 */
#include "controlattributes.h"

#include "avcamcontrolv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "ipcamcontrolv1.h"
#include "lightcontrolv1.h"
#include "palettecontrolv1.h"
#include "pincodecontrolv1.h"
#include "resbtcontrolv1.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "statuscontrolv1.h"
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "vslidercontrolv1.h"
#include "weathercontrolv1.h"

namespace {

using Table = ControlAttributes::Table;
using Attribute = Table::Attribute;
using Text = AttributeCodec::Text;
using Integer = AttributeCodec::Integer;
using Real = AttributeCodec::Real;
using Boolean = AttributeCodec::Boolean;
using TypeD = AttributeCodec::TypeD;
using TextAlign = AttributeCodec::TextAlign;
using FontFamily = AttributeCodec::FontFamily;
using FormName = AttributeCodec::FormName;
using B = BaseControlV1;
using D = DynamicControlV1;

// Attributes of the base records, shared by most tables.
namespace common {
// These shared rows are listed by many tables, so changing a definition here changes every table
// that uses it.
const Attribute name = Table::field<Text, &B::name, &B::setName>("name");
const Attribute textB = Table::field<Text, &B::textB, &B::setTextB>("textB");
const Attribute posX = Table::field<Real, &B::posX, &B::setPosX>("posX");
const Attribute posY = Table::field<Real, &B::posY, &B::setPosY>("posY");
const Attribute zIndex = Table::field<Real, &B::zIndex, &B::setZIndex>("zIndex");
const Attribute isReadOnly = Table::field<Boolean, &B::isReadOnly, &B::setIsReadOnly>("isReadOnly");
const Attribute isEditable = Table::field<Boolean, &B::isEditable, &B::setIsEditable>("isEditable");
// byteAddress and typeD bind DynamicControlV1 accessors. They therefore fit only tables of records
// derived from that class.
const Attribute byteAddress = Table::field<Integer, &D::byteAddress, &D::setByteAddress>("byteAddress");
const Attribute typeD = Table::field<TypeD, &D::typeD, &D::setTypeD>("typeD");
} // namespace common

const Table &light()
{
    using C = LightControlV1;
    // A local static is initialised once, and C++ makes that initialisation thread-safe. Every
    // later call returns the same table.
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Boolean, &C::dimmer, &C::setDimmer>("dimmer"),
        Table::field<Boolean, &C::isSlider, &C::setIsSlider>("isSlider"),
        Table::field<Text, &C::imageOn, &C::setImageOn>("imageOn"),
        Table::field<Text, &C::imageOff, &C::setImageOff>("imageOff"),
        Table::field<Text, &C::sliderColor, &C::setSliderColor>("sliderColor"),
        // The byte address follows from the number and the project's lamp area.
        Table::field<Integer, &C::lmpNumber, &C::setLmpNumber>("lmpNumber"),
    };
    return table;
}

const Table &switchControl()
{
    using C = SwitchControlV1;
    // There is no byteAddress or typeD row, so a switch record gets neither from its element.
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Text, &C::imageOn, &C::setImageOn>("imageOn"),
        Table::field<Text, &C::imageScene, &C::setImageScene>("imageScene"),
        Table::field<Integer, &C::swcNumber, &C::setSwcNumber>("swcNumber"),
    };
    return table;
}

const Table &sensor()
{
    using C = SensorControlV1;
    // As with switches, the element carries no address row.
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Text, &C::imageOn, &C::setImageOn>("imageOn"),
        Table::field<Text, &C::imageOff, &C::setImageOff>("imageOff"),
        Table::field<Text, &C::imageDis, &C::setImageDis>("imageDis"),
        Table::field<Integer, &C::snrNumber, &C::setSnrNumber>("snrNumber"),
    };
    return table;
}

const Table &heat()
{
    using C = HeatControlV1;
    // Width and height here belong to the heat record itself; they are not shared rows.
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        // The byte address follows from the channel number and the project's heating area.
        Table::field<Integer, &C::swcNumber, &C::setSwcNumber>("swcNumber"),
        Table::field<Text, &C::fontColor, &C::setFontColor>("fontColor"),
        Table::field<Text, &C::titleColor, &C::setTitleColor>("titleColor"),
        Table::field<Integer, &C::fontSize, &C::setFontSize>("fontSize"),
        Table::field<Boolean, &C::showRound, &C::setShowRound>("showRound"),
        Table::field<Text, &C::image, &C::setImage>("image"),
        Table::field<Text, &C::imageMinus, &C::setImageMinus>("imageMinus"),
        Table::field<Text, &C::imagePlus, &C::setImagePlus>("imagePlus"),
    };
    return table;
}

const Table &resbt()
{
    using C = ResbtControlV1;
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Text, &C::imageOn, &C::setImageOn>("imageOn"),
        Table::field<Text, &C::imageOff, &C::setImageOff>("imageOff"),
        common::byteAddress,
        Table::field<Integer, &C::val, &C::setVal>("val"),
        common::typeD.unchangedWhenAbsent(),
        // Older files have no value of their own to write: the button writes the value it shows.
        Table::field<Integer, &C::writeval, &C::setWriteval>("writeval").sameAsWhenAbsent("val"),
    };
    return table;
}

// The image sequence: <image id= pathOff=/> and <image id= pathOn=/>, off images first, each by id.
void readBoolImage(B *record, const QStringRef &name, const ElementAttributes &child)
{
    // Children other than <image> are skipped, so any other child of a bool element is dropped on
    // reading.
    if (name != QLatin1String("image"))
        return;
    // This cast holds only because this function is installed in the bool table alone.
    auto *c = static_cast<BoolControlV1 *>(record);
    QStringRef path;
    // pathOff is checked first. A child with both paths fills only the off image, and one with
    // neither is skipped. For example, <image id="3" pathOn="b.png"/> has no pathOff, so it calls
    // insertOnImage(3, "b.png").
    if (child.find(QLatin1String("pathOff"), &path))
        c->insertOffImage(Integer::decode(child.value(QLatin1String("id"))), path.toString());
    else if (child.find(QLatin1String("pathOn"), &path))
        c->insertOnImage(Integer::decode(child.value(QLatin1String("id"))), path.toString());
}

void writeBoolImages(const B *record, XML::NodeElement &element)
{
    // Same precondition as the reader: the record must be a BoolControlV1.
    auto *c = static_cast<const BoolControlV1 *>(record);
    const auto writeImages = [&element](const QMap<int, QString> &images, const QString &pathName) {
        for (auto it = images.cbegin(); it != images.cend(); ++it) {
            XML::NodeElementPtr image = element.addChild(QStringLiteral("image"));
            image->setAttribute(QStringLiteral("id"), QString::number(it.key()));
            image->setAttribute(pathName, it.value());
        }
    };
    // QMap iterates by ascending key, and off images are written before on images. For example,
    // off {1:"a", 2:"b"} and on {1:"c"} become three children in this order: id 1 pathOff a, id 2
    // pathOff b, id 1 pathOn c.
    writeImages(c->offImages(), QStringLiteral("pathOff"));
    writeImages(c->onImages(), QStringLiteral("pathOn"));
}

void appendBoolImages(const B *record, XML::ElementWriter &out)
{
    // This streaming counterpart of writeBoolImages has the same cast precondition.
    auto *c = static_cast<const BoolControlV1 *>(record);
    const auto appendImages = [&out](const QMap<int, QString> &images, QLatin1String pathName) {
        for (auto it = images.cbegin(); it != images.cend(); ++it) {
            out.startElement(QLatin1String("image"));
            // "id" sorts before both path names.
            out.attribute(QLatin1String("id"), it.key());
            out.attribute(pathName, it.value());
            out.endElement();
        }
    };
    // Off images come first and keys ascend, as in writeBoolImages, so both writers produce the
    // children in one sequence.
    appendImages(c->offImages(), QLatin1String("pathOff"));
    appendImages(c->onImages(), QLatin1String("pathOn"));
}

const Table &boolControl()
{
    using C = BoolControlV1;
    // The inner braces hold the rows. The three functions after them handle the <image> children,
    // since a record can hold any number of those and a row maps only one attribute.
    static const Table table{{
                                 common::name,
                                 common::textB,
                                 common::posX,
                                 common::posY,
                                 common::zIndex,
                                 Table::field<Text, &C::imageOn, &C::setImageOn>("imageOn"),
                                 Table::field<Text, &C::imageOff, &C::setImageOff>("imageOff"),
                                 common::byteAddress,
                                 Table::field<Integer, &C::bitNumber, &C::setBitNumber>("bitNumber"),
                                 common::isReadOnly,
                                 Table::field<Boolean, &C::onePass, &C::setOnePass>("onePass"),
                                 Table::field<Integer, &C::interval, &C::setInterval>("interval"),
                             },
                             readBoolImage,
                             writeBoolImages,
                             appendBoolImages};
    return table;
}

const Table &byteControl()
{
    using C = ByteControlV1;
    // typeD uses the shared row unmodified here, unlike the copy in resbt.
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        common::isReadOnly,
        common::isEditable,
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        common::byteAddress,
        Table::field<Integer, &C::maximum, &C::setMaximum>("maximum"),
        Table::field<Integer, &C::minimum, &C::setMinimum>("minimum"),
        Table::field<Integer, &C::precisionView, &C::setPrecisionView>("precisionView"),
        Table::field<Real, &C::step, &C::setStep>("step"),
        Table::field<Integer, &C::maxval, &C::setMaxval>("maxval"),
        common::typeD,
        Table::field<Text, &C::fontColor, &C::setFontColor>("fontColor"),
        Table::field<Text, &C::titleColor, &C::setTitleColor>("titleColor"),
        Table::field<Integer, &C::fontSize, &C::setFontSize>("fontSize"),
        Table::field<Boolean, &C::showRound, &C::setShowRound>("showRound"),
        Table::field<Text, &C::image, &C::setImage>("image"),
        Table::field<Text, &C::imageMinus, &C::setImageMinus>("imageMinus"),
        Table::field<Text, &C::imagePlus, &C::setImagePlus>("imagePlus"),
    };
    return table;
}

const Table &btn()
{
    using C = BtnControlV1;
    // A button carries byteAddress and bitNumber but no typeD row.
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        Table::field<Text, &C::image, &C::setImage>("image"),
        common::byteAddress,
        Table::field<Integer, &C::bitNumber, &C::setBitNumber>("bitNumber"),
    };
    return table;
}

const Table &text()
{
    using C = TextControlV1;
    // Text records have no address row. fontFamily and textAlign use their own codecs rather than
    // Text.
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        Table::field<Integer, &C::fontType, &C::setFontType>("fontType"),
        Table::field<Text, &C::fontColor, &C::setFontColor>("fontColor"),
        Table::field<FontFamily, &C::fontFamily, &C::setFontFamily>("fontFamily"),
        Table::field<Integer, &C::fontSize, &C::setFontSize>("fontSize"),
        Table::field<Boolean, &C::showRound, &C::setShowRound>("showRound"),
        Table::field<TextAlign, &C::textAlign, &C::setTextAlign>("textAlign"),
    };
    return table;
}

const Table &systemButton()
{
    using C = SystemControlV1;
    static const Table table{
        // The name stays in memory only.
        Table::readOnly<Text, &B::setName>("name"),
        common::textB,
        Table::field<Text, &C::fileName, &C::setFileName>("fileName"),
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<FormName, &C::systType, &C::setSystType>("systType"),
        Table::field<Text, &C::image, &C::setImage>("image"),
    };
    return table;
}

const Table &weather()
{
    using C = WeatherControlV1;
    // There is no name row, so a weather record's name is never set from its element.
    static const Table table{
        // The tile's caption is the city's name.
        Table::field<Text, &B::textB, &B::setTextB>("cityName"),
        Table::field<Text, &C::cityId, &C::setCityId>("cityId"),
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Boolean, &C::showRound, &C::setShowRound>("showRound").whenAbsent("true"),
        Table::field<Text, &C::fontColor, &C::setFontColor>("fontColor"),
    };
    return table;
}

const Table &dynText()
{
    using C = DynTextControlV1;
    // Unlike byteControl, this table has no typeD or isReadOnly row.
    static const Table table{
        common::name,
        common::textB,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        Table::field<Integer, &C::fontType, &C::setFontType>("fontType"),
        Table::field<Text, &C::fontColor, &C::setFontColor>("fontColor"),
        Table::field<FontFamily, &C::fontFamily, &C::setFontFamily>("fontFamily"),
        Table::field<Integer, &C::fontSize, &C::setFontSize>("fontSize"),
        Table::field<Boolean, &C::showRound, &C::setShowRound>("showRound"),
        common::byteAddress,
        // Also the length of the text in controller memory.
        Table::field<Integer, &C::maximum, &C::setMaximum>("maximum"),
        common::isEditable,
        Table::field<TextAlign, &C::textAlign, &C::setTextAlign>("textAlign"),
    };
    return table;
}

// Both camera records carry the same fields.
template <class C> const Table &camera()
{
    // Each instantiation of this template has its own static. IpCam and AVCam therefore get
    // separate tables, each built on its first request.
    static const Table table{
        // The name stays in memory only; the file's caption is camname.
        Table::readOnly<Text, &B::setName>("name"),
        Table::field<Text, &B::textB, &B::setTextB>("camname"),
        Table::field<Text, &C::ipaddress, &C::setIpaddress>("ipaddress"),
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        Table::field<Boolean, &C::showptz, &C::setShowptz>("showptz"),
        Table::field<Text, &C::port, &C::setPort>("port"),
        Table::field<Text, &C::initial, &C::setInitial>("initial"),
        Table::field<Text, &C::ptzMoveLeft, &C::setPtzMoveLeft>("ptzMoveLeft"),
        Table::field<Text, &C::ptzMoveRight, &C::setPtzMoveRight>("ptzMoveRight"),
        Table::field<Text, &C::ptzMoveUp, &C::setPtzMoveUp>("ptzMoveUp"),
        Table::field<Text, &C::ptzMoveDown, &C::setPtzMoveDown>("ptzMoveDown"),
        Table::field<Text, &C::ptzMoveHome, &C::setPtzMoveHome>("ptzMoveHome"),
        Table::field<Text, &C::ptzZoomIn, &C::setPtzZoomIn>("ptzZoomIn"),
        Table::field<Text, &C::ptzZoomOut, &C::setPtzZoomOut>("ptzZoomOut"),
        Table::field<Text, &C::login, &C::setLogin>("login"),
        Table::field<Text, &C::password, &C::setPassword>("password"),
        Table::field<Integer, &C::fps, &C::setFps>("fps"),
        Table::field<Boolean, &C::showRound, &C::setShowRound>("showRound"),
    };
    return table;
}

// Both slider records carry the same fields.
template <class C> const Table &slider()
{
    // As with camera(), HSlider and VSlider each build and keep their own table. Sliders carry
    // typeD and byteAddress but not isReadOnly or isEditable.
    static const Table table{
        common::name,
        common::textB,
        common::typeD,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Integer, &C::maximum, &C::setMaximum>("maximum"),
        Table::field<Integer, &C::minimum, &C::setMinimum>("minimum"),
        Table::field<Integer, &C::maxval, &C::setMaxval>("maxval"),
        common::byteAddress,
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        Table::field<Real, &C::step, &C::setStep>("step"),
        Table::field<Text, &C::sliderImage, &C::setSliderImage>("sliderImage"),
        Table::field<Text, &C::backgroundImage, &C::setBackgroundImage>("backgroundImage"),
    };
    return table;
}

const Table &pincode()
{
    using C = PincodeControlV1;
    // There is no textB row, so a pincode's caption is not read from or written to its element.
    static const Table table{
        common::name,
        Table::field<Text, &C::fontColor, &C::setFontColor>("fontColor"),
        Table::field<Integer, &C::fontSize, &C::setFontSize>("fontSize"),
        common::byteAddress,
        common::posX,
        common::posY,
        common::zIndex,
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        Table::field<Text, &C::backImage, &C::setBackImage>("backImage"),
        Table::field<Text, &C::ceImage, &C::setCeImage>("ceImage"),
        Table::field<Text, &C::enterImage, &C::setEnterImage>("enterImage"),
        Table::field<Text, &C::oneImage, &C::setOneImage>("oneImage"),
        Table::field<Text, &C::twoImage, &C::setTwoImage>("twoImage"),
        Table::field<Text, &C::threeImage, &C::setThreeImage>("threeImage"),
        Table::field<Text, &C::fourImage, &C::setFourImage>("fourImage"),
        Table::field<Text, &C::fiveImage, &C::setFiveImage>("fiveImage"),
        Table::field<Text, &C::sixImage, &C::setSixImage>("sixImage"),
        Table::field<Text, &C::sevenImage, &C::setSevenImage>("sevenImage"),
        Table::field<Text, &C::eightImage, &C::setEightImage>("eightImage"),
        Table::field<Text, &C::nineImage, &C::setNineImage>("nineImage"),
        Table::field<Text, &C::zeroImage, &C::setZeroImage>("zeroImage"),
    };
    return table;
}

// While bound to a lamp the record points at the lamp; the file keeps the own address.
int paletteFileAddress(const PaletteControlV1 *c)
{
    // A lamp number of 1 or more counts as bound. For example, lmpNumber 2 writes ownAddress(),
    // while lmpNumber 0 or a negative number writes byteAddress() as it stands.
    return c->lmpNumber() >= 1 ? c->ownAddress() : c->byteAddress();
}

const Table &palette()
{
    using C = PaletteControlV1;
    static const Table table{
        common::name,
        // The own address first: binding to a lamp keeps it for later unbinding.
        Table::field<Integer, paletteFileAddress, &C::setByteAddress>("byteAddress"),
        Table::field<Integer, &C::width, &C::setWidth>("width"),
        Table::field<Integer, &C::height, &C::setHeight>("height"),
        common::posX,
        common::posY,
        common::zIndex,
        common::isEditable,
        Table::field<Integer, &C::brightnessWidth, &C::setBrightnessWidth>("brightnessWidth"),
        Table::field<Integer, &C::lmpNumber, &C::setLmpNumber>("lmpNumber"),
    };
    return table;
}

// The scene list: <scene val= text=/> in file order.
void readSceneItem(B *record, const QStringRef &name, const ElementAttributes &child)
{
    // Children other than <scene> are skipped.
    if (name != QLatin1String("scene"))
        return;
    // Each <scene> child appends one item, with val decoded by the Integer codec and text by the
    // Text codec. Reading several children therefore keeps their file order.
    static_cast<SceneControlV1 *>(record)->appendSceneItem(
        {Integer::decode(child.value(QLatin1String("val"))), Text::decode(child.value(QLatin1String("text")))});
}

void writeSceneItems(const B *record, XML::NodeElement &element)
{
    // One <scene> child is written per item in list order, so readSceneItem rebuilds the same
    // list.
    for (const SceneControlV1::SceneItem &item : static_cast<const SceneControlV1 *>(record)->sceneItems()) {
        XML::NodeElementPtr scene = element.addChild(QStringLiteral("scene"));
        scene->setAttribute(QStringLiteral("val"), QString::number(item.value));
        scene->setAttribute(QStringLiteral("text"), item.text);
    }
}

void appendSceneItems(const B *record, XML::ElementWriter &out)
{
    // Items go out in the same order as writeSceneItems. Only the order of each child's two
    // attributes differs from the tree code.
    for (const SceneControlV1::SceneItem &item : static_cast<const SceneControlV1 *>(record)->sceneItems()) {
        out.startElement(QLatin1String("scene"));
        // In name order, as the tree writes them.
        out.attribute(QLatin1String("text"), item.text);
        out.attribute(QLatin1String("val"), item.value);
        out.endElement();
    }
}

const Table &sceneControl()
{
    using C = SceneControlV1;
    // As in the bool table, the inner braces hold the rows and the three functions handle the
    // repeated <scene> children.
    static const Table table{{
                                 common::name,
                                 common::textB,
                                 common::byteAddress,
                                 Table::field<Integer, &C::width, &C::setWidth>("width"),
                                 Table::field<Integer, &C::height, &C::setHeight>("height"),
                                 common::posX,
                                 common::posY,
                                 common::zIndex,
                                 common::isReadOnly,
                                 common::isEditable,
                                 Table::field<Boolean, &C::showRound, &C::setShowRound>("showRound"),
                                 Table::field<Text, &C::image, &C::setImage>("image"),
                                 Table::field<Text, &C::imageMinus, &C::setImageMinus>("imageMinus"),
                                 Table::field<Text, &C::imagePlus, &C::setImagePlus>("imagePlus"),
                                 Table::field<Text, &C::defaultText, &C::setDefaultText>("defaultText"),
                                 Table::field<FontFamily, &C::fontFamily, &C::setFontFamily>("fontFamily"),
                                 Table::field<Integer, &C::fontType, &C::setFontType>("fontType"),
                                 Table::field<Text, &C::fontColor, &C::setFontColor>("fontColor"),
                                 Table::field<Integer, &C::fontSize, &C::setFontSize>("fontSize"),
                                 Table::field<Text, &C::titleFontFamily, &C::setTitleFontFamily>("titleFontFamily"),
                                 Table::field<Integer, &C::titleFontType, &C::setTitleFontType>("titleFontType"),
                                 Table::field<Text, &C::titleFontColor, &C::setTitleFontColor>("titleFontColor"),
                                 Table::field<Integer, &C::titleFontSize, &C::setTitleFontSize>("titleFontSize"),
                             },
                             readSceneItem,
                             writeSceneItems,
                             appendSceneItems};
    return table;
}

const Table &status()
{
    using C = StatusControlV1;
    // A status element has only a caption, two images and a position: no address, size or font
    // rows.
    static const Table table{
        common::name,
        common::textB,
        Table::field<Text, &C::imageOn, &C::setImageOn>("imageOn"),
        Table::field<Text, &C::imageOff, &C::setImageOff>("imageOff"),
        common::posX,
        common::posY,
        common::zIndex,
    };
    return table;
}

} // namespace

const ControlAttributes::Table *ControlAttributes::forType(int type)
{
    // Each case returns the address of a function-local static, so the pointer stays valid for the
    // process's life and repeated calls give the same table. Both template cases instantiate their
    // function here.
    switch (type) {
    case ControlTypes::Light:
        return &light();
    case ControlTypes::Switch:
        return &switchControl();
    case ControlTypes::Sensor:
        return &sensor();
    case ControlTypes::Heat:
        return &heat();
    case ControlTypes::Resbt:
        return &resbt();
    case ControlTypes::Bool:
        return &boolControl();
    case ControlTypes::Byte:
        return &byteControl();
    case ControlTypes::Btn:
        return &btn();
    case ControlTypes::Text:
        return &text();
    case ControlTypes::System:
        return &systemButton();
    case ControlTypes::Weather:
        return &weather();
    case ControlTypes::DynText:
        return &dynText();
    case ControlTypes::IpCam:
        return &camera<IpCamControlV1>();
    case ControlTypes::AVCam:
        return &camera<AVCamControlV1>();
    case ControlTypes::HSlider:
        return &slider<HSliderControlV1>();
    case ControlTypes::VSlider:
        return &slider<VSliderControlV1>();
    case ControlTypes::Pincode:
        return &pincode();
    case ControlTypes::Palette:
        return &palette();
    case ControlTypes::SceneCnt:
        return &sceneControl();
    case ControlTypes::Status:
        return &status();
    default:
        return nullptr;
    }
}
