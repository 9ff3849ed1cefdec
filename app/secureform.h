#pragma once

// Security keypad page of the content stack (fixed page): the user types a code of up to nine digits that goes to
// the controller's security function; the status line shows the project's text for the controller's security
// state. GUI thread only.

#include "abstractlocalizable.h"
#include "controlerdatatypes.h"
#include "ntitledform.h"

#include <QList>

class NIconWidget;
class NLabelWidget;
class NRectWidget;

class SecureForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    // Nine digits keep every code inside a signed 32-bit integer.
    static constexpr int MaxDigits = 9;

    explicit SecureForm(QGraphicsItem *parent = nullptr);
    ~SecureForm() override;

    void retranslate() override;

    QString displayText() const;
    QString statusText() const;
    // Digit keys by digit (0..9), then the clear, back and enter keys.
    NIconWidget *digitKey(int digit) const { return m_digits.value(digit); }
    NIconWidget *clearKey() const { return m_clear; }
    NIconWidget *backKey() const { return m_back; }
    NIconWidget *enterKey() const { return m_enter; }
    NLabelWidget *statusLabel() const { return m_status; }
    NLabelWidget *displayLabel() const { return m_display; }

signals:
    void closeSignal();

public slots:
    void ClearNumber();
    void AddNumber();
    void TakeSecure();
    void BackNumber();
    void readyToUpdateResVars(ReservVariables value);
    void changedLocale(QString locale);
    void onShown() override;
    void onHidden() override;

private:
    void addDigit(const QString &digit);
    void showState(int state);

    NRectWidget *m_panel;
    NLabelWidget *m_status;
    NLabelWidget *m_display;
    QList<NIconWidget *> m_digits;
    NIconWidget *m_clear;
    NIconWidget *m_back;
    NIconWidget *m_enter;
    bool m_listening = false;
    int m_state = -1;
    // A refused Enter shows its notice until the controller reports again after this moment.
    qint64 m_noticeUntil = 0;
};
