/*
 * Maps each control type number to a Kind: a creator, optional refresh, connect and link-state
 * functions, and a tile flag. The constructor enters this folder's widget classes through template
 * helpers that pair a widget class with its record class, and other code adds or replaces kinds
 * with add(). create() looks up the record's type, builds the widget, then connects the type's
 * signals and the drag signals to the page's slots. Creators and refresh functions static_cast
 * both widget and record, so they may only get a widget made by the same kind and a record of that
 * type.
 */
#include "widgetfactory.h"

#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controlslogging.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "extboolbutton.h"
#include "extboolcontrol.h"
#include "extbytebutton.h"
#include "extbytecontrol.h"
#include "extheatwidget.h"
#include "extlightwidget.h"
#include "extpalettewidget.h"
#include "extpincodewidget.h"
#include "extscenewidget.h"
#include "extsensorwidget.h"
#include "extsliderwidget.h"
#include "extstatuswidget.h"
#include "extswitchwidget.h"
#include "extsystemwidget.h"
#include "exttextwidget.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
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

#include <type_traits>

namespace {

using Receivers = WidgetFactory::Receivers;

// The common case: a widget class with a default constructor and setControl(const Record *).
template <class Widget, class Record> NBaseWidget *make(BaseControlV1 *record, QGraphicsItem *parent)
{
    // Widget must have a constructor taking the parent item; the record is narrowed with
    // static_cast, so the kind's type number must match the record class.
    auto *widget = new Widget(parent);
    widget->setControl(static_cast<const Record *>(record));
    return widget;
}

template <class Widget, class Record> void refresh(NGraphicsWidget *widget, BaseControlV1 *record)
{
    static_cast<Widget *>(widget)->updateControl(static_cast<const Record *>(record));
}

template <class Widget, class Signal, class Slot>
void connectValue(NBaseWidget *widget, Signal signal, const Receivers &to, Slot slot)
{
    // A null slot in Receivers leaves the signal unconnected.
    if (slot)
        QObject::connect(static_cast<Widget *>(widget), signal, to.page, slot);
}

// Used for widgets that show no live controller value, so refresh stays null.
template <class Widget, class Record> WidgetFactory::Kind plainKind(void (*connect)(NBaseWidget *, const Receivers &))
{
    WidgetFactory::Kind k;
    k.create = &make<Widget, Record>;
    k.connect = connect;
    return k;
}

template <class Widget, class Record>
WidgetFactory::Kind liveKind(void (*connect)(NBaseWidget *, const Receivers &))
{
    // Same as plainKind, plus a refresh that calls the widget's updateControl with the record.
    WidgetFactory::Kind k = plainKind<Widget, Record>(connect);
    k.refresh = &refresh<Widget, Record>;
    return k;
}

template <class Record> NBaseWidget *makeSlider(BaseControlV1 *record, QGraphicsItem *parent)
{
    // Both slider records share ExtSliderWidget; its constructor gets 1 for an HSliderControlV1
    // record and 2 for any other record class.
    constexpr bool horizontal = std::is_same<Record, HSliderControlV1>::value;
    auto *widget = new ExtSliderWidget(horizontal ? 1 : 2, parent);
    widget->setControl(static_cast<const Record *>(record));
    return widget;
}

template <class Record> WidgetFactory::Kind sliderKind()
{
    WidgetFactory::Kind k;
    k.create = &makeSlider<Record>;
    k.refresh = &refresh<ExtSliderWidget, Record>;
    // Sliders report taps to the same ByteControlClicked slot as byte controls, and their values
    // to SliderValueChange.
    k.connect = [](NBaseWidget *w, const Receivers &to) {
        WidgetFactory::connectClick(w, to, to.ByteControlClicked);
        connectValue<ExtSliderWidget>(w, &ExtSliderWidget::valueChanged, to, to.SliderValueChange);
    };
    return k;
}

} // namespace

