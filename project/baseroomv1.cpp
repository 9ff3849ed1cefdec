/*
 * Implements a page that owns its control records, creates them by class or by type number through
 * one template, and finds them by uid, index or number. The template appends each record, and
 * dynamic records take a copy of the page's addressing. Each data cycle runs through applyBlocks.
 * It first resets switches and sensors. Then each live, non-removed record with a byte address
 * cuts its bytes from the register block covering its register. applyRecord decodes those bytes
 * and, for a lamp, pushes its linked state onto the sensor and scene switch it names.
 */
#include "baseroomv1.h"

#include "avcamcontrolv1.h"
#include "basecontrolv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controladdressing.h"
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
#include "switchcontrolv1.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "vslidercontrolv1.h"
#include "weathercontrolv1.h"

#include <cmath>

BaseRoomV1::BaseRoomV1() = default;

BaseRoomV1::BaseRoomV1(const QString &name, const QString &textB, double posX, double posY)
    : m_name(name), m_textB(textB)
{
    // Routed through the setters so a page built here obeys the same clamping as one edited later.
    setPosX(posX);
    setPosY(posY);
}

BaseRoomV1::~BaseRoomV1()
{
    // The page owns every appended control, so pointers handed out by controls() or the add
    // methods dangle after this. The Uncopyable base prevents a copy that would delete them twice.
    qDeleteAll(m_controls);
}

int BaseRoomV1::structKind() const
{
    // A bare page reports 0; subclasses return their own kind.
    return 0;
}

void BaseRoomV1::setWidth(int value)
{
    // extent() clamps into 0..MaxExtent: -3 is stored as 0 and 100000 as 32767.
    m_width = BaseControlV1::extent(value);
}

void BaseRoomV1::setHeight(int value)
{
    m_height = BaseControlV1::extent(value);
}

void BaseRoomV1::setPosX(double value)
{
    // Only X is floored at zero: -4 is stored as 0, while setPosY keeps -4.
    m_posX = (std::isfinite(value) && value > 0.0) ? value : 0.0;
}

void BaseRoomV1::setPosY(double value)
{
    m_posY = std::isfinite(value) ? value : 0.0;
}

void BaseRoomV1::setZIndex(double value)
{
    // Written so that NaN fails the test too.
    if (value >= 0.0 && value <= 1.0)
        m_zIndex = value;
}

QString BaseRoomV1::cont_image() const
{
    // An empty field reads as "forward.png"; storedContImage() shows whether it was really set.
    return m_contImage.isEmpty() ? QStringLiteral("forward.png") : m_contImage;
}

int BaseRoomV1::appendControl(BaseControlV1 *control)
{
    // A null control is not stored, so the caller keeps nothing to free.
    if (!control)
        return -1;
    // The page's addressing is copied into the record at append time, so a later setAddressing on
    // the page does not reach records already appended.
    if (auto *record = dynamic_cast<DynamicControlV1 *>(control))
        record->setAddressing(m_addressing);
    m_controls.append(control);
    // The index is the new last slot: appending to a page holding two controls returns 2.
    return m_controls.size() - 1;
}

template <class T> T *BaseRoomV1::place(const QString &name, const QString &textB, double posX, double posY)
{
    // The index from appendControl is dropped because the caller gets the pointer; the page
    // already owns it.
    T *control = new T(name, textB, posX, posY);
    appendControl(control);
    return control;
}

LightControlV1 *BaseRoomV1::addLamp(const QString &name, const QString &textB, double posX, double posY)
{
    return place<LightControlV1>(name, textB, posX, posY);
}

SwitchControlV1 *BaseRoomV1::addSwitch(const QString &name, const QString &textB, double posX, double posY)
{
    return place<SwitchControlV1>(name, textB, posX, posY);
}

SensorControlV1 *BaseRoomV1::addSensor(const QString &name, const QString &textB, double posX, double posY)
{
    return place<SensorControlV1>(name, textB, posX, posY);
}

HeatControlV1 *BaseRoomV1::addHeat(const QString &name, const QString &textB, double posX, double posY)
{
    return place<HeatControlV1>(name, textB, posX, posY);
}

