/*
 * Builds the pages of the content stack and tracks navigation in it, but never switches pages
 * itself: it emits stackIndexChanged and the owning form sets the stack. Each added project page
 * gets a registry entry, keyed by project kind, holding its uid, caption, lookup name, kind, stack
 * index and number, and the goto methods search these entries. A history of stack indices, which
 * TabIndexChanged keeps as the stack changes, drives gotoBack and the back-button caption.
 */
#include "maincontentworker.h"

#include "alertform.h"
#include "connsettform.h"
#include "exitform.h"
#include "extroomformv1.h"
#include "infoform.h"
#include "ncoreapp.h"
#include "nstackwidget.h"
#include "nterminationhandler.h"
#include "roomsv1.h"
#include "sceneform.h"
#include "secureform.h"
#include "settingsform.h"

#include <QCoreApplication>

MainContentWorker::MainContentWorker(QObject *parent) : QObject(parent) {}

MainContentWorker::~MainContentWorker() = default;

QString MainContentWorker::homeTitle() const
{
    return NCoreApp::instance()->locale().text(61016).toUpper();
}

// Returns the first page of the given project kind whose structKind is 3, or null when rooms is
// null or no page matches.
BaseRoomV1 *MainContentWorker::findSpecial(RoomsV1 *rooms, int kind)
{
    if (!rooms)
        return nullptr;
    for (BaseRoomV1 *page : rooms->pages()) {
        if (page && page->projectKind() == kind && page->structKind() == 3)
            return page;
    }
    return nullptr;
}

void MainContentWorker::createElementForms(NStackWidget *mainControl, RoomsV1 *rooms)
{
    m_stack = mainControl;
    m_rooms = rooms;
    // The registry and history are emptied even when mainControl is null, so a build without a
    // stack leaves no stale entries.
    m_registry.clear();
    m_history.clear();
    if (!m_stack)
        return;
    m_stack->clear();
    QCoreApplication::processEvents();

    // The order of these seven adds fixes their stack indices. gotoSystem, ShowAlerts and
    // ShowConnections treat those indices as the RoomConstantsV1 numbers, so this order must stay
    // in step with them.
    auto *info = new InfoForm;
    connect(info, &InfoForm::closeSignal, this, &MainContentWorker::gotoBack);
    m_stack->addWidget(info);
    auto *secure = new SecureForm;
    connect(secure, &SecureForm::closeSignal, this, &MainContentWorker::gotoBack);
    m_stack->addWidget(secure);
    auto *settings = new SettingsForm;
    connect(settings, &SettingsForm::closeSignal, this, &MainContentWorker::gotoBack);
    connect(settings, &SettingsForm::ChangeFone, this, &MainContentWorker::ChangeFone);
    m_stack->addWidget(settings);
    auto *alerts = new AlertForm;
    connect(alerts, &AlertForm::closeSignal, this, &MainContentWorker::gotoBack);
    m_stack->addWidget(alerts);
    auto *connection = new ConnSettForm;
    connect(connection, &ConnSettForm::closeSignal, this, &MainContentWorker::gotoBack);
    m_stack->addWidget(connection);
    auto *exitForm = new ExitForm;
    connect(exitForm, &ExitForm::backClick, this, &MainContentWorker::gotoBack);
    m_stack->addWidget(exitForm);
    auto *scenes = new SceneForm;
    connect(scenes, &SceneForm::closeSignal, this, &MainContentWorker::gotoBack);
    m_stack->addWidget(scenes);

    BaseRoomV1 *home = findSpecial(rooms, BaseRoomV1::MAIN);
    BaseRoomV1 *lightOverview = findSpecial(rooms, BaseRoomV1::LIGHT);
    BaseRoomV1 *heatOverview = findSpecial(rooms, BaseRoomV1::HEAT);
    QCoreApplication::processEvents();

    // The home form is added even when no home page exists; in that case only its registry entry
    // is left out. It gets gotoSystem and gotoRoom, but not the update signals that
    // connectRoomForm adds.
    auto *homeForm = new ExtRoomFormV1(home);
    const int homeIndex = m_stack->addWidget(homeForm);
    if (home) {
        m_registry.insert(home->projectKind(), PageEntry{home->textB(), home->uid(), home->name(), home->structKind(),
                                                         homeIndex, home->number()});
    }
    connect(homeForm, &RoomFormV1::gotoSystem, this, &MainContentWorker::gotoSystem);
    connect(homeForm, qOverload<BaseRoomV1::TYPESYSTEM, QString>(&RoomFormV1::gotoRoom), this,
            qOverload<BaseRoomV1::TYPESYSTEM, QString>(&MainContentWorker::gotoRoom));
    emit createdSystemForms();
    QCoreApplication::processEvents();

    addRoomPage(lightOverview);
    emit createdLights();
    QCoreApplication::processEvents();
    addRoomPage(heatOverview);
    emit createdHeats();
    QCoreApplication::processEvents();

    if (rooms) {
        for (int kind : {int(BaseRoomV1::LIGHT), int(BaseRoomV1::HEAT), int(BaseRoomV1::OTHER)}) {
            const QList<BaseRoomV1 *> pages = rooms->pagesOfKind(kind);
            for (BaseRoomV1 *page : pages) {
                QCoreApplication::processEvents();
                // Asked to stop while a large project opens: the rest of the pages are not worth the wait.
                if (NTerminationHandler::isRequested())
                    break;
                addRoomPage(page);
                QCoreApplication::processEvents();
            }
        }
    }

    emit createdSubForms();
    if (m_stack)
        m_stack->setCurrentIndex(HomeIndex);
    emit finished();
    QCoreApplication::processEvents();
}

