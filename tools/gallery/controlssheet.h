#pragma once

#include <QString>

// Contact sheets of the room-page control widgets, built from control records as the room page builds them.
bool sheetControls(const QString &path);
bool sheetControlPanels(const QString &path);