ResbtControlV1 *BaseRoomV1::addResbt(const QString &name, const QString &textB, double posX, double posY)
{
    return place<ResbtControlV1>(name, textB, posX, posY);
}

BoolControlV1 *BaseRoomV1::addBoolCnt(const QString &name, const QString &textB, double posX, double posY)
{
    return place<BoolControlV1>(name, textB, posX, posY);
}

ByteControlV1 *BaseRoomV1::addByteCnt(const QString &name, const QString &textB, double posX, double posY)
{
    return place<ByteControlV1>(name, textB, posX, posY);
}

BtnControlV1 *BaseRoomV1::addBtnCnt(const QString &name, const QString &textB, double posX, double posY)
{
    return place<BtnControlV1>(name, textB, posX, posY);
}

TextControlV1 *BaseRoomV1::addTextCnt(const QString &name, const QString &textB, double posX, double posY)
{
    return place<TextControlV1>(name, textB, posX, posY);
}

SystemControlV1 *BaseRoomV1::addSysControl(const QString &name, const QString &textB, double posX, double posY)
{
    return place<SystemControlV1>(name, textB, posX, posY);
}

WeatherControlV1 *BaseRoomV1::addWeather(const QString &name, const QString &textB, double posX, double posY)
{
    return place<WeatherControlV1>(name, textB, posX, posY);
}

DynTextControlV1 *BaseRoomV1::addDynTextCnt(const QString &name, const QString &textB, double posX, double posY)
{
    return place<DynTextControlV1>(name, textB, posX, posY);
}

IpCamControlV1 *BaseRoomV1::addIpCam(const QString &name, const QString &textB, double posX, double posY)
{
    return place<IpCamControlV1>(name, textB, posX, posY);
}

AVCamControlV1 *BaseRoomV1::addAvCam(const QString &name, const QString &textB, double posX, double posY)
{
    return place<AVCamControlV1>(name, textB, posX, posY);
}

HSliderControlV1 *BaseRoomV1::addHSlider(const QString &name, const QString &textB, double posX, double posY)
{
    return place<HSliderControlV1>(name, textB, posX, posY);
}

VSliderControlV1 *BaseRoomV1::addVSlider(const QString &name, const QString &textB, double posX, double posY)
{
    return place<VSliderControlV1>(name, textB, posX, posY);
}

PincodeControlV1 *BaseRoomV1::addPincode(const QString &name, const QString &textB, double posX, double posY)
{
    return place<PincodeControlV1>(name, textB, posX, posY);
}

PaletteControlV1 *BaseRoomV1::addPalette(const QString &name, const QString &textB, double posX, double posY)
{
    return place<PaletteControlV1>(name, textB, posX, posY);
}

SceneControlV1 *BaseRoomV1::addSceneCnt(const QString &name, const QString &textB, double posX, double posY)
{
    return place<SceneControlV1>(name, textB, posX, posY);
}

BaseControlV1 *BaseRoomV1::addControl(int type, const QString &name, const QString &textB, double posX, double posY)
{
    // Only the listed type numbers create a record; any other type creates nothing and returns
    // null.
    switch (type) {
    case ControlTypes::Light:
        return addLamp(name, textB, posX, posY);
    case ControlTypes::Switch:
        return addSwitch(name, textB, posX, posY);
    case ControlTypes::Sensor:
        return addSensor(name, textB, posX, posY);
    case ControlTypes::Heat:
        return addHeat(name, textB, posX, posY);
    case ControlTypes::Resbt:
        return addResbt(name, textB, posX, posY);
    case ControlTypes::Bool:
        return addBoolCnt(name, textB, posX, posY);
    case ControlTypes::Byte:
        return addByteCnt(name, textB, posX, posY);
    case ControlTypes::Btn:
        return addBtnCnt(name, textB, posX, posY);
    case ControlTypes::Text:
        return addTextCnt(name, textB, posX, posY);
    case ControlTypes::System:
        return addSysControl(name, textB, posX, posY);
    case ControlTypes::Weather:
        return addWeather(name, textB, posX, posY);
    case ControlTypes::DynText:
        return addDynTextCnt(name, textB, posX, posY);
    case ControlTypes::IpCam:
        return addIpCam(name, textB, posX, posY);
    case ControlTypes::AVCam:
        return addAvCam(name, textB, posX, posY);
    case ControlTypes::HSlider:
        return addHSlider(name, textB, posX, posY);
    case ControlTypes::VSlider:
        return addVSlider(name, textB, posX, posY);
    case ControlTypes::Pincode:
        return addPincode(name, textB, posX, posY);
    case ControlTypes::Palette:
        return addPalette(name, textB, posX, posY);
    case ControlTypes::SceneCnt:
        return addSceneCnt(name, textB, posX, posY);
    default:
        return nullptr;
    }
}

