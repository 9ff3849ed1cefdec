#include "camerawidgetkinds.h"

#include "avcamcontrolv1.h"
#include "controltypes.h"
#include "extavwidget.h"
#include "extmjpegwidget.h"
#include "ipcamcontrolv1.h"
#include "widgetfactory.h"

void addCameraWidgetKinds(WidgetFactory &factory)
{
    WidgetFactory::Kind mjpeg;
    mjpeg.create = [](BaseControlV1 *record, QGraphicsItem *parent) -> NBaseWidget * {
        auto *widget = new ExtMjpegWidget(parent);
        widget->setControl(static_cast<const IpCamControlV1 *>(record));
        return widget;
    };
    mjpeg.connect = [](NBaseWidget *w, const WidgetFactory::Receivers &to) {
        WidgetFactory::connectClick(w, to, to.IpcamClick);
    };
    factory.add(ControlTypes::IpCam, mjpeg);

    WidgetFactory::Kind stream;
    stream.create = [](BaseControlV1 *record, QGraphicsItem *parent) -> NBaseWidget * {
        auto *widget = new ExtAVWidget(parent);
        widget->setControl(static_cast<const AVCamControlV1 *>(record));
        return widget;
    };
    stream.connect = [](NBaseWidget *w, const WidgetFactory::Receivers &to) {
        WidgetFactory::connectClick(w, to, to.AvcamClick);
    };
    factory.add(ControlTypes::AVCam, stream);
}
