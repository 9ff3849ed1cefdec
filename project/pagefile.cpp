#include "pagefile.h"

#include "avcamcontrolv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "floorstructv1.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "ipcamcontrolv1.h"
#include "lightcontrolv1.h"
#include "mainstructv1.h"
#include "markuplimits.h"
#include "palettecontrolv1.h"
#include "pathguard.h"
#include "pincodecontrolv1.h"
#include "projectlogging.h"
#include "resbtcontrolv1.h"
#include "roomconstantsv1.h"
#include "roomstructv1.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "statuscontrolv1.h"
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "vslidercontrolv1.h"
#include "weathercontrolv1.h"
#include "xmldocument.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QVector>
#include <QXmlStreamReader>

using XML::NodeElement;
using XML::NodeElementPtr;

namespace {

bool boolText(const QStringRef &text)
{
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// Attribute readers over a parsed element or over the stream reader's current element; a missing
// or malformed value reads as empty, 0, 0.0 or false.
struct NodeIn
{
    const NodeElement &e;

    QString s(const char *name) const { return e.text(QLatin1String(name)); }
    int i(const char *name) const { return e.text(QLatin1String(name)).toInt(); }
    double d(const char *name) const { return e.text(QLatin1String(name)).toDouble(); }
    bool b(const char *name) const { return PageFile::toBool(e.text(QLatin1String(name))); }
    bool has(const char *name) const { return e.hasAttribute(QLatin1String(name)); }
    // Font families fall back to Arial when empty or missing.
    QString family(const char *name) const
    {
        const QString value = s(name);
        return value.isEmpty() ? QStringLiteral("Arial") : value;
    }
};

// Looks attributes up in place: no tree, no copies of names or of values that are numbers.
struct StreamIn
{
    const QXmlStreamAttributes &a;

    QStringRef ref(const char *name) const
    {
        const QLatin1String key(name);
        for (const QXmlStreamAttribute &attribute : a) {
            if (attribute.qualifiedName() == key)
                return attribute.value();
        }
        return QStringRef();
    }
    QString s(const char *name) const { return ref(name).toString(); }
    int i(const char *name) const { return ref(name).toInt(); }
    double d(const char *name) const { return ref(name).toDouble(); }
    bool b(const char *name) const { return boolText(ref(name)); }
    bool has(const char *name) const
    {
        const QLatin1String key(name);
        for (const QXmlStreamAttribute &attribute : a) {
            if (attribute.qualifiedName() == key)
                return true;
        }
        return false;
    }
    QString family(const char *name) const
    {
        const QString value = s(name);
        return value.isEmpty() ? QStringLiteral("Arial") : value;
    }
};

struct Out
{
    NodeElement &e;

    void s(const char *name, const QString &value) { e.setAttribute(QLatin1String(name), value); }
    void i(const char *name, int value) { e.setAttribute(QLatin1String(name), QString::number(value)); }
    void d(const char *name, double value) { e.setAttribute(QLatin1String(name), PageFile::fromDouble(value)); }
    void b(const char *name, bool value) { e.setAttribute(QLatin1String(name), PageFile::fromBool(value)); }
};

template <class In> void readPosition(const In &in, BaseControlV1 *c)
{
    c->setPosX(in.d("posX"));
    c->setPosY(in.d("posY"));
    c->setZIndex(in.d("zIndex"));
}

void writePosition(Out &out, const BaseControlV1 *c)
{
    out.d("posX", c->posX());
    out.d("posY", c->posY());
    out.d("zIndex", c->zIndex());
}

template <class In> void readNameText(const In &in, BaseControlV1 *c)
{
    c->setName(in.s("name"));
    c->setTextB(in.s("textB"));
}

void writeNameText(Out &out, const BaseControlV1 *c)
{
    out.s("name", c->name());
    out.s("textB", c->textB());
}

template <class In> void readCamera(const In &in, BaseControlV1 *base)
{
    // Both camera records carry the same fields.
    auto fill = [&in](auto *c) {
        c->setName(in.s("name"));
        c->setTextB(in.s("camname"));
        c->setIpaddress(in.s("ipaddress"));
        readPosition(in, c);
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        c->setShowptz(in.b("showptz"));
        c->setPort(in.s("port"));
        c->setInitial(in.s("initial"));
        c->setPtzMoveLeft(in.s("ptzMoveLeft"));
        c->setPtzMoveRight(in.s("ptzMoveRight"));
        c->setPtzMoveUp(in.s("ptzMoveUp"));
        c->setPtzMoveDown(in.s("ptzMoveDown"));
        c->setPtzMoveHome(in.s("ptzMoveHome"));
        c->setPtzZoomIn(in.s("ptzZoomIn"));
        c->setPtzZoomOut(in.s("ptzZoomOut"));
        c->setLogin(in.s("login"));
        c->setPassword(in.s("password"));
        c->setFps(in.i("fps"));
        c->setShowRound(in.b("showRound"));
    };
    if (base->controlType() == ControlTypes::IpCam)
        fill(static_cast<IpCamControlV1 *>(base));
    else
        fill(static_cast<AVCamControlV1 *>(base));
}

void writeCamera(Out &out, const BaseControlV1 *base)
{
    auto put = [&out](const auto *c) {
        out.s("camname", c->textB());
        out.s("ipaddress", c->ipaddress());
        writePosition(out, c);
        out.i("width", c->width());
        out.i("height", c->height());
        out.b("showptz", c->showptz());
        out.s("port", c->port());
        out.s("initial", c->initial());
        out.s("ptzMoveLeft", c->ptzMoveLeft());
        out.s("ptzMoveRight", c->ptzMoveRight());
        out.s("ptzMoveUp", c->ptzMoveUp());
        out.s("ptzMoveDown", c->ptzMoveDown());
        out.s("ptzMoveHome", c->ptzMoveHome());
        out.s("ptzZoomIn", c->ptzZoomIn());
        out.s("ptzZoomOut", c->ptzZoomOut());
        out.s("login", c->login());
        out.s("password", c->password());
        out.i("fps", c->fps());
        out.b("showRound", c->showRound());
    };
    if (base->controlType() == ControlTypes::IpCam)
        put(static_cast<const IpCamControlV1 *>(base));
    else
        put(static_cast<const AVCamControlV1 *>(base));
}

template <class In> void readSlider(const In &in, BaseControlV1 *base)
{
    auto fill = [&in](auto *c) {
        readNameText(in, c);
        c->setTypeD(PageFile::toTypeD(in.s("typeD")));
        readPosition(in, c);
        c->setMaximum(in.i("maximum"));
        c->setMinimum(in.i("minimum"));
        c->setMaxval(in.i("maxval"));
        c->setByteAddress(in.i("byteAddress"));
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        c->setStep(in.d("step"));
        c->setSliderImage(in.s("sliderImage"));
        c->setBackgroundImage(in.s("backgroundImage"));
    };
    if (base->controlType() == ControlTypes::HSlider)
        fill(static_cast<HSliderControlV1 *>(base));
    else
        fill(static_cast<VSliderControlV1 *>(base));
}

void writeSlider(Out &out, const BaseControlV1 *base)
{
    auto put = [&out](const auto *c) {
        writeNameText(out, c);
        out.s("typeD", PageFile::fromTypeD(c->typeD()));
        writePosition(out, c);
        out.i("maximum", c->maximum());
        out.i("minimum", c->minimum());
        out.i("maxval", c->maxval());
        out.i("byteAddress", c->byteAddress());
        out.i("width", c->width());
        out.i("height", c->height());
        out.d("step", c->step());
        out.s("sliderImage", c->sliderImage());
        out.s("backgroundImage", c->backgroundImage());
    };
    if (base->controlType() == ControlTypes::HSlider)
        put(static_cast<const HSliderControlV1 *>(base));
    else
        put(static_cast<const VSliderControlV1 *>(base));
}

template <class In> void fillControl(const In &in, BaseControlV1 *control)
{
    switch (control->controlType()) {
    case ControlTypes::Light: {
        auto *c = static_cast<LightControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setDimmer(in.b("dimmer"));
        c->setIsSlider(in.b("isSlider"));
        c->setImageOn(in.s("imageOn"));
        c->setImageOff(in.s("imageOff"));
        c->setSliderColor(in.s("sliderColor"));
        c->setLmpNumber(in.i("lmpNumber"));
        break;
    }
    case ControlTypes::Switch: {
        auto *c = static_cast<SwitchControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setImageOn(in.s("imageOn"));
        c->setImageScene(in.s("imageScene"));
        c->setSwcNumber(in.i("swcNumber"));
        break;
    }
    case ControlTypes::Sensor: {
        auto *c = static_cast<SensorControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setImageOn(in.s("imageOn"));
        c->setImageOff(in.s("imageOff"));
        c->setImageDis(in.s("imageDis"));
        c->setSnrNumber(in.i("snrNumber"));
        break;
    }
    case ControlTypes::Heat: {
        auto *c = static_cast<HeatControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        c->setSwcNumber(in.i("swcNumber"));
        c->setFontColor(in.s("fontColor"));
        c->setTitleColor(in.s("titleColor"));
        c->setFontSize(in.i("fontSize"));
        c->setShowRound(in.b("showRound"));
        c->setImage(in.s("image"));
        c->setImageMinus(in.s("imageMinus"));
        c->setImagePlus(in.s("imagePlus"));
        break;
    }
    case ControlTypes::Resbt: {
        auto *c = static_cast<ResbtControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setImageOn(in.s("imageOn"));
        c->setImageOff(in.s("imageOff"));
        c->setByteAddress(in.i("byteAddress"));
        c->setVal(in.i("val"));
        if (in.has("typeD"))
            c->setTypeD(PageFile::toTypeD(in.s("typeD")));
        c->setWriteval(in.has("writeval") ? in.i("writeval") : c->val());
        break;
    }
    case ControlTypes::Bool: {
        auto *c = static_cast<BoolControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setImageOn(in.s("imageOn"));
        c->setImageOff(in.s("imageOff"));
        c->setByteAddress(in.i("byteAddress"));
        c->setBitNumber(in.i("bitNumber"));
        c->setIsReadOnly(in.b("isReadOnly"));
        c->setOnePass(in.b("onePass"));
        c->setInterval(in.i("interval"));
        c->setOffImages({});
        c->setOnImages({});
        break;
    }
    case ControlTypes::Byte: {
        auto *c = static_cast<ByteControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setIsReadOnly(in.b("isReadOnly"));
        c->setIsEditable(in.b("isEditable"));
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        c->setByteAddress(in.i("byteAddress"));
        c->setMaximum(in.i("maximum"));
        c->setMinimum(in.i("minimum"));
        c->setPrecisionView(in.i("precisionView"));
        c->setStep(in.d("step"));
        c->setMaxval(in.i("maxval"));
        c->setTypeD(PageFile::toTypeD(in.s("typeD")));
        c->setFontColor(in.s("fontColor"));
        c->setTitleColor(in.s("titleColor"));
        c->setFontSize(in.i("fontSize"));
        c->setShowRound(in.b("showRound"));
        c->setImage(in.s("image"));
        c->setImageMinus(in.s("imageMinus"));
        c->setImagePlus(in.s("imagePlus"));
        break;
    }
    case ControlTypes::Btn: {
        auto *c = static_cast<BtnControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        c->setImage(in.s("image"));
        c->setByteAddress(in.i("byteAddress"));
        c->setBitNumber(in.i("bitNumber"));
        break;
    }
    case ControlTypes::Text: {
        auto *c = static_cast<TextControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        c->setFontType(in.i("fontType"));
        c->setFontColor(in.s("fontColor"));
        c->setFontFamily(in.family("fontFamily"));
        c->setFontSize(in.i("fontSize"));
        c->setShowRound(in.b("showRound"));
        c->setTextAlign(PageFile::toTextAlign(in.s("textAlign")));
        break;
    }
    case ControlTypes::System: {
        auto *c = static_cast<SystemControlV1 *>(control);
        readNameText(in, c);
        c->setFileName(in.s("fileName"));
        readPosition(in, c);
        c->setSystType(RoomConstantsV1::formNumber(in.s("systType")));
        c->setImage(in.s("image"));
        break;
    }
    case ControlTypes::Weather: {
        auto *c = static_cast<WeatherControlV1 *>(control);
        c->setTextB(in.s("cityName"));
        c->setCityId(in.s("cityId"));
        readPosition(in, c);
        c->setShowRound(in.has("showRound") ? in.b("showRound") : true);
        c->setFontColor(in.s("fontColor"));
        break;
    }
    case ControlTypes::DynText: {
        auto *c = static_cast<DynTextControlV1 *>(control);
        readNameText(in, c);
        readPosition(in, c);
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        c->setFontType(in.i("fontType"));
        c->setFontColor(in.s("fontColor"));
        c->setFontFamily(in.family("fontFamily"));
        c->setFontSize(in.i("fontSize"));
        c->setShowRound(in.b("showRound"));
        c->setByteAddress(in.i("byteAddress"));
        c->setMaximum(in.i("maximum"));
        c->setIsEditable(in.b("isEditable"));
        c->setTextAlign(PageFile::toTextAlign(in.s("textAlign")));
        break;
    }
    case ControlTypes::IpCam:
    case ControlTypes::AVCam:
        readCamera(in, control);
        break;
    case ControlTypes::HSlider:
    case ControlTypes::VSlider:
        readSlider(in, control);
        break;
    case ControlTypes::Pincode: {
        auto *c = static_cast<PincodeControlV1 *>(control);
        c->setName(in.s("name"));
        c->setFontColor(in.s("fontColor"));
        c->setFontSize(in.i("fontSize"));
        c->setByteAddress(in.i("byteAddress"));
        readPosition(in, c);
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        c->setBackImage(in.s("backImage"));
        c->setCeImage(in.s("ceImage"));
        c->setEnterImage(in.s("enterImage"));
        c->setOneImage(in.s("oneImage"));
        c->setTwoImage(in.s("twoImage"));
        c->setThreeImage(in.s("threeImage"));
        c->setFourImage(in.s("fourImage"));
        c->setFiveImage(in.s("fiveImage"));
        c->setSixImage(in.s("sixImage"));
        c->setSevenImage(in.s("sevenImage"));
        c->setEightImage(in.s("eightImage"));
        c->setNineImage(in.s("nineImage"));
        c->setZeroImage(in.s("zeroImage"));
        break;
    }
    case ControlTypes::Palette: {
        auto *c = static_cast<PaletteControlV1 *>(control);
        c->setName(in.s("name"));
        // The own address first: binding to a lamp keeps it for later unbinding.
        c->setByteAddress(in.i("byteAddress"));
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        readPosition(in, c);
        c->setIsEditable(in.b("isEditable"));
        c->setBrightnessWidth(in.i("brightnessWidth"));
        c->setLmpNumber(in.i("lmpNumber"));
        break;
    }
    case ControlTypes::SceneCnt: {
        auto *c = static_cast<SceneControlV1 *>(control);
        readNameText(in, c);
        c->setByteAddress(in.i("byteAddress"));
        c->setWidth(in.i("width"));
        c->setHeight(in.i("height"));
        readPosition(in, c);
        c->setIsReadOnly(in.b("isReadOnly"));
        c->setIsEditable(in.b("isEditable"));
        c->setShowRound(in.b("showRound"));
        c->setImage(in.s("image"));
        c->setImageMinus(in.s("imageMinus"));
        c->setImagePlus(in.s("imagePlus"));
        c->setDefaultText(in.s("defaultText"));
        c->setFontFamily(in.family("fontFamily"));
        c->setFontType(in.i("fontType"));
        c->setFontColor(in.s("fontColor"));
        c->setFontSize(in.i("fontSize"));
        c->setTitleFontFamily(in.s("titleFontFamily"));
        c->setTitleFontType(in.i("titleFontType"));
        c->setTitleFontColor(in.s("titleFontColor"));
        c->setTitleFontSize(in.i("titleFontSize"));
        c->setSceneItems({});
        break;
    }
    case ControlTypes::Status: {
        auto *c = static_cast<StatusControlV1 *>(control);
        readNameText(in, c);
        c->setImageOn(in.s("imageOn"));
        c->setImageOff(in.s("imageOff"));
        readPosition(in, c);
        break;
    }
    default:
        break;
    }
}

// A child element of a control: the image sequence of a boolcnt, the items of a scenecnt.
template <class Name, class In> void readControlChild(BaseControlV1 *control, const Name &name, const In &child)
{
    if (control->controlType() == ControlTypes::Bool && name == QLatin1String("image")) {
        auto *c = static_cast<BoolControlV1 *>(control);
        if (child.has("pathOff"))
            c->insertOffImage(child.i("id"), child.s("pathOff"));
        else if (child.has("pathOn"))
            c->insertOnImage(child.i("id"), child.s("pathOn"));
    } else if (control->controlType() == ControlTypes::SceneCnt && name == QLatin1String("scene")) {
        static_cast<SceneControlV1 *>(control)->appendSceneItem({child.i("val"), child.s("text")});
    }
}

void writeControl(NodeElement &element, const BaseControlV1 *control)
{
    Out out{element};
    switch (control->controlType()) {
    case ControlTypes::Light: {
        auto *c = static_cast<const LightControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.b("dimmer", c->dimmer());
        out.b("isSlider", c->isSlider());
        out.s("imageOn", c->imageOn());
        out.s("imageOff", c->imageOff());
        out.s("sliderColor", c->sliderColor());
        out.i("lmpNumber", c->lmpNumber());
        break;
    }
    case ControlTypes::Switch: {
        auto *c = static_cast<const SwitchControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.s("imageOn", c->imageOn());
        out.s("imageScene", c->imageScene());
        out.i("swcNumber", c->swcNumber());
        break;
    }
    case ControlTypes::Sensor: {
        auto *c = static_cast<const SensorControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.s("imageOn", c->imageOn());
        out.s("imageOff", c->imageOff());
        out.s("imageDis", c->imageDis());
        out.i("snrNumber", c->snrNumber());
        break;
    }
    case ControlTypes::Heat: {
        auto *c = static_cast<const HeatControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.i("width", c->width());
        out.i("height", c->height());
        out.i("swcNumber", c->swcNumber());
        out.s("fontColor", c->fontColor());
        out.s("titleColor", c->titleColor());
        out.i("fontSize", c->fontSize());
        out.b("showRound", c->showRound());
        out.s("image", c->image());
        out.s("imageMinus", c->imageMinus());
        out.s("imagePlus", c->imagePlus());
        break;
    }
    case ControlTypes::Resbt: {
        auto *c = static_cast<const ResbtControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.s("imageOn", c->imageOn());
        out.s("imageOff", c->imageOff());
        out.i("byteAddress", c->byteAddress());
        out.i("val", c->val());
        out.s("typeD", PageFile::fromTypeD(c->typeD()));
        out.i("writeval", c->writeval());
        break;
    }
    case ControlTypes::Bool: {
        auto *c = static_cast<const BoolControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.s("imageOn", c->imageOn());
        out.s("imageOff", c->imageOff());
        out.i("byteAddress", c->byteAddress());
        out.i("bitNumber", c->bitNumber());
        out.b("isReadOnly", c->isReadOnly());
        out.b("onePass", c->onePass());
        out.i("interval", c->interval());
        const QMap<int, QString> &offImages = c->offImages();
        for (auto it = offImages.cbegin(); it != offImages.cend(); ++it) {
            NodeElementPtr image = element.addChild(QStringLiteral("image"));
            image->setAttribute(QStringLiteral("id"), QString::number(it.key()));
            image->setAttribute(QStringLiteral("pathOff"), it.value());
        }
        const QMap<int, QString> &onImages = c->onImages();
        for (auto it = onImages.cbegin(); it != onImages.cend(); ++it) {
            NodeElementPtr image = element.addChild(QStringLiteral("image"));
            image->setAttribute(QStringLiteral("id"), QString::number(it.key()));
            image->setAttribute(QStringLiteral("pathOn"), it.value());
        }
        break;
    }
    case ControlTypes::Byte: {
        auto *c = static_cast<const ByteControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.b("isReadOnly", c->isReadOnly());
        out.b("isEditable", c->isEditable());
        out.i("width", c->width());
        out.i("height", c->height());
        out.i("byteAddress", c->byteAddress());
        out.i("maximum", c->maximum());
        out.i("minimum", c->minimum());
        out.i("precisionView", c->precisionView());
        out.d("step", c->step());
        out.i("maxval", c->maxval());
        out.s("typeD", PageFile::fromTypeD(c->typeD()));
        out.s("fontColor", c->fontColor());
        out.s("titleColor", c->titleColor());
        out.i("fontSize", c->fontSize());
        out.b("showRound", c->showRound());
        out.s("image", c->image());
        out.s("imageMinus", c->imageMinus());
        out.s("imagePlus", c->imagePlus());
        break;
    }
    case ControlTypes::Btn: {
        auto *c = static_cast<const BtnControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.i("width", c->width());
        out.i("height", c->height());
        out.s("image", c->image());
        out.i("byteAddress", c->byteAddress());
        out.i("bitNumber", c->bitNumber());
        break;
    }
    case ControlTypes::Text: {
        auto *c = static_cast<const TextControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.i("width", c->width());
        out.i("height", c->height());
        out.i("fontType", c->fontType());
        out.s("fontColor", c->fontColor());
        out.s("fontFamily", c->fontFamily());
        out.i("fontSize", c->fontSize());
        out.b("showRound", c->showRound());
        out.s("textAlign", PageFile::fromTextAlign(c->textAlign()));
        break;
    }
    case ControlTypes::System: {
        auto *c = static_cast<const SystemControlV1 *>(control);
        out.s("fileName", c->fileName());
        out.s("textB", c->textB());
        writePosition(out, c);
        out.s("systType", RoomConstantsV1::formName(c->systType()));
        out.s("image", c->image());
        break;
    }
    case ControlTypes::Weather: {
        auto *c = static_cast<const WeatherControlV1 *>(control);
        out.s("cityName", c->textB());
        out.s("cityId", c->cityId());
        writePosition(out, c);
        out.b("showRound", c->showRound());
        out.s("fontColor", c->fontColor());
        break;
    }
    case ControlTypes::DynText: {
        auto *c = static_cast<const DynTextControlV1 *>(control);
        writeNameText(out, c);
        writePosition(out, c);
        out.i("width", c->width());
        out.i("height", c->height());
        out.i("fontType", c->fontType());
        out.s("fontColor", c->fontColor());
        out.s("fontFamily", c->fontFamily());
        out.i("fontSize", c->fontSize());
        out.b("showRound", c->showRound());
        out.i("byteAddress", c->byteAddress());
        out.i("maximum", c->maximum());
        out.b("isEditable", c->isEditable());
        out.s("textAlign", PageFile::fromTextAlign(c->textAlign()));
        break;
    }
    case ControlTypes::IpCam:
    case ControlTypes::AVCam:
        writeCamera(out, control);
        break;
    case ControlTypes::HSlider:
    case ControlTypes::VSlider:
        writeSlider(out, control);
        break;
    case ControlTypes::Pincode: {
        auto *c = static_cast<const PincodeControlV1 *>(control);
        out.s("name", c->name());
        out.s("fontColor", c->fontColor());
        out.i("fontSize", c->fontSize());
        out.i("byteAddress", c->byteAddress());
        writePosition(out, c);
        out.i("width", c->width());
        out.i("height", c->height());
        out.s("backImage", c->backImage());
        out.s("ceImage", c->ceImage());
        out.s("enterImage", c->enterImage());
        out.s("oneImage", c->oneImage());
        out.s("twoImage", c->twoImage());
        out.s("threeImage", c->threeImage());
        out.s("fourImage", c->fourImage());
        out.s("fiveImage", c->fiveImage());
        out.s("sixImage", c->sixImage());
        out.s("sevenImage", c->sevenImage());
        out.s("eightImage", c->eightImage());
        out.s("nineImage", c->nineImage());
        out.s("zeroImage", c->zeroImage());
        break;
    }
    case ControlTypes::Palette: {
        auto *c = static_cast<const PaletteControlV1 *>(control);
        out.s("name", c->name());
        // While bound to a lamp the record points at the lamp; the file keeps the own address.
        out.i("byteAddress", c->lmpNumber() >= 1 ? c->ownAddress() : c->byteAddress());
        out.i("width", c->width());
        out.i("height", c->height());
        writePosition(out, c);
        out.b("isEditable", c->isEditable());
        out.i("brightnessWidth", c->brightnessWidth());
        out.i("lmpNumber", c->lmpNumber());
        break;
    }
    case ControlTypes::SceneCnt: {
        auto *c = static_cast<const SceneControlV1 *>(control);
        writeNameText(out, c);
        out.i("byteAddress", c->byteAddress());
        out.i("width", c->width());
        out.i("height", c->height());
        writePosition(out, c);
        out.b("isReadOnly", c->isReadOnly());
        out.b("isEditable", c->isEditable());
        out.b("showRound", c->showRound());
        out.s("image", c->image());
        out.s("imageMinus", c->imageMinus());
        out.s("imagePlus", c->imagePlus());
        out.s("defaultText", c->defaultText());
        out.s("fontFamily", c->fontFamily());
        out.i("fontType", c->fontType());
        out.s("fontColor", c->fontColor());
        out.i("fontSize", c->fontSize());
        out.s("titleFontFamily", c->titleFontFamily());
        out.i("titleFontType", c->titleFontType());
        out.s("titleFontColor", c->titleFontColor());
        out.i("titleFontSize", c->titleFontSize());
        for (const SceneControlV1::SceneItem &item : c->sceneItems()) {
            NodeElementPtr scene = element.addChild(QStringLiteral("scene"));
            scene->setAttribute(QStringLiteral("val"), QString::number(item.value));
            scene->setAttribute(QStringLiteral("text"), item.text);
        }
        break;
    }
    case ControlTypes::Status: {
        auto *c = static_cast<const StatusControlV1 *>(control);
        writeNameText(out, c);
        out.s("imageOn", c->imageOn());
        out.s("imageOff", c->imageOff());
        writePosition(out, c);
        break;
    }
    default:
        break;
    }
}

template <class In> void readPageAttributes(const In &in, BaseRoomV1 *page)
{
    page->setName(in.s("name"));
    page->setTextB(in.s("textB"));
    page->setFontColor(in.s("fontColor"));
    page->setImage(in.s("image"));
    page->setFoneColor(in.s("foneColor"));
    page->setPageID(in.i("pageID"));
    page->setShowScenes(in.b("showScenes"));
    page->setDrawRect(in.b("drawRect"));
    page->setPosX(in.d("posX"));
    page->setPosY(in.d("posY"));
    if (in.has("zIndex"))
        page->setZIndex(in.d("zIndex"));
    else
        page->setZIndex(1.0);
    page->setWidth(in.i("width"));
    page->setHeight(in.i("height"));
    page->setCont_image(in.s("cont_image"));
}

void writePageAttributes(NodeElement &element, const BaseRoomV1 *page)
{
    Out out{element};
    out.s("name", page->name());
    out.s("textB", page->textB());
    out.s("fontColor", page->fontColor());
    out.s("image", page->image());
    out.s("foneColor", page->foneColor());
    out.i("pageID", page->pageID());
    out.b("showScenes", page->showScenes());
    out.b("drawRect", page->drawRect());
    out.d("posX", page->posX());
    out.d("posY", page->posY());
    out.d("zIndex", page->zIndex());
    out.i("width", page->width());
    out.i("height", page->height());
    out.s("cont_image", page->storedContImage());
}

void writeScenes(NodeElement &element, const BaseRoomV1 *page, const QString &elementName)
{
    for (const QString &scene : page->scenes())
        element.addChild(elementName)->setAttribute(QStringLiteral("textB"), scene);
}

void readChildren(const NodeElement &element, BaseRoomV1 *page)
{
    for (const NodeElementPtr &child : element.children())
        PageFile::readControl(child, page);
}

template <class In> void readRootAttributes(const In &in, MainStructV1 *root)
{
    root->setName(in.s("name"));
    root->setTextB(in.s("textB"));
    root->setFontColor(in.s("fontColor"));
    root->setImage(in.s("image"));
    root->setFoneColor(in.s("foneColor"));
    root->setPageID(in.i("pageID"));
    root->setShowScenes(in.b("showScenes"));
}

// The record (or scene name) an element describes, appended to the page; null when no record.
template <class Name, class In> BaseControlV1 *readControlElement(const Name &name, const In &in, BaseRoomV1 *page)
{
    const int type = ControlTypes::typeOfElement(name);
    if (type == ControlTypes::None || type == ControlTypes::Base)
        return nullptr;
    if (type == ControlTypes::Scene) {
        // Scene names belong to the lighting and heating trees only.
        if (page->projectKind() == BaseRoomV1::LIGHT || page->projectKind() == BaseRoomV1::HEAT)
            page->addScene(in.s("textB"));
        return nullptr;
    }
    BaseControlV1 *control = ControlTypes::create(type);
    if (!control)
        return nullptr;
    // Before the numbers are read: lamp and heat numbers become addresses from these.
    if (auto *record = dynamic_cast<DynamicControlV1 *>(control))
        record->setAddressing(page->addressing());
    fillControl(in, control);
    page->appendControl(control);
    return control;
}

// One streaming pass over a page file straight into the model. Gives exactly what parsing into
// an element tree and reading that would give, without building the tree: page files are by far
// the largest input at start-up. False when the text is malformed (the caller then keeps nothing).
bool streamPageFile(QXmlStreamReader &reader, MainStructV1 *root, bool *tooManyControls)
{
    enum Kind
    {
        Root,
        Floor,
        Room,
        Control,
        Ignored
    };
    struct Frame
    {
        Kind kind;
        BaseRoomV1 *page;
        BaseControlV1 *control;
    };
    QVector<Frame> stack;
    bool seenRoot = false;
    const int kind = root->projectKind();
    const auto readControl = [&reader, tooManyControls](const QStringRef &name, const StreamIn &in,
                                                        BaseRoomV1 *page) {
        const int type = ControlTypes::typeOfElement(name);
        if (type != ControlTypes::None && type != ControlTypes::Base && type != ControlTypes::Scene &&
            page->controls().size() >= PageFile::MaxControlsPerPage) {
            *tooManyControls = true;
            reader.raiseError(QStringLiteral("more than %1 controls on one page").arg(PageFile::MaxControlsPerPage));
            return static_cast<BaseControlV1 *>(nullptr);
        }
        return readControlElement(name, in, page);
    };

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (stack.size() >= XML::XmlDocument::MaxDepth) {
            reader.raiseError(QStringLiteral("elements nested too deeply"));
            break;
        }
        const QStringRef name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        const StreamIn in{attributes};
        if (!seenRoot) {
            seenRoot = true;
            if (name != QLatin1String("subsystems"))
                return false;
            readRootAttributes(in, root);
            stack.append({Root, root, nullptr});
            continue;
        }
        if (stack.isEmpty()) {
            // A second top-level element: not well-formed; the reader reports it.
            stack.append({Ignored, nullptr, nullptr});
            continue;
        }
        const Frame parent = stack.last();
        Frame frame{Ignored, nullptr, nullptr};
        switch (parent.kind) {
        case Root:
            if (name == QLatin1String("glscene")) {
                root->addScene(in.s("textB"));
            } else if (name == QLatin1String("floor")) {
                auto *floor = new FloorStructV1;
                floor->setProjectKind(kind);
                root->appendFloor(floor);
                readPageAttributes(in, floor);
                frame = {Floor, floor, nullptr};
            } else if (BaseControlV1 *control = readControl(name, in, root)) {
                frame = {Control, root, control};
            }
            break;
        case Floor:
            if (name == QLatin1String("room")) {
                auto *room = new RoomStructV1;
                room->setProjectKind(kind);
                static_cast<FloorStructV1 *>(parent.page)->appendRoom(room);
                readPageAttributes(in, room);
                frame = {Room, room, nullptr};
            } else if (BaseControlV1 *control = readControl(name, in, parent.page)) {
                frame = {Control, parent.page, control};
            }
            break;
        case Room:
            if (BaseControlV1 *control = readControl(name, in, parent.page))
                frame = {Control, parent.page, control};
            break;
        case Control:
            readControlChild(parent.control, name, in);
            break;
        case Ignored:
            break;
        }
        stack.append(frame);
    }
    return seenRoot && !reader.hasError();
}

} // namespace

