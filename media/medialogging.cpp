/*
 * Defines the media logging category; filter its messages by the name hearthly.media.
 */
#include "medialogging.h"

Q_LOGGING_CATEGORY(lcMedia, "hearthly.media")
