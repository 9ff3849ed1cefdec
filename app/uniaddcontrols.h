#pragma once

// The room editor's add panel: one icon button per creatable control type in a 5 x 4 grid, and a close button at
// the top right. Each button emits its own signal; the room page turns it into the type the next tap places.
// Which buttons are offered depends on the page (enableFor). GUI thread only.

#include "ngraphicswidget.h"

#include <QVector>

class BaseRoomV1;
class NIconWidget;

class UniAddControls : public NGraphicsWidget
{
    Q_OBJECT

public:
    // The add type codes, as the room page's add slots use them.
    enum AddType
    {
        AddSystem = 1,
        AddLight = 2,
        AddSwitch = 3,
        AddSensor = 4,
        AddBool = 5,
        AddHeat = 6,
        AddLevel = 7,
        AddByte = 8,
        AddText = 9,
        AddByteBtn = 10,
        AddBoolBtn = 11,
        AddWeather = 12,
        AddDynText = 13,
        AddIpCam = 14,
        AddAvCam = 15,
        AddHSlider = 16,
        AddVSlider = 17,
        AddPincode = 18,
        AddPalette = 19,
        AddScene = 20
    };
    Q_ENUM(AddType)
    static constexpr int FirstAddType = AddSystem;
    static constexpr int LastAddType = AddScene;

    static constexpr int Columns = 5;
    static constexpr int Rows = 4;
    static constexpr qreal ButtonWidth = 85;
    static constexpr qreal ButtonHeight = 87;
    static constexpr qreal Spacing = 4;
    static constexpr qreal Margin = 10;
    static constexpr qreal CloseSide = 40;

    explicit UniAddControls(QGraphicsItem *parent = nullptr);
    ~UniAddControls() override;

    // The panel's own size: the close strip over the button grid.
    static QSizeF panelSize();
    // The add types in grid order, row by row.
    static QVector<int> gridOrder();
    // The caption and the resource image of a type's button; empty for a code outside 1..20.
    static QString caption(int addType);
    static QString iconName(int addType);
    // Whether a page offers a type: lamps and thermostats everywhere, switches and sensors only on rooms, page links
    // only where one can be made (floors on a root, rooms on a floor) and never in the main tree. Nothing is offered
    // without a page.
    static bool offersOn(int addType, const BaseRoomV1 *page);

    // Enables each button by offersOn for this page.
    void enableFor(const BaseRoomV1 *page);

    // The button of an add type, or null for a code outside 1..20.
    NIconWidget *button(int addType) const;
    NIconWidget *closeButton() const { return m_close; }

signals:
    void CloseClicked();
    void addSystemClicked();
    void firstClick();
    void lightClick();
    void switchClick();
    void sensorClick();
    void boolClick();
    void heatClick();
    void byteClick();
    void textClick();
    void bytebtnClick();
    void boolbtnClick();
    void weatherClick();
    void dyntextClick();
    void ipcamClick();
    void avcamClick();
    void hsliderClick();
    void vsliderClick();
    void pincodeClick();
    void paletteClick();
    void sceneClick();

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void layoutButtons();

    // Indexed by add type; slot 0 unused.
    QVector<NIconWidget *> m_buttons;
    NIconWidget *m_close;
};