MainStructV1 *PageFile::readPageFile(const QString &folder, const QString &fileName,
                                     const ControlAddressing &addressing)
{
    auto *root = new MainStructV1;
    root->setProjectKind(MainStructV1::kindOfFile(fileName));
    root->setFileName(fileName);
    root->setAddressing(addressing);

    const QString path = folder + QLatin1Char('/') + fileName;
    QFile file;
    if (PathGuard::openForRead(file, path) != PathGuard::Open::Opened || file.size() > MaxFileSize) {
        qCDebug(lcProject) << "page file not readable:" << path;
        return root;
    }
    const QByteArray data = file.read(MaxFileSize + 1);
    file.close();
    const QString tooMuch = MarkupLimits::check(data);
    if (!tooMuch.isEmpty() || data.size() > MaxFileSize) {
        qCWarning(lcProject).noquote() << "page file" << path << "refused: it holds"
                                       << (tooMuch.isEmpty() ? QStringLiteral("too many bytes") : tooMuch);
        return root;
    }
    QXmlStreamReader reader(data);
    bool tooManyControls = false;
    if (!streamPageFile(reader, root, &tooManyControls)) {
        if (tooManyControls)
            qCWarning(lcProject).noquote() << "page file" << path << "refused: it holds" << reader.errorString();
        else
            qCDebug(lcProject) << "page file malformed or not a page file:" << path;
        // Nothing of a broken file is kept, as if it had not parsed at all.
        delete root;
        root = new MainStructV1;
        root->setProjectKind(MainStructV1::kindOfFile(fileName));
        root->setFileName(fileName);
        root->setAddressing(addressing);
    }
    return root;
}

