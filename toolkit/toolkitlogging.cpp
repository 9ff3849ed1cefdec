/*
 * Defines the lcToolkit logging category declared in toolkitlogging.h.
 */
#include "toolkitlogging.h"

Q_LOGGING_CATEGORY(lcToolkit, "hearthly.toolkit")
