/*
 * Reads a folder's icons.txt into entries of PNG name and pixel size, in file order, and maps each
 * entry back to the SVG of the same base name. load() must run first; it stops at the first bad
 * line, leaving the entries accepted before it in place.
 */
#include "iconmanifest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace {
// Larger than any screen the panel drives; a bigger number is a typing error in the manifest.
constexpr int kMaxSide = 4096;
} // namespace

bool IconManifest::load(const QString &svgDir, QString *error)
{
    m_svgDir = svgDir;
    m_entries.clear();
    QFile file(QDir(svgDir).filePath(QStringLiteral("icons.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(file.fileName());
        return false;
    }
    // A name of letters, digits, '_', '.' or '-' ending in .png, then width and height as digits.
    static const QRegularExpression line(QStringLiteral("^([A-Za-z0-9_.-]+\\.png)\\s+(\\d+)\\s+(\\d+)$"));
    QSet<QString> seen;
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        ++number;
        QString text = in.readLine();
        // '#' anywhere cuts the rest, so "home.png 24 24 # bar" keeps "home.png 24 24".
        const int hash = text.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            text.truncate(hash);
        text = text.trimmed();
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch m = line.match(text);
        // A line that does not match, or a number too long for int, yields 0 and fails the size
        // check below.
        const int w = m.hasMatch() ? m.captured(2).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(3).toInt() : 0;
        // Line numbers in the message count every physical line, blank and comment lines included.
        if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || seen.contains(m.captured(1))) {
            *error = QStringLiteral("%1:%2: bad entry \"%3\"").arg(file.fileName()).arg(number).arg(text);
            return false;
        }
        seen.insert(m.captured(1));
        m_entries.append({m.captured(1), QSize(w, h)});
    }
    return true;
}

QString IconManifest::svgDir() const
{
    return m_svgDir;
}

QString IconManifest::svgFile(const Entry &entry) const
{
    QString base = entry.name;
    // Drops ".png", which the pattern guarantees: "home.png" maps to "<svgDir>/home.svg".
    base.chop(4);
    return QDir(m_svgDir).filePath(base + QStringLiteral(".svg"));
}

QList<IconManifest::Entry> IconManifest::entries() const
{
    return m_entries;
}