void PageFile::readPageTree(const NodeElementPtr &rootElement, MainStructV1 *root)
{
    if (!rootElement || !root || rootElement->name() != QLatin1String("subsystems"))
        return;
    readRootAttributes(NodeIn{*rootElement}, root);

    const int kind = root->projectKind();
    for (const NodeElementPtr &child : rootElement->children()) {
        if (!child)
            continue;
        const QString &name = child->name();
        if (name == QLatin1String("glscene")) {
            root->addScene(child->text(QStringLiteral("textB")));
        } else if (name == QLatin1String("floor")) {
            auto *floor = new FloorStructV1;
            floor->setProjectKind(kind);
            root->appendFloor(floor);
            readPageAttributes(NodeIn{*child}, floor);
            for (const NodeElementPtr &floorChild : child->children()) {
                if (!floorChild)
                    continue;
                if (floorChild->name() == QLatin1String("room")) {
                    auto *room = new RoomStructV1;
                    room->setProjectKind(kind);
                    floor->appendRoom(room);
                    readPageAttributes(NodeIn{*floorChild}, room);
                    readChildren(*floorChild, room);
                } else {
                    readControl(floorChild, floor);
                }
            }
        } else {
            readControl(child, root);
        }
    }
}

BaseControlV1 *PageFile::readControl(const NodeElementPtr &element, BaseRoomV1 *page)
{
    if (!element || !page)
        return nullptr;
    BaseControlV1 *control = readControlElement(element->name(), NodeIn{*element}, page);
    if (!control)
        return nullptr;
    for (const NodeElementPtr &child : element->children()) {
        if (child)
            readControlChild(control, child->name(), NodeIn{*child});
    }
    return control;
}

