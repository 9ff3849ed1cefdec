#pragma once

// One page of a page tree (root, floor or room): its attributes, its placed control records
// (owned, in file order) and its scene names. Plain data owned by the tree; GUI thread.
// Accessors are named after the fields, setters "set" + the field name.

#include "controladdressing.h"
#include "registerblock.h"
#include "uncopyable.h"

#include <QList>
#include <QString>
#include <QStringList>

class AVCamControlV1;
class BaseControlV1;
class BoolControlV1;
class BtnControlV1;
class ByteControlV1;
class DynTextControlV1;
class DynamicControlV1;
class HeatControlV1;
class HSliderControlV1;
class IpCamControlV1;
class LightControlV1;
class PaletteControlV1;
class PincodeControlV1;
class ResbtControlV1;
class SceneControlV1;
class SensorControlV1;
class SwitchControlV1;
class SystemControlV1;
class TextControlV1;
class VSliderControlV1;
class WeatherControlV1;

class BaseRoomV1 : private Uncopyable
{
public:
    enum TYPESYSTEM
    {
        NONE = 0,
        LIGHT = 1,
        HEAT = 2,
        OTHER = 3,
        MAIN = 4
    };

    BaseRoomV1();
    BaseRoomV1(const QString &name, const QString &textB, double posX, double posY);
    virtual ~BaseRoomV1();
    // 0 bare page, 1 room, 2 floor, 3 root.
    virtual int structKind() const;

    bool showScenes() const { return m_showScenes; }
    void setShowScenes(bool value) { m_showScenes = value; }
    bool isRemoved() const { return m_isRemoved; }
    void setIsRemoved(bool value) { m_isRemoved = value; }
    bool isModified() const { return m_isModified; }
    void setIsModified(bool value) { m_isModified = value; }
    bool drawRect() const { return m_drawRect; }
    void setDrawRect(bool value) { m_drawRect = value; }
    // The project's start registers of lamp and heating records. Floors and rooms appended to a page
    // take its addressing; lamp, heat and palette records appended to a page take it too.
    const ControlAddressing &addressing() const { return m_addressing; }
    void setAddressing(const ControlAddressing &addressing) { m_addressing = addressing; }

    int number() const { return m_number; }
    void setNumber(int value) { m_number = value; }
    int pageID() const { return m_pageID; }
    void setPageID(int value) { m_pageID = value; }
    int width() const { return m_width; }
    void setWidth(int value);
    int height() const { return m_height; }
    void setHeight(int value);
    double posX() const { return m_posX; }
    // Negative (and non-finite) values are stored as 0.
    void setPosX(double value);
    double posY() const { return m_posY; }
    // Non-finite values are stored as 0.
    void setPosY(double value);
    double zIndex() const { return m_zIndex; }
    // A value outside 0..1 is ignored.
    void setZIndex(double value);
    QString image() const { return m_image; }
    void setImage(const QString &value) { m_image = value; }
    QString uid() const { return m_uid; }
    void setUid(const QString &value) { m_uid = value; }
    QString name() const { return m_name; }
    void setName(const QString &value) { m_name = value; }
    QString textB() const { return m_textB; }
    void setTextB(const QString &value) { m_textB = value; }
    QString fontColor() const { return m_fontColor; }
    void setFontColor(const QString &value) { m_fontColor = value; }
    QString foneColor() const { return m_foneColor; }
    void setFoneColor(const QString &value) { m_foneColor = value; }
    // "forward.png" while the field is empty; storedContImage() is the field itself.
    QString cont_image() const;
    QString storedContImage() const { return m_contImage; }
    void setCont_image(const QString &value) { m_contImage = value; }
    int projectKind() const { return m_projectKind; }
    void setProjectKind(int value) { m_projectKind = value; }

    const QStringList &scenes() const { return m_scenes; }
    void setScenes(const QStringList &scenes) { m_scenes = scenes; }
    void addScene(const QString &name) { m_scenes.append(name); }

    const QList<BaseControlV1 *> &controls() const { return m_controls; }
    int controlCount() const { return m_controls.size(); }
    // Takes ownership; null is ignored. Returns the control's index, or -1.
    int appendControl(BaseControlV1 *control);

