#pragma once

// Dependency-editing mode of a lighting room page: a touched switch or sensor is selected and the lamps linked to
// it are drawn highlighted; touching a lamp then links it to the selection or unlinks it. Its switch-type sub-mode
// (the toggle on the mode's bar) opens the switch-type dialog for a touched switch instead. The editor owns the
// mode's bar and dialog and decides the controller commands; the page sends them. GUI thread only.

#include <QObject>
#include <QStringList>
#include <functional>

class BaseControlV1;
class ControlerData;
class ExtToolWidget;
class LightControlV1;
class NGraphicsWidget;
class SwitchControlV1;
class SwitchTypeDialog;

class DependencyEditor : public QObject
{
    Q_OBJECT

public:
    // How the editor's commands leave: the page queues them into the link, or refuses them while stale.
    using Send = std::function<void(std::function<void(ControlerData *)>)>;

    DependencyEditor(NGraphicsWidget *host, const QString &switchTypeCaption, Send send);
    ~DependencyEditor() override;

    bool isOn() const { return m_on; }
    bool isSwitchTypeMode() const;
    int selectedSwitch() const { return m_selectedSwitch; }
    int selectedSensor() const { return m_selectedSensor; }
    NGraphicsWidget *bar() const { return m_bar; }
    ExtToolWidget *switchTypeToggle() const { return m_switchTypeToggle; }
    SwitchTypeDialog *switchDialog() const { return m_switchDialog; }

    // Turns the mode on or off; either way nothing is selected.
    void setOn(bool on);
    // Whether control is drawn as linked to the selection (a lamp), or as the selection (a switch or sensor).
    bool isHighlighted(const BaseControlV1 *control) const;
    bool isLampHighlighted(const LightControlV1 *lamp) const;
    // Lamps, switches and sensors: the controls the mode draws highlighted or not.
    static bool takesPart(const BaseControlV1 *control);

    // Touches while the mode is on. A switch that runs a scene cannot be selected.
    void switchTouched(const SwitchControlV1 *sw, const QStringList &scenes);
    void sensorTouched(int number);
    void lampTouched(const LightControlV1 *lamp, int index);

    // The switch-type dialog's buttons.
    void saveSwitchType();
    void closeSwitchDialog();

    void layout(qreal width, qreal height, qreal right, qreal top);

signals:
    // The selection changed: the page draws its highlights again.
    void selectionChanged();
    void switchSaveClicked();
    void switchCloseClicked();

private:
    void ensureSwitchDialog();

    NGraphicsWidget *m_host;
    Send m_send;
    NGraphicsWidget *m_bar = nullptr;
    ExtToolWidget *m_switchTypeToggle = nullptr;
    SwitchTypeDialog *m_switchDialog = nullptr;
    bool m_on = false;
    int m_selectedSwitch = -1;
    int m_selectedSensor = -1;
    int m_switchNumber = -1;
};