XML::NodeElementPtr PageFile::controlElement(const BaseControlV1 *control)
{
    if (!control)
        return {};
    const QString name = ControlTypes::elementOfType(control->controlType());
    if (name.isEmpty() || control->controlType() == ControlTypes::Base)
        return {};
    NodeElementPtr element = NodeElement::create(name);
    writeControl(*element, control);
    return element;
}

void PageFile::writeControls(const NodeElementPtr &parentElement, const BaseRoomV1 *page)
{
    if (!parentElement || !page)
        return;
    for (const BaseControlV1 *control : page->controls()) {
        if (control->isRemoved())
            continue;
        if (NodeElementPtr element = controlElement(control))
            parentElement->appendChild(element);
    }
}

XML::NodeElementPtr PageFile::pageTree(const MainStructV1 *root)
{
    NodeElementPtr element = NodeElement::create(QStringLiteral("subsystems"));
    if (!root)
        return element;
    Out out{*element};
    out.b("showScenes", root->showScenes());
    out.s("image", root->image());
    out.s("name", root->name());
    out.s("textB", root->textB());
    out.s("fontColor", root->fontColor());
    out.s("foneColor", root->foneColor());
    out.i("pageID", root->pageID());
    writeScenes(*element, root, QStringLiteral("glscene"));
    writeControls(element, root);
    for (const FloorStructV1 *floor : root->floors()) {
        if (floor->isRemoved())
            continue;
        NodeElementPtr floorElement = element->addChild(QStringLiteral("floor"));
        writePageAttributes(*floorElement, floor);
        writeScenes(*floorElement, floor, QStringLiteral("scene"));
        writeControls(floorElement, floor);
        for (const RoomStructV1 *room : floor->rooms()) {
            if (room->isRemoved())
                continue;
            NodeElementPtr roomElement = floorElement->addChild(QStringLiteral("room"));
            writePageAttributes(*roomElement, room);
            writeScenes(*roomElement, room, QStringLiteral("scene"));
            writeControls(roomElement, room);
        }
    }
    return element;
}

