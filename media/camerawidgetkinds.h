#pragma once

// The camera tiles of a room page as widget-factory kinds: MJPEG cameras and audio/video streams.

class WidgetFactory;

void addCameraWidgetKinds(WidgetFactory &factory);
