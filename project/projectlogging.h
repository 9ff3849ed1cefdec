#pragma once

// The logging category of the project model and files (page files, settings, storage, archives).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcProject)
