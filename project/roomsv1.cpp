/*
 * Keeps the project's page trees in a private object: one slot each for the lighting, heating and
 * main roots, a list for any other roots, and a flat page list numbered from 1. load reads the
 * files under running byte, page and control totals and places each root by its kind. It then
 * lists the trees in a fixed order and gives every page a fresh uid. Index lookups read the flat
 * list, while treeOf and saving walk the trees themselves. Saving writes whole trees and clears
 * their modified marks only after a successful write.
 */
#include "roomsv1.h"

#include "floorstructv1.h"
#include "mainstructv1.h"
#include "pagefile.h"
#include "projectlogging.h"
#include "roomstructv1.h"
#include "uidsource.h"

#include <QFileInfo>
#include <QPair>
#include <QRandomGenerator>
#include <QSet>
#include <limits>

// Owns every root: clear and place delete them, while pages only borrows pointers into those trees
// and is emptied before the trees it points into are deleted.
class RoomsV1Private : private Uncopyable
{
public:
    ~RoomsV1Private() { clear(); }

    void clear()
    {
        pages.clear();
        delete mainProject;
        mainProject = nullptr;
        delete lightProject;
        lightProject = nullptr;
        delete heatProject;
        heatProject = nullptr;
        qDeleteAll(otherProjects);
        otherProjects.clear();
    }

    void place(MainStructV1 *root)
    {
        // A second root of the same kind replaces the first: the older root is deleted together
        // with its pages. Roots of any other kind get no slot and are all kept in otherProjects.
        MainStructV1 **slot = nullptr;
        switch (root->projectKind()) {
        case BaseRoomV1::LIGHT:
            slot = &lightProject;
            break;
        case BaseRoomV1::HEAT:
            slot = &heatProject;
            break;
        case BaseRoomV1::MAIN:
            slot = &mainProject;
            break;
        default:
            otherProjects.append(root);
            return;
        }
        delete *slot;
        *slot = root;
    }

    void list(MainStructV1 *root)
    {
        if (!root)
            return;
        pages.append(root);
        // Numbers are 1-based positions in the whole list. A root with two floors of one room
        // each, listed first, numbers root 1, first floor 2, its room 3, second floor 4 and its
        // room 5.
        root->setNumber(pages.size());
        for (FloorStructV1 *floor : root->floors()) {
            pages.append(floor);
            floor->setNumber(pages.size());
            for (RoomStructV1 *room : floor->rooms()) {
                pages.append(room);
                room->setNumber(pages.size());
            }
        }
    }

    QList<BaseRoomV1 *> pages;
    MainStructV1 *mainProject = nullptr;
    MainStructV1 *lightProject = nullptr;
    MainStructV1 *heatProject = nullptr;
    QList<MainStructV1 *> otherProjects;
    ControlAddressing addressing;
};

RoomsV1::RoomsV1() : d(std::make_unique<RoomsV1Private>()) {}

RoomsV1::~RoomsV1() = default;

namespace {

// Pages (the root, its floors and rooms) and controls of one tree.
QPair<int, int> countPages(const MainStructV1 *root)
{
    // The root counts as one page. For example, a root with 3 floors of 2 rooms each gives 1 + 3 +
    // 6 = 10 pages.
    int pages = 1;
    int controls = root->controls().size();
    for (const FloorStructV1 *floor : root->floors()) {
        ++pages;
        controls += floor->controls().size();
        for (const RoomStructV1 *room : floor->rooms()) {
            ++pages;
            controls += room->controls().size();
        }
    }
    return qMakePair(pages, controls);
}

} // namespace