BaseControlV1 *BaseRoomV1::controlByUid(const QString &uid) const
{
    // Found by a linear scan, so with duplicate uids the first control in page order wins.
    const int index = indexOfUid(uid);
    return index >= 0 ? m_controls.at(index) : nullptr;
}

int BaseRoomV1::indexOfUid(const QString &uid) const
{
    // Comparison is exact QString equality; no match gives -1.
    for (int i = 0; i < m_controls.size(); ++i) {
        if (m_controls.at(i)->uid() == uid)
            return i;
    }
    return -1;
}

BaseControlV1 *BaseRoomV1::controlAt(int index) const
{
    // Out-of-range indexes, negative ones included, give null instead of asserting in QList::at.
    if (index < 0 || index >= m_controls.size())
        return nullptr;
    return m_controls.at(index);
}

QList<SwitchControlV1 *> BaseRoomV1::switches() const
{
    QList<SwitchControlV1 *> result;
    for (BaseControlV1 *control : m_controls) {
        // Selection is by type number, so the static_cast relies on every control reporting
        // ControlTypes::Switch being a SwitchControlV1.
        if (control->controlType() == ControlTypes::Switch)
            result.append(static_cast<SwitchControlV1 *>(control));
    }
    return result;
}

SensorControlV1 *BaseRoomV1::sensorByNumber(int n) const
{
    // Returns the first sensor in page order whose snrNumber equals n, or null.
    for (BaseControlV1 *control : m_controls) {
        if (control->controlType() == ControlTypes::Sensor) {
            auto *sensor = static_cast<SensorControlV1 *>(control);
            if (sensor->snrNumber() == n)
                return sensor;
        }
    }
    return nullptr;
}

SwitchControlV1 *BaseRoomV1::switchByNumber(int n) const
{
    for (BaseControlV1 *control : m_controls) {
        if (control->controlType() == ControlTypes::Switch) {
            auto *sw = static_cast<SwitchControlV1 *>(control);
            if (sw->swcNumber() == n)
                return sw;
        }
    }
    return nullptr;
}

// Collects every matching lamp in page order; the list is empty when none links to n.
QList<LightControlV1 *> BaseRoomV1::lampsLinkedToSensor(int n) const
{
    QList<LightControlV1 *> result;
    for (BaseControlV1 *control : m_controls) {
        if (control->controlType() == ControlTypes::Light) {
            auto *lamp = static_cast<LightControlV1 *>(control);
            if (lamp->linkSensor() == n)
                result.append(lamp);
        }
    }
    return result;
}

QList<LightControlV1 *> BaseRoomV1::lampsLinkedToSwitch(int n) const
{
    QList<LightControlV1 *> result;
    for (BaseControlV1 *control : m_controls) {
        if (control->controlType() == ControlTypes::Light) {
            auto *lamp = static_cast<LightControlV1 *>(control);
            // A lamp matches if any of its three switch links equals n, and it is listed once even
            // if two links match.
            if (lamp->linkSwitch1() == n || lamp->linkSwitch2() == n || lamp->linkSwitch3() == n)
                result.append(lamp);
        }
    }
    return result;
}

