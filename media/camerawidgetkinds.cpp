#include "camerawidgetkinds.h"

#include "avcamcontrolv1.h"
#include "controltypes.h"
#include "extavwidget.h"
#include "extmjpegwidget.h"
#include "ipcamcontrolv1.h"
#include "widgetfactory.h"

namespace {

using Receivers = WidgetFactory::Receivers;

// A camera tile shows no controller data: it is made from its record, and a tap reaches the page's slot Tap.
template <class Widget, class Record, Receivers::Slot Receivers::*Tap> WidgetFactory::Kind cameraKind()
{
    WidgetFactory::Kind kind;
    kind.create = [](BaseControlV1 *record, QGraphicsItem *parent) -> NBaseWidget * {
        auto *widget = new Widget(parent);
        widget->setControl(static_cast<const Record *>(record));
        return widget;
    };
    kind.connect = [](NBaseWidget *widget, const Receivers &to) { WidgetFactory::connectClick(widget, to, to.*Tap); };
    return kind;
}

} // namespace

void addCameraWidgetKinds(WidgetFactory &factory)
{
    factory.add(ControlTypes::IpCam, cameraKind<ExtMjpegWidget, IpCamControlV1, &Receivers::IpcamClick>());
    factory.add(ControlTypes::AVCam, cameraKind<ExtAVWidget, AVCamControlV1, &Receivers::AvcamClick>());
}
