#pragma once

// House scenes page of the content stack (fixed page): picks one of the controller's global scenes, shows what it
// does (lighting, heating, engineering and media scenes, SMS text, timer, trigger switch, advanced flags), renames
// it in the project settings and writes it back to the controller. GUI thread only; scenes blocks arrive queued
// while the page is shown.

#include "abstractlocalizable.h"
#include "controlerdatatypes.h"
#include "ntitledform.h"

#include <QByteArray>
#include <QList>
#include <QPair>

class NCheckboxWidget;
class NComboNumericWidget;
class NComboTextWidget;
class NFlickableTextEdit;
class NGridLayout;
class NGroupBoxWidget;
class NIconWidget;
class NLabelWidget;

class SceneForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    static constexpr int RecordSize = 10;
    // What a scene-name slot holds of its SMS text, in bytes of the local 8-bit code page.
    static constexpr int SmsBytes = 7;
    static constexpr int AdvancedCount = 8;

    explicit SceneForm(QGraphicsItem *parent = nullptr);
    ~SceneForm() override;

    void retranslate() override;

    // The record the widgets describe now (bytes as the scene record lists them), fields the form cannot show or
    // the user did not change taken from the record last shown.
    QByteArray currentRecord() const;
    // The SMS editor's text cut, in whole characters, to what the slot holds.
    static QString fitSms(const QString &text);
    bool hasFreshBlock() const { return m_fresh; }

    NComboTextWidget *globalCombo() const { return m_global; }
    NFlickableTextEdit *renameEditor() const { return m_renameEdit; }
    NIconWidget *renameButton() const { return m_rename; }
    NIconWidget *saveButton() const { return m_save; }
    NComboTextWidget *lightCombo() const { return m_light; }
    NComboTextWidget *heatCombo() const { return m_heat; }
    NComboTextWidget *ingCombo() const { return m_ing; }
    NComboTextWidget *medCombo() const { return m_med; }
    NFlickableTextEdit *smsEditor() const { return m_sms; }
    NCheckboxWidget *repeatBox() const { return m_repeat; }
    NCheckboxWidget *dayBox(int day) const { return m_days.value(day); }
    NComboNumericWidget *hourSpin() const { return m_hour; }
    NComboNumericWidget *minuteSpin() const { return m_minute; }
    NComboTextWidget *switchCombo() const { return m_switch; }
    NCheckboxWidget *advancedBox(int n) const { return m_advanced.value(n); }
    NLabelWidget *ingLabel() const { return m_labels.value(2); }
    NLabelWidget *medLabel() const { return m_labels.value(3); }

signals:
    void CloseClicked();
    void closeSignal();

public slots:
    void readyToUpdateResVars(ScenesStruct value);
    void SaveCurrentGlobalScene();
    void RenameControlData();
    void closeControls();
    void SelectGlobalScene(int index);
    void changedLocale(QString locale);
    void onShown() override;
    void onHidden() override;

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // The values the widgets were given when a record was shown: a widget still holding its value was not changed.
    struct ShownValues
    {
        int light = 0;
        int heat = 0;
        int ing = 0;
        int med = 0;
        int hour = 0;
        int minute = 0;
        int switchIndex = 0;
        QString sms;
        bool smsPlaceholder = false;
    };

    void fillLists();
    void resetWidgets();
    void showRecord(int number);
    // The widgets as they are now stand for record: a field still showing its value is written back unchanged.
    void rememberShown(const QByteArray &record, const QString &sms, bool smsPlaceholder);
    void updateSaveEnabled();
    void smsEdited(const QString &text);
    void smsFocus(bool focused);
    static int sceneCode(int index, int sceneCount);
    static int sceneIndex(int code, int sceneCount, bool *shown);
    QString placeholder() const;

    NComboTextWidget *m_global;
    NFlickableTextEdit *m_renameEdit;
    NIconWidget *m_rename;
    NIconWidget *m_save;
    NComboTextWidget *m_light;
    NComboTextWidget *m_heat;
    NComboTextWidget *m_ing;
    NComboTextWidget *m_med;
    NFlickableTextEdit *m_sms;
    NLabelWidget *m_smsNote;
    NCheckboxWidget *m_repeat;
    QList<NCheckboxWidget *> m_days;
    NComboNumericWidget *m_hour;
    NComboNumericWidget *m_minute;
    NComboTextWidget *m_switch;
    QList<NCheckboxWidget *> m_advanced;
    QList<NLabelWidget *> m_labels;
    QList<NGroupBoxWidget *> m_groups;
    QImage m_background;

    ScenesStruct m_block;
    bool m_fresh = false;
    bool m_listening = false;
    bool m_settingSms = false;
    // Record last shown, in scene record byte order; empty while the widgets are reset.
    QByteArray m_shownRecord;
    ShownValues m_shownValues;
    int m_lightScenes = 0;
    int m_heatScenes = 0;
    QList<QPair<int, QString>> m_switches; // (switch number, text), combo entries 1..
    int m_advancedNamed = 0;
    NGridLayout *m_sceneGrid = nullptr;
};
