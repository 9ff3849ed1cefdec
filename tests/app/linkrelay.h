#pragma once

// Re-emits the controller link's signals in the thread that creates the relay. QSignalSpy records a signal in the
// thread that emits it, which for the link is its own thread while the test reads the spy in the GUI thread; a spy
// on the relay records in the test's thread instead.

#include "controlerdata.h"

#include <QObject>

class LinkRelay : public QObject
{
    Q_OBJECT

public:
    explicit LinkRelay(ControlerData *link, QObject *parent = nullptr);

signals:
    void ReadyUpdateControls(QList<SubsUpdate> answer, int contOffset);
    void ReadyUpdateAlerts(ReservVariables currentVariables);
    void ControlDataWriten(QString uid);
};
