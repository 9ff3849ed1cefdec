/*
 * Defines the lcControls logging category under the name "hearthly.controls".
 */
#include "controlslog.h"

Q_LOGGING_CATEGORY(lcControls, "hearthly.controls")