    // Each creates the record with its class defaults and the four values, appends it, returns it.
    LightControlV1 *addLamp(const QString &name, const QString &textB, double posX, double posY);
    SwitchControlV1 *addSwitch(const QString &name, const QString &textB, double posX, double posY);
    SensorControlV1 *addSensor(const QString &name, const QString &textB, double posX, double posY);
    HeatControlV1 *addHeat(const QString &name, const QString &textB, double posX, double posY);
    ResbtControlV1 *addResbt(const QString &name, const QString &textB, double posX, double posY);
    BoolControlV1 *addBoolCnt(const QString &name, const QString &textB, double posX, double posY);
    ByteControlV1 *addByteCnt(const QString &name, const QString &textB, double posX, double posY);
    BtnControlV1 *addBtnCnt(const QString &name, const QString &textB, double posX, double posY);
    TextControlV1 *addTextCnt(const QString &name, const QString &textB, double posX, double posY);
    SystemControlV1 *addSysControl(const QString &name, const QString &textB, double posX, double posY);
    WeatherControlV1 *addWeather(const QString &name, const QString &textB, double posX, double posY);
    DynTextControlV1 *addDynTextCnt(const QString &name, const QString &textB, double posX, double posY);
    IpCamControlV1 *addIpCam(const QString &name, const QString &textB, double posX, double posY);
    AVCamControlV1 *addAvCam(const QString &name, const QString &textB, double posX, double posY);
    HSliderControlV1 *addHSlider(const QString &name, const QString &textB, double posX, double posY);
    VSliderControlV1 *addVSlider(const QString &name, const QString &textB, double posX, double posY);
    PincodeControlV1 *addPincode(const QString &name, const QString &textB, double posX, double posY);
    PaletteControlV1 *addPalette(const QString &name, const QString &textB, double posX, double posY);
    SceneControlV1 *addSceneCnt(const QString &name, const QString &textB, double posX, double posY);
    // The same by type number (ControlTypes); null for a type that cannot be added (1, 2, 11, 103, unknown).
    BaseControlV1 *addControl(int type, const QString &name, const QString &textB, double posX, double posY);

    BaseControlV1 *controlByUid(const QString &uid) const;
    int indexOfUid(const QString &uid) const;
    BaseControlV1 *controlAt(int index) const;
    QList<SwitchControlV1 *> switches() const;
    SensorControlV1 *sensorByNumber(int n) const;
    SwitchControlV1 *switchByNumber(int n) const;
    QList<LightControlV1 *> lampsLinkedToSensor(int n) const;
    QList<LightControlV1 *> lampsLinkedToSwitch(int n) const;

    // Types 100 to 110 that are not removed lose dataValid.
    void clearDataValid();
    // The control at index, if it is not removed and of type 100 to 112.
    void setDataValid(int index, bool flag);
    // Distributes one cycle of controller data to the live controls: each takes readLength bytes
    // from the block that holds its register (byteAddress / 2 + baseRegister) and decodes them.
    void applyBlocks(const QList<RegisterBlock> &blocks, int baseRegister);
    // The two steps of applyBlocks for a caller that already knows which bytes belong to which record:
    // switches and sensors forget what the lamps reported, then each record (in page order) takes its bytes.
    void resetLinkedStates();
    void applyRecord(DynamicControlV1 *record, const QByteArray &bytes);

private:
    template <class T> T *place(const QString &name, const QString &textB, double posX, double posY);

    bool m_showScenes = false;
    bool m_isRemoved = false;
    bool m_isModified = false;
    bool m_drawRect = false;
    int m_number = 0;
    ControlAddressing m_addressing;
    int m_pageID = 0;
    int m_width = 64;
    int m_height = 64;
    double m_posX = 0.0;
    double m_posY = 0.0;
    double m_zIndex = 1.0;
    QString m_image;
    QString m_uid;
    QString m_name;
    QString m_textB;
    QString m_fontColor = QStringLiteral("#000");
    QString m_foneColor;
    QString m_contImage;
    int m_projectKind = NONE;
    QList<BaseControlV1 *> m_controls;
    QStringList m_scenes;
};

// Creates a floor or room from its placing values.
template <class Page> Page *createPage(const QString &name, const QString &textB, double posX, double posY)
{
    return new Page(name, textB, posX, posY);
}
