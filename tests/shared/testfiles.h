#pragma once

// Whole files written and read back by tests. Test thread only.

#include <QByteArray>
#include <QString>

namespace TestFiles {

// Writes bytes as the whole file, creating missing folders; false when any of it fails.
bool writeFile(const QString &path, const QByteArray &bytes);
// The whole file, or empty when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace TestFiles
