#pragma once

// The loaded project: the main, lighting and heating page trees, further trees, and the flat
// numbered page list the screens navigate by. Owns every tree; GUI thread.

#include "controladdressing.h"
#include "uncopyable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class BaseRoomV1;
class MainStructV1;
class RoomsV1Private;

class RoomsV1 : private Uncopyable
{
public:
    // What one project may hold in all. The project generator's default (500 pages of 40 controls, 5 MB)
    // stays well inside; a real house holds a few hundred controls.
    static constexpr int MaxPages = 2000;
    static constexpr int MaxControls = 25000;
    static constexpr qint64 MaxProjectBytes = 256 * 1024 * 1024;

    RoomsV1();
    ~RoomsV1();

    // Reads every page file of folder in the given order and rebuilds the page list
    // (lighting tree first, then heating, main, and the other trees in list order). Lamp and heat
    // records take their addresses from addressing (the project's settings, read first).
    bool load(const QString &folder, const QStringList &fileNames,
              const ControlAddressing &addressing = ControlAddressing());
    // The start registers the loaded project was read with.
    ControlAddressing addressing() const;
    void clear();
    // Gives the page a fresh uid and appends it to the page list (it stays owned by its tree).
    void addPage(BaseRoomV1 *page);

    int pageCount() const;
    BaseRoomV1 *pageAt(int index) const;
    const QList<BaseRoomV1 *> &pages() const;
    QList<BaseRoomV1 *> pagesOfKind(int kind) const;
    // The root of kind 1, 2 or 4 in the page list; null otherwise.
    BaseRoomV1 *rootOfKind(int kind) const;
    MainStructV1 *mainProject() const;
    MainStructV1 *lightProject() const;
    MainStructV1 *heatProject() const;
    const QList<MainStructV1 *> &otherProjects() const;

    // base if no page has that name, else base followed by random decimal digits.
    QString uniqueName(const QString &base) const;
    // The tree (one page file) holding page, or null when page belongs to no tree of this project.
    MainStructV1 *treeOf(const BaseRoomV1 *page) const;
    // Writes the page file holding page, and only that one, over its file in folder (the old file is replaced
    // in one step, so a panel that loses power keeps the old or the new file whole). The modified marks of
    // that tree's pages are cleared once it is on disk; after a failed write they stay, so a later save
    // tries again. False when page is in no tree of this project or the write failed (logged).
    bool savePageFile(const BaseRoomV1 *page, const QString &folder) const;
    // Writes every tree holding a modified page over its file in folder, and clears the marks of the trees
    // written; true if any page was modified (even when a write failed: the failure is logged).
    bool saveModified(const QString &folder) const;

private:
    const std::unique_ptr<RoomsV1Private> d;
};
