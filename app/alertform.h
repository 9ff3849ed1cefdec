#pragma once

// Alarm and message table page of the content stack (fixed page). Shows its title and leaves through its close signal.
// GUI thread only.

#include "abstractlocalizable.h"
#include "ntitledform.h"

class AlertForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    explicit AlertForm(QGraphicsItem *parent = nullptr);
    ~AlertForm() override;

    void retranslate() override;

signals:
    void CloseClicked();
    void closeSignal();

public slots:
    void changedLocale(QString locale);
};
