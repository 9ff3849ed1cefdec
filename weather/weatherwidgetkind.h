#pragma once

// The weather tile of a room page as a widget-factory kind. baseUrl gives the forecast service's address when a
// tile is made (the settings may change between pages).

#include <QUrl>
#include <functional>

class WidgetFactory;

void addWeatherWidgetKind(WidgetFactory &factory, std::function<QUrl()> baseUrl);