void MainContentWorker::connectRoomForm(QObject *object)
{
    auto *form = qobject_cast<ExtRoomFormV1 *>(object);
    if (!form)
        return;
    connect(form, &RoomFormV1::gotoSystem, this, &MainContentWorker::gotoSystem);
    connect(form, qOverload<BaseRoomV1::TYPESYSTEM, QString>(&RoomFormV1::gotoRoom), this,
            qOverload<BaseRoomV1::TYPESYSTEM, QString>(&MainContentWorker::gotoRoom));
    connect(form, &ExtRoomFormV1::updateRooms, this, &MainContentWorker::updateRooms);
    connect(form, &ExtRoomFormV1::updateRoomSettings, this, &MainContentWorker::updateRoomSettings);
}

void MainContentWorker::addRoomPage(BaseRoomV1 *room)
{
    if (!room || !m_stack)
        return;
    auto *form = new ExtRoomFormV1(room);
    const int index = m_stack->addWidget(form);
    // Only struct-kind 3 pages get their name as lookup name; the lookup name of every other page
    // stays empty.
    const QString lookup = room->structKind() == 3 ? room->name() : QString();
    m_registry.insert(room->projectKind(),
                      PageEntry{room->textB(), room->uid(), lookup, room->structKind(), index, room->number()});
    connectRoomForm(form);
}

void MainContentWorker::gotoBack()
{
    // With fewer than two entries there is nothing to go back to, so home is asked for. With
    // history [9, 12], 12 is dropped and 9 is asked for; TabIndexChanged(9) then finds 9 last,
    // removes it and restarts the history as [9].
    if (m_history.size() < 2) {
        emit stackIndexChanged(HomeIndex);
        return;
    }
    m_history.removeLast();
    emit stackIndexChanged(m_history.last());
}

void MainContentWorker::gotoRoom(int pageId)
{
    // Zero and negative ids are ignored. Ids up to HomeIndex are stack indices of the fixed pages,
    // and larger ids are matched against page numbers, where the last match in registry order
    // wins. An unknown id does nothing.
    if (pageId <= 0)
        return;
    if (pageId <= HomeIndex) {
        emit stackIndexChanged(pageId);
        return;
    }
    int target = -1;
    for (auto it = m_registry.constBegin(); it != m_registry.constEnd(); ++it) {
        if (it->number == pageId)
            target = it->stackIndex;
    }
    if (target >= 0)
        emit stackIndexChanged(target);
}

void MainContentWorker::gotoRoom(BaseRoomV1::TYPESYSTEM num, QString name)
{
    int target = -1;
    const auto entries = m_registry.values(int(num));
    for (const PageEntry &entry : entries) {
        if (entry.caption == name)
            target = qMax(target, entry.stackIndex);
    }
    if (target >= 0)
        emit stackIndexChanged(target);
}

void MainContentWorker::gotoSystem(RoomConstantsV1::FormNumbers num, QString name)
{
    const int number = int(num);
    if (number >= 0 && number <= RoomConstantsV1::heat) {
        if (number == HomeIndex)
            m_history.clear();
        emit stackIndexChanged(number);
        return;
    }
    switch (number) {
    case RoomConstantsV1::subst: {
        int target = -1;
        const auto entries = m_registry.values(int(BaseRoomV1::OTHER));
        for (const PageEntry &entry : entries) {
            if (entry.lookupName == name)
                target = qMax(target, entry.stackIndex);
        }
        if (target >= 0)
            emit stackIndexChanged(target);
        break;
    }
    case RoomConstantsV1::back:
        gotoBack();
        break;
    case RoomConstantsV1::menu:
        emit showMenuSignal();
        break;
    default:
        break;
    }
}

void MainContentWorker::TabIndexChanged(int index)
{
    // Home resets the history and the caption. A return to the index that is already last, as
    // after gotoBack, pops that index first, and an empty history then restarts with this index
    // and the home caption. Otherwise the caption is the previous page's registry caption, which
    // is empty for pages without an entry: from history [9], opening 12 shows the caption of 9 and
    // leaves [9, 12].
    if (index == HomeIndex) {
        m_history.clear();
        emit stackTextChanged(homeTitle());
        return;
    }
    if (!m_history.isEmpty() && m_history.last() == index)
        m_history.removeLast();
    if (m_history.isEmpty()) {
        m_history.append(index);
        emit stackTextChanged(homeTitle());
        return;
    }
    QString caption;
    const int previous = m_history.last();
    for (const PageEntry &entry : m_registry) {
        if (entry.stackIndex == previous) {
            caption = entry.caption;
            break;
        }
    }
    emit stackTextChanged(caption.toUpper());
    m_history.append(index);
}

void MainContentWorker::updateRooms()
{
    // Adds a page for each project page whose uid no registry entry holds; the new pages go after
    // the existing ones in the stack.
    if (!m_rooms)
        return;
    const QList<BaseRoomV1 *> pages = m_rooms->pages();
    for (BaseRoomV1 *page : pages) {
        bool known = false;
        for (const PageEntry &entry : qAsConst(m_registry)) {
            if (entry.key == page->uid()) {
                known = true;
                break;
            }
        }
        if (!known)
            addRoomPage(page);
    }
}

void MainContentWorker::updateRoomSettings(BaseRoomV1 *room)
{
    if (!room)
        return;
    // Every entry that holds the page's uid takes its current textB as caption and asks the form
    // to reload the page at its stack index.
    for (auto it = m_registry.begin(); it != m_registry.end(); ++it) {
        if (it->key == room->uid()) {
            it->caption = room->textB();
            emit updateRoom(it->stackIndex);
        }
    }
}