WidgetFactory::WidgetFactory()
{
    add(ControlTypes::Switch, liveKind<ExtSwitchWidget, SwitchControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.SwitchClick);
        }));
    add(ControlTypes::Sensor, liveKind<ExtSensorWidget, SensorControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.SensorClick);
        }));
    add(ControlTypes::Text, plainKind<ExtTextWidget, TextControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.TextClicked);
        }));
    // Built in two steps so that tile can be set before the entry is added: system widgets are
    // listed with the page's tiles.
    Kind system = plainKind<ExtSystemWidget, SystemControlV1>([](NBaseWidget *w, const Receivers &to) {
        connectClick(w, to, to.showSystem);
    });
    system.tile = true;
    add(ControlTypes::System, system);
    add(ControlTypes::Pincode, plainKind<ExtPincodeWidget, PincodeControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.PincodeClick);
            connectValue<ExtPincodeWidget>(w, &ExtPincodeWidget::ValueChange, to, to.PincodeValueChange);
        }));
    Kind status = plainKind<ExtStatusWidget, StatusControlV1>([](NBaseWidget *w, const Receivers &to) {
        connectClick(w, to, to.StatusClick);
    });
    // Status is the only kind entered here with a linkState; it passes the socket state straight
    // to setStatus.
    status.linkState = [](NGraphicsWidget *w, int state) { static_cast<ExtStatusWidget *>(w)->setStatus(state); };
    add(ControlTypes::Status, status);
    add(ControlTypes::Bool, liveKind<ExtBoolControl, BoolControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.BoolButtonClicked);
        }));
    add(ControlTypes::Btn, liveKind<ExtBoolButton, BtnControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.BtnButtonClicked);
        }));
    add(ControlTypes::Byte, liveKind<ExtByteControl, ByteControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.ByteControlClicked);
            connectValue<ExtByteControl>(w, &ExtByteControl::ValueChange, to, to.ByteButtonValueChange);
        }));
    add(ControlTypes::Heat, liveKind<ExtHeatWidget, HeatControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.HeatClick);
            connectValue<ExtHeatWidget>(w, &ExtHeatWidget::ValueChange, to, to.HeatTemp);
        }));
    add(ControlTypes::Light, liveKind<ExtLightWidget, LightControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.LightClick);
            connectValue<ExtLightWidget>(w, &ExtLightWidget::BrightnessChanged, to, to.LightBrightChange);
        }));
    add(ControlTypes::Resbt, liveKind<ExtByteButton, ResbtControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.ByteButtonClicked);
            connectValue<ExtByteButton>(w, &ExtByteButton::ValueChange, to, to.ResbtValueChange);
        }));
    // DynText reuses ExtTextWidget through the DynText record's setControl overload and sends
    // edited text to TextWriterChanged; the fixed Text entry above has no refresh and no value
    // signal.
    add(ControlTypes::DynText, liveKind<ExtTextWidget, DynTextControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.TextClicked);
            connectValue<ExtTextWidget>(w, &ExtTextWidget::textChanged, to, to.TextWriterChanged);
        }));
    add(ControlTypes::HSlider, sliderKind<HSliderControlV1>());
    add(ControlTypes::VSlider, sliderKind<VSliderControlV1>());
    add(ControlTypes::Palette, liveKind<ExtPaletteWidget, PaletteControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.PaletteClick);
            connectValue<ExtPaletteWidget>(w, &ExtPaletteWidget::colorChanged, to, to.PaletteValueChanged);
        }));
    add(ControlTypes::SceneCnt, liveKind<ExtSceneWidget, SceneControlV1>([](NBaseWidget *w, const Receivers &to) {
            connectClick(w, to, to.SceneClick);
            connectValue<ExtSceneWidget>(w, &ExtSceneWidget::valueChanged, to, to.SceneValueChanged);
            // Scene widgets connect two value signals: valueChanged to an int slot and
            // valuesEdited to a plain slot.
            connectValue<ExtSceneWidget>(w, &ExtSceneWidget::valuesEdited, to, to.SceneValueEdited);
        }));
}

void WidgetFactory::add(int type, const Kind &kind)
{
    // QHash::insert replaces an existing entry, so a later add() for the same type overrides the
    // kind entered by the constructor.
    m_kinds.insert(type, kind);
}

const WidgetFactory::Kind *WidgetFactory::kind(int type) const
{
    // The returned pointer points into the hash and stays valid only until the next add(), which
    // may rehash.
    const auto it = m_kinds.constFind(type);
    return it == m_kinds.constEnd() ? nullptr : &it.value();
}

NBaseWidget *WidgetFactory::create(BaseControlV1 *record, QGraphicsItem *parent, const Receivers &to) const
{
    // A null record gives null without logging; a type with no kind, or a kind without create, is
    // logged at debug level and gives null.
    const Kind *k = record ? kind(record->controlType()) : nullptr;
    if (!k || !k->create) {
        if (record)
            qCDebug(lcControls) << "no widget for control type" << record->controlType() << record->name();
        return nullptr;
    }
    // A creator may itself return null, in which case nothing is connected.
    NBaseWidget *widget = k->create(record, parent);
    if (!widget)
        return nullptr;
    // Without a page object no signal is connected at all, so the widget is still returned but
    // reports to nobody.
    if (k->connect && to.page)
        k->connect(widget, to);
    // Drag signals are connected for every kind, each one only when its slot is set.
    if (to.page) {
        if (to.moveRequest)
            QObject::connect(widget, &NBaseWidget::moveEmit, to.page, to.moveRequest);
        if (to.DragWidget)
            QObject::connect(widget, &NBaseWidget::startDrag, to.page, to.DragWidget);
        if (to.EndDragWidget)
            QObject::connect(widget, &NBaseWidget::endDrag, to.page, to.EndDragWidget);
    }
    return widget;
}

void WidgetFactory::connectClick(NBaseWidget *widget, const Receivers &to, Receivers::Slot slot)
{
    // Lets kinds from other libraries call it without checks of their own: a missing widget, page
    // or slot just skips the connection.
    if (widget && to.page && slot)
        QObject::connect(widget, &NBaseWidget::clicked, to.page, slot);
}
