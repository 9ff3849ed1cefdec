#pragma once

// The logging category of the controller link.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