void BaseRoomV1::clearDataValid()
{
    for (BaseControlV1 *control : m_controls) {
        const int type = control->controlType();
        // Removed controls are skipped. The static_cast assumes every type from 100 to 110 derives
        // from DynamicControlV1.
        if (!control->isRemoved() && type >= 100 && type <= 110)
            static_cast<DynamicControlV1 *>(control)->setDataValid(false);
    }
}

void BaseRoomV1::setDataValid(int index, bool flag)
{
    // controlAt returns null for a bad index, so an out-of-range call does nothing.
    BaseControlV1 *control = controlAt(index);
    if (!control || control->isRemoved())
        return;
    const int type = control->controlType();
    // Types 100 to 112 are treated as DynamicControlV1 here.
    if (type >= 100 && type <= 112)
        static_cast<DynamicControlV1 *>(control)->setDataValid(flag);
}

void BaseRoomV1::applyBlocks(const QList<RegisterBlock> &blocks, int baseRegister)
{
    // An empty cycle returns before the reset, so switches and sensors keep the states they had.
    if (blocks.isEmpty())
        return;
    // The reset must come before decoding: lamps decoded below set sensor and switch states
    // afresh, and without it a state from an earlier cycle would survive when no lamp reports it.
    resetLinkedStates();
    for (BaseControlV1 *control : qAsConst(m_controls)) {
        if (control->isRemoved() || !control->isLive())
            continue;
        auto *record = dynamic_cast<DynamicControlV1 *>(control);
        // A negative byte address or base register means the record has no register to read.
        if (!record || record->byteAddress() < 0 || baseRegister < 0)
            continue;
        const qint64 reg = ControlAddressing::recordRegister(record->byteAddress(), baseRegister);
        for (const RegisterBlock &block : blocks) {
            // A block covers registers first up to end, with end excluded; blocks without bytes
            // are skipped.
            if (block.bytes.isEmpty() || reg < block.first || reg >= block.end)
                continue;
            // Registers are two bytes wide: with block.first 400 and reg 405 the record's bytes
            // start at offset 10.
            const qint64 position = (reg - block.first) * 2;
            // An offset past the block's bytes yields an empty array. Near the end, mid() returns
            // fewer than readLength bytes. A register covered by several blocks is applied once
            // per block, so the last one stays.
            applyRecord(record, position >= block.bytes.size() ? QByteArray()
                                                                : block.bytes.mid(int(position), record->readLength()));
        }
    }
}

void BaseRoomV1::resetLinkedStates()
{
    // Switches and sensors have no record of their own: they show what the lamps report.
    for (BaseControlV1 *control : qAsConst(m_controls)) {
        const int type = control->controlType();
        // Reset values are state 0 for switches and 3 for sensors; applyRecord overwrites them for
        // whatever a lamp links to.
        if (type == ControlTypes::Switch)
            static_cast<SwitchControlV1 *>(control)->setState(0);
        else if (type == ControlTypes::Sensor)
            static_cast<SensorControlV1 *>(control)->setState(3);
    }
}

void BaseRoomV1::applyRecord(DynamicControlV1 *record, const QByteArray &bytes)
{
    // The raw bytes are stored before decoding. When applyData reports failure, nothing is
    // propagated to linked controls.
    record->setData(bytes);
    if (!record->applyData() || record->controlType() != ControlTypes::Light)
        return;
    auto *lamp = static_cast<LightControlV1 *>(record);
    // A lamp whose sensor number matches no sensor on this page updates nothing.
    if (SensorControlV1 *sensor = sensorByNumber(lamp->linkSensor()))
        sensor->setState(lamp->linkedSensorState());
    // A scene link of 0 means the lamp drives no switch.
    if (lamp->linkScene() != 0) {
        SwitchControlV1 *sw = switchByNumber(lamp->linkScene());
        // Once a switch is at 1, later lamps in the same cycle skip it, so the first linked lamp
        // in page order sets its link value. The next cycle's reset returns it to 0.
        if (sw && sw->state() != 1) {
            sw->setState(1);
            sw->setLinkValue(lamp->linkedSceneValue());
        }
    }
}
