#pragma once

// Builds the pages of the content stack from the project model, keeps the registry of room pages, resolves
// navigation requests (page number, kind and caption, system form) into stack indices and keeps the back
// history with the title of where back leads. GUI thread only.

#include "baseroomv1.h"
#include "pageentry.h"
#include "roomconstantsv1.h"

#include <QList>
#include <QMultiMap>
#include <QObject>
#include <QPointer>

class NStackWidget;
class RoomsV1;

class MainContentWorker : public QObject
{
    Q_OBJECT

public:
    // Fixed pages at the start of the stack.
    static constexpr int HomeIndex = RoomConstantsV1::main;
    static constexpr int FirstRoomIndex = 10;

    explicit MainContentWorker(QObject *parent = nullptr);
    ~MainContentWorker() override;

    Q_INVOKABLE void createElementForms(NStackWidget *mainControl, RoomsV1 *rooms);
    Q_INVOKABLE void TabIndexChanged(int index);

    const QMultiMap<int, PageEntry> &registry() const { return m_registry; }
    QList<int> history() const { return m_history; }

signals:
    void stackIndexChanged(int index);
    void stackTextChanged(QString text);
    void ChangeFone();
    void updateRoom(int index);
    void showMenuSignal();
    void createdSystemForms();
    void createdLights();
    void createdHeats();
    void createdSubForms();
    void finished();

public slots:
    void gotoBack();
    void gotoRoom(int pageId);
    void gotoRoom(BaseRoomV1::TYPESYSTEM num, QString name);
    void gotoSystem(RoomConstantsV1::FormNumbers num, QString name);
    void updateRooms();
    void updateRoomSettings(BaseRoomV1 *room);

private:
    void addRoomPage(BaseRoomV1 *room);
    void connectRoomForm(QObject *form);
    QString homeTitle() const;
    static BaseRoomV1 *findSpecial(RoomsV1 *rooms, int kind);

    QPointer<NStackWidget> m_stack;
    RoomsV1 *m_rooms = nullptr;
    QMultiMap<int, PageEntry> m_registry;
    QList<int> m_history;
};
