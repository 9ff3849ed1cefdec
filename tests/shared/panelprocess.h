#pragma once

// What the tests that run the hearthly program as a process share: where the built program is, the environment
// it runs in, and a home page to open. Test thread only.

#include <QProcessEnvironment>
#include <QString>

namespace PanelProcess {

// The panel built next to the tests (HEARTHLY_BINARY_DIR/app/hearthly).
QString program();
// The test's environment with a home of the run's own, so that the user's documents folder and settings are never
// looked at, and the offscreen platform.
QProcessEnvironment environment(const QString &home);
// A home page file with one settings tile: enough for a project to open.
extern const char *const HomePage;

} // namespace PanelProcess
