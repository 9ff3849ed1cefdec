#pragma once

// The connection settings page (fixed page 4): controller address, port, polling period, offset and reconnect
// time, with the controller's and the panel's clocks and the button that sets the controller's clock. Values
// are read when shown and written back when hidden after a change. GUI thread only.

#include "abstractlocalizable.h"
#include "controlerdatatypes.h"
#include "ntitledform.h"

#include <QList>

class NComboHexWidget;
class NComboNumericWidget;
class NGroupBoxWidget;
class NIconWidget;
class NLabelWidget;

class ConnSettForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    explicit ConnSettForm(QGraphicsItem *parent = nullptr);
    ~ConnSettForm() override;

    void retranslate() override;
    // A line above the settings saying why the page is shown (empty hides it).
    void setNotice(const QString &text);
    QString notice() const;
    bool isChanged() const { return m_changed; }

    QList<NComboNumericWidget *> octets() const { return m_octets; }
    NComboNumericWidget *portEdit() const { return m_port; }
    NComboNumericWidget *periodEdit() const { return m_period; }
    NComboHexWidget *offsetEdit() const { return m_offset; }
    NComboNumericWidget *reconnectEdit() const { return m_reconnect; }
    NLabelWidget *controlerClock() const { return m_controlerClock; }
    NLabelWidget *interfaceClock() const { return m_interfaceClock; }
    NIconWidget *syncButton() const { return m_sync; }

    static QString clockText(const QDateTime &time);
    static QString zeroClockText();

signals:
    void closeSignal();
    // The page was left with changed values, now in the settings.
    void settingsChanged();

public slots:
    void readyToUpdateResVars(ReservVariables value);
    void syncTime();
    void valueChangedUpdate(double value);
    void valueChangedUpdate(QString value);
    void changedLocale(QString locale);
    void onShown() override;
    void onHidden() override;

private:
    void readValues();

    bool m_changed = false;
    bool m_reading = false;
    bool m_listening = false;
    QList<NComboNumericWidget *> m_octets;
    NComboNumericWidget *m_port;
    NComboNumericWidget *m_period;
    NComboHexWidget *m_offset;
    NComboNumericWidget *m_reconnect;
    NLabelWidget *m_controlerClock;
    NLabelWidget *m_interfaceClock;
    NIconWidget *m_sync;
    NGroupBoxWidget *m_addressGroup;
    NGroupBoxWidget *m_clockGroup;
    NGroupBoxWidget *m_reconnectGroup;
    QList<NLabelWidget *> m_labels;
    NLabelWidget *m_notice;
};
