#include "weatherwidgetkind.h"

#include "controltypes.h"
#include "extweatherwidget.h"
#include "weathercontrolv1.h"
#include "widgetfactory.h"

// Registers the weather tile kind with the factory: creation builds and configures a tile, and its
// clicks go to the WeathrClick receiver.
void addWeatherWidgetKind(WidgetFactory &factory, std::function<QUrl()> baseUrl)
{
    WidgetFactory::Kind weather;
    weather.create = [baseUrl](BaseControlV1 *record, QGraphicsItem *parent) -> NBaseWidget * {
        auto *widget = new ExtWeatherWidget(parent);
        // The base URL is applied before setControl, so its source check and any immediate refresh
        // already see it.
        if (baseUrl)
            widget->setBaseUrl(baseUrl());
        widget->setControl(static_cast<const WeatherControlV1 *>(record));
        return widget;
    };
    weather.connect = [](NBaseWidget *w, const WidgetFactory::Receivers &to) {
        WidgetFactory::connectClick(w, to, to.WeathrClick);
    };
    factory.add(ControlTypes::Weather, weather);
}
