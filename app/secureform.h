#pragma once

// Security keypad page of the content stack (fixed page). Shows its title and leaves through its close signal.
// GUI thread only.

#include "abstractlocalizable.h"
#include "ntitledform.h"

class SecureForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    explicit SecureForm(QGraphicsItem *parent = nullptr);
    ~SecureForm() override;

    void retranslate() override;

signals:
    void closeSignal();

public slots:
    void changedLocale(QString locale);
};
