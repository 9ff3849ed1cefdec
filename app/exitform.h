#pragma once

// The exit page (fixed page 5): asks whether to leave the program; Yes ends the event loop, No goes back.
// GUI thread only.

#include "abstractlocalizable.h"
#include "ntitledform.h"

class NIconWidget;
class NLabelWidget;

class ExitForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    explicit ExitForm(QGraphicsItem *parent = nullptr);
    ~ExitForm() override;

    void retranslate() override;

    NIconWidget *yesButton() const { return m_yes; }
    NIconWidget *noButton() const { return m_no; }

signals:
    void backClick();

public slots:
    void closeApplication();
    void changedLocale(QString locale);

private:
    NLabelWidget *m_question;
    NIconWidget *m_yes;
    NIconWidget *m_no;
};