bool PageFile::writePageFile(const MainStructV1 *root, const QString &folder, const QString &fileName)
{
    if (!root)
        return false;
    return XML::XmlDocument::writeFile(folder + QLatin1Char('/') + fileName, pageTree(root));
}

bool PageFile::toBool(const QString &text)
{
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

QString PageFile::fromBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString PageFile::fromDouble(double value)
{
    // General notation with the fewest digits that read back to the same value: 120, 0.5.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

int PageFile::toTypeD(const QString &text)
{
    if (text == QLatin1String("WORD"))
        return 1;
    if (text == QLatin1String("DWORD"))
        return 2;
    return 0;
}

QString PageFile::fromTypeD(int typeD)
{
    switch (typeD) {
    case 1:
        return QStringLiteral("WORD");
    case 2:
        return QStringLiteral("DWORD");
    default:
        return QStringLiteral("BYTE");
    }
}

int PageFile::toTextAlign(const QString &text)
{
    if (text == QLatin1String("left"))
        return 1;
    if (text == QLatin1String("right"))
        return 2;
    return 132;
}

QString PageFile::fromTextAlign(int align)
{
    switch (align) {
    case 1:
        return QStringLiteral("left");
    case 2:
        return QStringLiteral("right");
    default:
        return QStringLiteral("center");
    }
}