bool RoomsV1::load(const QString &folder, const QStringList &fileNames, const ControlAddressing &addressing)
{
    // Deletes the previous project's trees and pages first, so nothing of it mixes with the new
    // one.
    clear();
    d->addressing = addressing;
    // Every page becomes a screen and every control a widget when the project opens: past these totals a
    // project could take the panel's memory however its files are split. Trees that would pass them are
    // refused whole, like malformed files.
    qint64 bytes = 0;
    int pageTotal = 0;
    int controlTotal = 0;
    bool full = false;
    for (const QString &fileName : fileNames) {
        // The size is taken before reading; QFileInfo reports 0 for a missing file, so such a file
        // uses none of the byte budget.
        const qint64 size = QFileInfo(folder + QLatin1Char('/') + fileName).size();
        MainStructV1 *root = nullptr;
        // Once one file is refused, full stays set and every later file is refused without being
        // read, so the trees kept come from the first files in fileNames. For example, with files
        // of 200 and 100 MiB, the second fails 300 <= 256 MiB and gets an empty root, as does
        // every file after it.
        if (!full && bytes + size <= MaxProjectBytes) {
            bytes += size;
            root = PageFile::readPageFile(folder, fileName, addressing);
            const QPair<int, int> counts = countPages(root);
            // Page and control totals are known only after parsing, so a tree over either limit is
            // read completely and then discarded whole.
            if (pageTotal + counts.first <= MaxPages && controlTotal + counts.second <= MaxControls) {
                pageTotal += counts.first;
                controlTotal += counts.second;
            } else {
                delete root;
                root = nullptr;
            }
        }
        if (!root) {
            full = true;
            qCWarning(lcProject).noquote()
                << "page file" << fileName << "refused: the project would hold more than" << MaxPages << "pages,"
                << MaxControls << "controls or" << MaxProjectBytes / (1024 * 1024) << "MiB of page files";
            // A refused file still gets an empty root with its kind and file name, so the kind's
            // slot and the file name stay in the project while its pages are absent.
            root = new MainStructV1;
            root->setProjectKind(MainStructV1::kindOfFile(fileName));
            root->setFileName(fileName);
            root->setAddressing(addressing);
        }
        d->place(root);
    }
    // The fixed order (lighting, heating, main, then the rest) sets every page number, whatever
    // order fileNames had.
    d->list(d->lightProject);
    d->list(d->heatProject);
    d->list(d->mainProject);
    for (MainStructV1 *root : qAsConst(d->otherProjects))
        d->list(root);
    // Uids are handed out only after the whole list is built, in list order.
    for (BaseRoomV1 *page : qAsConst(d->pages))
        page->setUid(UidSource::next());
    return true;
}

ControlAddressing RoomsV1::addressing() const
{
    return d->addressing;
}

void RoomsV1::clear()
{
    d->clear();
}

void RoomsV1::addPage(BaseRoomV1 *page)
{
    if (!page)
        return;
    // No number is given here: setNumber is called only while load lists the trees.
    page->setUid(UidSource::next());
    d->pages.append(page);
}

int RoomsV1::pageCount() const
{
    return d->pages.size();
}

BaseRoomV1 *RoomsV1::pageAt(int index) const
{
    // Indexes start at 0 while page numbers start at 1, so pageAt(0) is the page numbered 1; an
    // out-of-range index gives null.
    return index >= 0 && index < d->pages.size() ? d->pages.at(index) : nullptr;
}

const QList<BaseRoomV1 *> &RoomsV1::pages() const
{
    return d->pages;
}

QList<BaseRoomV1 *> RoomsV1::pagesOfKind(int kind) const
{
    QList<BaseRoomV1 *> result;
    for (BaseRoomV1 *page : qAsConst(d->pages)) {
        if (page->projectKind() == kind)
            result.append(page);
    }
    return result;
}

BaseRoomV1 *RoomsV1::rootOfKind(int kind) const
{
    // Only the three slot kinds can have a root; the first page in list order with that kind and
    // structKind 3 is returned.
    if (kind != BaseRoomV1::LIGHT && kind != BaseRoomV1::HEAT && kind != BaseRoomV1::MAIN)
        return nullptr;
    for (BaseRoomV1 *page : qAsConst(d->pages)) {
        if (page->projectKind() == kind && page->structKind() == 3)
            return page;
    }
    return nullptr;
}

