/*
 * Defines the lcToolkit logging category declared in toolkitlog.h.
 */
#include "toolkitlog.h"

Q_LOGGING_CATEGORY(lcToolkit, "hearthly.toolkit")
