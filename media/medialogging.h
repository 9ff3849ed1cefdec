#pragma once

#include <QLoggingCategory>

// Messages of the camera tiles, the MJPEG grabber, PTZ requests and the stream player. Camera credentials never
// appear in them.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
