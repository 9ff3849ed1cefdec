#pragma once

#include <QLoggingCategory>

// Messages of the room-page control widgets.
Q_DECLARE_LOGGING_CATEGORY(lcControls)
