#pragma once

// The information page (fixed page 0): product name and version, the legal notice and the contact line.
// GUI thread only.

#include "abstractlocalizable.h"
#include "ntitledform.h"

class NLabelWidget;

class InfoForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    // A number from the range reserved for fiction: the panel ships without a support line of its own.
    static constexpr const char *ContactPhone = "+1 555 0100";

    explicit InfoForm(QGraphicsItem *parent = nullptr);
    ~InfoForm() override;

    void retranslate() override;

signals:
    void closeSignal();

public slots:
    void changedLocale(QString locale);

private:
    NLabelWidget *m_product;
    NLabelWidget *m_notice;
    NLabelWidget *m_contact;
};