MainStructV1 *RoomsV1::mainProject() const
{
    return d->mainProject;
}

MainStructV1 *RoomsV1::lightProject() const
{
    return d->lightProject;
}

MainStructV1 *RoomsV1::heatProject() const
{
    return d->heatProject;
}

const QList<MainStructV1 *> &RoomsV1::otherProjects() const
{
    return d->otherProjects;
}

QString RoomsV1::uniqueName(const QString &base) const
{
    QSet<QString> names;
    for (const BaseRoomV1 *page : qAsConst(d->pages))
        names.insert(page->name());
    QString candidate = base;
    // Keeps trying until the name is free, each time appending a fresh random number in [0,
    // INT_MAX) to base; for example, "Kitchen" might become "Kitchen48213". Names are compared
    // exactly against every listed page.
    while (names.contains(candidate))
        candidate = base + QString::number(QRandomGenerator::global()->bounded(std::numeric_limits<int>::max()));
    return candidate;
}

MainStructV1 *RoomsV1::treeOf(const BaseRoomV1 *page) const
{
    if (!page)
        return nullptr;
    // Empty slots are included and skipped in the loop; other roots are searched before the three
    // slots.
    QList<MainStructV1 *> roots = d->otherProjects;
    roots << d->mainProject << d->lightProject << d->heatProject;
    // Walks the trees themselves rather than the page list: a floor or room added by editing is in its tree
    // at once, in the list only after the next rebuild.
    for (MainStructV1 *root : qAsConst(roots)) {
        if (!root)
            continue;
        if (root == page)
            return root;
        for (const FloorStructV1 *floor : root->floors()) {
            if (floor == page)
                return root;
            for (const RoomStructV1 *room : floor->rooms()) {
                if (room == page)
                    return root;
            }
        }
    }
    return nullptr;
}

namespace {

// Clears every page of the tree, including pages that were never modified.
void clearModified(MainStructV1 *root)
{
    root->setIsModified(false);
    for (FloorStructV1 *floor : root->floors()) {
        floor->setIsModified(false);
        for (RoomStructV1 *room : floor->rooms())
            room->setIsModified(false);
    }
}

bool treeModified(const MainStructV1 *root)
{
    // Stops at the first modified page it finds, checking the root first.
    if (root->isModified())
        return true;
    for (const FloorStructV1 *floor : root->floors()) {
        if (floor->isModified())
            return true;
        for (const RoomStructV1 *room : floor->rooms()) {
            if (room->isModified())
                return true;
        }
    }
    return false;
}

bool saveTree(MainStructV1 *root, const QString &folder)
{
    if (!PageFile::writePageFile(root, folder, root->fileName())) {
        qCWarning(lcProject) << "could not save page file" << root->fileName() << "in" << folder;
        return false;
    }
    // Marks are cleared only after writePageFile reports success.
    clearModified(root);
    return true;
}

} // namespace

bool RoomsV1::savePageFile(const BaseRoomV1 *page, const QString &folder) const
{
    MainStructV1 *root = treeOf(page);
    if (!root) {
        qCWarning(lcProject) << "not saving a page that belongs to no page file of the project";
        return false;
    }
    return saveTree(root, folder);
}

bool RoomsV1::saveModified(const QString &folder) const
{
    QList<MainStructV1 *> roots;
    // Trees are written in the order lighting, heating, main, then the rest, and a failed write
    // does not stop the trees after it.
    roots << d->lightProject << d->heatProject << d->mainProject << d->otherProjects;
    bool any = false;
    for (MainStructV1 *root : qAsConst(roots)) {
        if (root && treeModified(root)) {
            any = true;
            saveTree(root, folder);
        }
    }
    return any;
}
