#pragma once

// Writes a large synthetic project folder: the three well-known page trees plus further trees,
// every control type on every page, a "config.xml" (version 2) and an img/ folder holding the
// default pictures by file name. Used by hearthly-gen and the benchmarks. Caller's thread.

#include <QString>
#include <QStringList>

class MainStructV1;

class ProjectGenerator
{
public:
    static constexpr int DefaultPages = 500;
    static constexpr int DefaultControlsPerPage = 40;
    static constexpr int MaxPages = 100000;
    static constexpr int MaxControlsPerPage = 1000;

    void setPages(int pages) { m_pages = pages; }
    void setControlsPerPage(int controls) { m_controls = controls; }

    // Writes into folder (created if needed). False with errorString() set on failure.
    bool generate(const QString &folder);
    QString errorString() const { return m_error; }
    // The page files written, in the order the start-up code would list them.
    QStringList pageFiles() const { return m_files; }

    // The default picture names the records refer to (img/ folder).
    static QStringList defaultPictures();

private:
    void fillPage(class BaseRoomV1 *page, int pageIndex);
    bool writeTree(const QString &folder, const MainStructV1 *root);
    bool writePictures(const QString &folder);
    bool writeConfig(const QString &folder);

    int m_pages = DefaultPages;
    int m_controls = DefaultControlsPerPage;
    int m_nextNumber = 1;
    QString m_error;
    QStringList m_files;
};
