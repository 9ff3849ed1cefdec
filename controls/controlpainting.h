#pragma once

// Painting shared by the panel-like controls (thermostat, byte value, scene chooser). GUI thread only.

#include <QImage>
#include <QSizeF>

class QPainter;

namespace ControlPainting {

// The background image stretched over the whole widget; without one and with showRound, the rounded grey panel
// (vertical gradient rgba(255, 255, 255, 200) to rgba(150, 150, 150, 200), pen rgba(0, 0, 0, 100), radius 10).
void paintPanel(QPainter *painter, const QSizeF &size, const QImage &background, bool showRound);

} // namespace ControlPainting
