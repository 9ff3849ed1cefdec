/*
 * Defines the lcControls logging category, named "hearthly.controls", declared in
 * controlslogging.h.
 */
#include "controlslogging.h"

Q_LOGGING_CATEGORY(lcControls, "hearthly.controls")
