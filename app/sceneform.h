#pragma once

// House scenes page of the content stack (fixed page). Shows its title and leaves through its close signal.
// GUI thread only.

#include "abstractlocalizable.h"
#include "ntitledform.h"

class SceneForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    explicit SceneForm(QGraphicsItem *parent = nullptr);
    ~SceneForm() override;

    void retranslate() override;

signals:
    void CloseClicked();
    void closeSignal();

public slots:
    void changedLocale(QString locale);
};
