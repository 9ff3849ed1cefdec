/*
 * Resolves the folder that holds projects and lists, finds and deletes entries under it. The two
 * overrides live in function-local statics, and dataDirectory re-reads them on every call, so
 * projectNames and removeProject always use the folder the current overrides select. findFile and
 * pageFiles take any folder given to them and never look at the overrides.
 */
#include "projectstorage.h"

#include "projectlogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString dataFolderName = QStringLiteral("hearthly");
const QString projectSuffix = QStringLiteral(".hrp");

// A function-local static is constructed on its first call, so the override is ready whatever
// order static objects in other files are initialised in.
QString &documentsOverride()
{
    static QString path;
    return path;
}

QString &dataDirectoryOverride()
{
    static QString path;
    return path;
}

} // namespace

void ProjectStorage::setDataDirectoryOverride(const QString &path)
{
    // Stored as an absolute path, so a relative --data-dir keeps naming the same folder if the
    // working directory changes later. For example, "data" given while running in /opt/run becomes
    // /opt/run/data. setDocumentsLocation, by contrast, stores its path as given.
    dataDirectoryOverride() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void ProjectStorage::setDocumentsLocation(const QString &path)
{
    documentsOverride() = path;
}

QString ProjectStorage::documentsLocation()
{
    if (!documentsOverride().isEmpty())
        return documentsOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString ProjectStorage::dataDirectory()
{
    if (!dataDirectoryOverride().isEmpty())
        return dataDirectoryOverride();
    const QString documents = documentsLocation();
    if (!documents.isEmpty()) {
        // Only an existing directory counts: a missing "hearthly" folder, or a file of that name,
        // falls through to the executable's folder and is never created.
        const QFileInfo folder(QDir(documents).filePath(dataFolderName));
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    return QCoreApplication::applicationDirPath();
}

QStringList ProjectStorage::projectNames()
{
    const QDir folder(dataDirectory());
    // Lists only real subdirectories, not links. QDir name filters ignore case by default, so
    // "House.HRP" is listed, which matches the case-insensitive suffix test in removeProject.
    return folder.entryList({QLatin1Char('*') + projectSuffix}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                            QDir::Name | QDir::IgnoreCase);
}

bool ProjectStorage::removeProject(const QString &name)
{
    // Only a folder the project list could have shown may go: a single path component, no way up,
    // and not a symbolic link (removing through one would delete whatever it points at).
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)) || name == QLatin1String(".") || name == QLatin1String("..") ||
        !name.endsWith(projectSuffix, Qt::CaseInsensitive) || name.size() == projectSuffix.size()) {
        // For example, ".hrp" alone fails the length test, "a/b.hrp" fails the separator test and
        // "notes.txt" fails the suffix test.
        qCWarning(lcProject) << "refusing to remove" << name << ": not a project folder name";
        return false;
    }
    // The data directory is resolved again here, so the folder removed is the one under the
    // overrides in force at this moment.
    const QString path = dataDirectory() + QDir::separator() + name;
    const QFileInfo info(path);
    // isSymLink is tested first because isDir follows links and would report a linked directory as
    // a directory.
    if (info.isSymLink() || !info.isDir()) {
        qCWarning(lcProject) << "refusing to remove" << path << ": not a project folder";
        return false;
    }
    // removeRecursively deletes links found inside as links; it never descends through them.
    return QDir(path).removeRecursively();
}

QString ProjectStorage::findFile(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    const QFileInfo info(folder + QDir::separator() + name);
    // Empty unless the joined path is an existing file; isFile follows links, so a link to a file
    // is returned too.
    return info.isFile() ? info.absoluteFilePath() : QString();
}

QStringList ProjectStorage::pageFiles(const QString &folder, const QString &exclude)
{
    if (folder.isEmpty())
        return {};
    // Bare file names rather than paths, sorted ignoring case, with links left out.
    QStringList files = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::NoSymLinks,
                                               QDir::Name | QDir::IgnoreCase);
    // exclude must match exactly, case included, and every equal entry is removed; an empty
    // exclude removes nothing, because listed names are never empty.
    files.removeAll(exclude);
    return files;
}
