#pragma once

// What the tests that run the hearthly program as a process share: where the built program is, and whole
// files written and read back. Test thread only.

#include <QByteArray>
#include <QString>

namespace PanelProcess {

// The panel built next to the tests (HEARTHLY_BINARY_DIR/app/hearthly).
QString program();
// Writes bytes as the whole file, creating missing folders; false when any of it fails.
bool writeFile(const QString &path, const QByteArray &bytes);
// The whole file, or empty when it cannot be read.
QByteArray readFile(const QString &path);
// A home page file with one settings tile: enough for a project to open.
extern const char *const HomePage;

} // namespace PanelProcess
