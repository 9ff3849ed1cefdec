#pragma once

// The program settings page (fixed page 2): language, logging switches, the background picture and the
// program mode. Reads the settings when shown and writes the logging switches back when hidden. GUI thread only.

#include "abstractlocalizable.h"
#include "ntitledform.h"

class NCheckboxWidget;
class NComboTextWidget;
class NGroupBoxWidget;
class NIconWidget;
class NLabelWidget;

class SettingsForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    explicit SettingsForm(QGraphicsItem *parent = nullptr);
    ~SettingsForm() override;

    void retranslate() override;
    bool isChanged() const { return m_changed; }

    NComboTextWidget *languageCombo() const { return m_language; }
    NCheckboxWidget *archiveBox() const { return m_archive; }
    NCheckboxWidget *alarmBox() const { return m_alarm; }
    NIconWidget *foneButton() const { return m_fone; }
    NIconWidget *modeButton() const { return m_mode; }

signals:
    void ChangeFone();
    void closeSignal();

public slots:
    void languageChanged(int index);
    void ChackControls(bool value);
    void ChangerValue(double value);
    void ChangeFoneImage();
    void ChangeRegim();
    void changedLocale(QString locale);
    void onShown() override;
    void onHidden() override;

private:
    void readValues();
    void updateModeText();

    bool m_changed = false;
    bool m_reading = false;
    NLabelWidget *m_languageLabel;
    NComboTextWidget *m_language;
    NGroupBoxWidget *m_logGroup;
    NCheckboxWidget *m_archive;
    NCheckboxWidget *m_alarm;
    NGroupBoxWidget *m_foneGroup;
    NIconWidget *m_fone;
    NGroupBoxWidget *m_modeGroup;
    NIconWidget *m_mode;
};
