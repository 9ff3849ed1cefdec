#pragma once

// Where projects live: the data directory, its "*.hrp" project folders and the files inside them.
// Stateless apart from a documents-location override for tests; called from the GUI thread.

#include <QString>
#include <QStringList>

class ProjectStorage
{
public:
    // The user's documents folder is replaced by path (empty restores the platform's location),
    // so that tests never look at or touch the real one.
    static void setDocumentsLocation(const QString &path);
    static QString documentsLocation();

    // Replaces the data directory for this run (the command line's --data-dir); empty restores the usual one.
    static void setDataDirectoryOverride(const QString &path);

    // The override when set; otherwise "hearthly" in the documents folder when that folder exists, else the
    // executable's folder. Computed on every call and never created.
    static QString dataDirectory();
    static QStringList projectNames();
    // Deletes one project folder of the data directory; name must be a plain "*.hrp" folder name.
    static bool removeProject(const QString &name);
    static QString findFile(const QString &folder, const QString &name);
    static QStringList pageFiles(const QString &folder, const QString &exclude);
};
