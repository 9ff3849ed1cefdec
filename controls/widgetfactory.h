#pragma once

// Control type -> widget. One entry per type says how its widget is made and set up from the record, how it shows
// the record's live value, and which of the page's slots its user signals reach. The control widgets of this folder
// are entered by the constructor; widget libraries above this one (cameras, weather) enter their own types with
// add(), so that this folder never depends on them. A new control type is one entry here (or in its library) and
// nothing in the room page.

#include <QColor>
#include <QHash>
#include <QString>
#include <functional>

class BaseControlV1;
class NBaseWidget;
class NGraphicsWidget;
class QGraphicsItem;
class QObject;

class WidgetFactory
{
public:
    // The page's slots that the widgets' user signals reach, as members of the page object (any QObject class;
    // cast with static_cast). A null member leaves that signal unconnected.
    struct Receivers
    {
        using Slot = void (QObject::*)();
        using IntSlot = void (QObject::*)(int);
        using TextSlot = void (QObject::*)(QString);
        using ColorSlot = void (QObject::*)(QColor);

        QObject *page = nullptr;
        // Every widget: a press held to drag, the drag's start and end.
        Slot moveRequest = nullptr;
        Slot DragWidget = nullptr;
        Slot EndDragWidget = nullptr;
        // Taps, by type.
        Slot LightClick = nullptr;
        Slot SwitchClick = nullptr;
        Slot SensorClick = nullptr;
        Slot ByteButtonClicked = nullptr;
        Slot ByteControlClicked = nullptr;
        Slot BoolButtonClicked = nullptr;
        Slot BtnButtonClicked = nullptr;
        Slot TextClicked = nullptr;
        Slot IpcamClick = nullptr;
        Slot AvcamClick = nullptr;
        Slot HeatClick = nullptr;
        Slot WeathrClick = nullptr;
        Slot PincodeClick = nullptr;
        Slot PaletteClick = nullptr;
        Slot SceneClick = nullptr;
        Slot StatusClick = nullptr;
        Slot showSystem = nullptr;
        // Values the user set.
        IntSlot HeatTemp = nullptr;
        IntSlot LightBrightChange = nullptr;
        IntSlot ByteButtonValueChange = nullptr;
        IntSlot ResbtValueChange = nullptr;
        IntSlot SliderValueChange = nullptr;
        TextSlot TextWriterChanged = nullptr;
        IntSlot PincodeValueChange = nullptr;
        ColorSlot PaletteValueChanged = nullptr;
        IntSlot SceneValueChanged = nullptr;
        Slot SceneValueEdited = nullptr;
    };

    struct Kind
    {
        // The widget for record under parent, set up from the record.
        std::function<NBaseWidget *(BaseControlV1 *record, QGraphicsItem *parent)> create;
        // Shows the record's live value; null for widgets that show no controller data.
        void (*refresh)(NGraphicsWidget *widget, BaseControlV1 *record) = nullptr;
        // Connects the type's user signals (taps and values) to the page.
        void (*connect)(NBaseWidget *widget, const Receivers &to) = nullptr;
        // Shows the state of the connection to the controller (QAbstractSocket::SocketState).
        void (*linkState)(NGraphicsWidget *widget, int state) = nullptr;
        // The widget leads elsewhere (a system page): the page lists it with its tiles.
        bool tile = false;
    };

    // With the kinds of every control widget of this folder.
    WidgetFactory();

    // Enters (or replaces) the kind of a control type.
    void add(int type, const Kind &kind);
    // The kind of type, or null.
    const Kind *kind(int type) const;

    // The widget of record, named by the record's uid, with the type's and the drag signals connected; null for a
    // type without a kind.
    NBaseWidget *create(BaseControlV1 *record, QGraphicsItem *parent, const Receivers &to) const;

    // Connects a clicked() of widget to slot when both are there; for kinds entered by other libraries.
    static void connectClick(NBaseWidget *widget, const Receivers &to, Receivers::Slot slot);

private:
    QHash<int, Kind> m_kinds;
};
