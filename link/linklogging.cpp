/*
 * Defines the link's logging category, named hearthly.link.
 */
#include "linklogging.h"

Q_LOGGING_CATEGORY(lcLink, "hearthly.link")
