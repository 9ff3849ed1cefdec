/*
 * Implements the dependency-editing mode. It keeps at most one positive selection, a switch number
 * or a sensor number (-1 when none), and answers highlight queries by comparing that selection
 * with each lamp's link fields. Touches become controller commands, which are handed to the page's
 * Send callback rather than run on a link directly. setOn resets the selection and shows or hides
 * the bar. switchTouched either selects a switch or, in switch-type mode, fills and shows a dialog
 * that is created on first use; that dialog's Save and Close buttons are forwarded as the editor's
 * own signals.
 */
#include "dependencyeditor.h"

#include "controlerdata.h"
#include "controltypes.h"
#include "exttoolwidget.h"
#include "lightcontrolv1.h"
#include "ncoreapp.h"
#include "ngraphicswidget.h"
#include "sensorcontrolv1.h"
#include "switchcontrolv1.h"
#include "switchtypedialog.h"

namespace {

// True when any of the lamp's three switch links equals number. A number of 0 or below never
// matches, so a lamp whose link fields hold 0 is not highlighted for a non-positive selection.
bool lampNamesSwitch(const LightControlV1 *lamp, int number)
{
    return number > 0 &&
           (lamp->linkSwitch1() == number || lamp->linkSwitch2() == number || lamp->linkSwitch3() == number);
}

} // namespace

// The bar is a child of host, hidden until setOn(true) and drawn at z 2. The checked state of the
// toggle inside it is what turns on the switch-type sub-mode.
DependencyEditor::DependencyEditor(NGraphicsWidget *host, const QString &switchTypeCaption, Send send)
    : QObject(host), m_host(host), m_send(std::move(send))
{
    m_bar = new NGraphicsWidget(host);
    m_bar->setObjectName(QStringLiteral("dependencyBar"));
    m_bar->setBackgroundColor(QColor(0, 0, 0, 170));
    m_bar->setCornerRadius(8);
    m_bar->setZValue(2);
    m_bar->setVisible(false);
    m_switchTypeToggle = new ExtToolWidget(true, m_bar);
    m_switchTypeToggle->setObjectName(QStringLiteral("switchTypeToggle"));
    m_switchTypeToggle->setCheckable(true);
    m_switchTypeToggle->setFont(NCoreApp::instance()->font(6));
    m_switchTypeToggle->setCaption(switchTypeCaption);
}

DependencyEditor::~DependencyEditor() = default;

// A checked toggle counts only while the mode is on; setOn(false) unchecks it as well.
bool DependencyEditor::isSwitchTypeMode() const
{
    return m_on && m_switchTypeToggle->isChecked();
}

// Both selections are cleared on every call, even when the state does not change, and
// selectionChanged is emitted so that the page redraws with no highlights.
void DependencyEditor::setOn(bool on)
{
    m_on = on;
    m_selectedSwitch = -1;
    m_selectedSensor = -1;
    if (!on)
        m_switchTypeToggle->setChecked(false);
    m_bar->setVisible(on);
    emit selectionChanged();
}

// A selected switch takes priority over a selected sensor, and the touch handlers keep at most one
// of them positive. Example: with switch 3 selected, a lamp with links 0, 3, 0 gives true.
bool DependencyEditor::isLampHighlighted(const LightControlV1 *lamp) const
{
    if (!m_on || !lamp)
        return false;
    if (m_selectedSwitch > 0)
        return lampNamesSwitch(lamp, m_selectedSwitch);
    if (m_selectedSensor > 0)
        return lamp->linkSensor() == m_selectedSensor;
    return false;
}

// Decides by controlType alone; a null control is given type 0.
bool DependencyEditor::takesPart(const BaseControlV1 *control)
{
    const int type = control ? control->controlType() : 0;
    return type == ControlTypes::Light || type == ControlTypes::Switch || type == ControlTypes::Sensor;
}

// The type check chooses the downcast. A switch or sensor is highlighted when it is itself the
// selection; a lamp is highlighted when it is linked to the selection.
bool DependencyEditor::isHighlighted(const BaseControlV1 *control) const
{
    if (!m_on || !control)
        return false;
    switch (control->controlType()) {
    case ControlTypes::Light:
        return isLampHighlighted(static_cast<const LightControlV1 *>(control));
    case ControlTypes::Switch:
        return m_selectedSwitch > 0 && static_cast<const SwitchControlV1 *>(control)->swcNumber() == m_selectedSwitch;
    case ControlTypes::Sensor:
        return m_selectedSensor > 0 && static_cast<const SensorControlV1 *>(control)->snrNumber() == m_selectedSensor;
    default:
        return false;
    }
}

// In switch-type mode the dialog gets the scenes, the switch's state mapped to 1 or 0, and its
// link value; the switch number is kept for saveSwitchType and the selection is left as it is.
// Otherwise a switch whose state is 1 is ignored, and any other switch becomes the selection and
// clears the sensor.
void DependencyEditor::switchTouched(const SwitchControlV1 *sw, const QStringList &scenes)
{
    if (!m_on || !sw)
        return;
    if (isSwitchTypeMode()) {
        ensureSwitchDialog();
        m_switchNumber = sw->swcNumber();
        m_switchDialog->setData(scenes, sw->state() == 1 ? 1 : 0, sw->linkValue());
        m_switchDialog->setVisible(true);
        return;
    }
    if (sw->state() == 1)
        return;
    m_selectedSwitch = sw->swcNumber();
    m_selectedSensor = -1;
    emit selectionChanged();
}

// The number is not checked: 0 or below selects nothing that highlights, but it still clears the
// switch selection.
void DependencyEditor::sensorTouched(int number)
{
    if (!m_on)
        return;
    m_selectedSensor = number;
    m_selectedSwitch = -1;
    emit selectionChanged();
}

// Toggles the link between this lamp and the selection, and leaves the selection in place without
// emitting anything. With a switch selected, a lamp already naming it gets a delete command and
// any other lamp gets an add. With a sensor selected, e.g. sensor 5, a lamp linked to 5 is sent 0
// and a lamp linked to 2 is sent 5.
void DependencyEditor::lampTouched(const LightControlV1 *lamp, int index)
{
    if (!m_on || !lamp)
        return;
    if (m_selectedSwitch > 0) {
        // The number and index are captured by value, so the command still holds them if it runs
        // after the selection has changed.
        const int number = m_selectedSwitch;
        if (isLampHighlighted(lamp))
            m_send([index, number](ControlerData *link) { link->DelSwitchFromLamp(index, number); });
        else
            m_send([index, number](ControlerData *link) { link->AddSwitchToLamp(index, number); });
    } else if (m_selectedSensor > 0) {
        const int number = isLampHighlighted(lamp) ? 0 : m_selectedSensor;
        m_send([index, number](ControlerData *link) { link->SetSensorToLight(index, number); });
    }
}

// Created on first need: it covers the whole host at z 10, starts hidden, and its buttons are
// forwarded as the editor's signals.
void DependencyEditor::ensureSwitchDialog()
{
    if (m_switchDialog)
        return;
    m_switchDialog = new SwitchTypeDialog(m_host);
    m_switchDialog->setZValue(10);
    m_switchDialog->setGeometry(0, 0, m_host->size().width(), m_host->size().height());
    m_switchDialog->setVisible(false);
    connect(m_switchDialog, &SwitchTypeDialog::CloseClicked, this, &DependencyEditor::switchCloseClicked);
    connect(m_switchDialog, &SwitchTypeDialog::SaveClicked, this, &DependencyEditor::switchSaveClicked);
}

// Hides the dialog first, then sends nothing if no switch was recorded, since m_switchNumber
// starts at -1. Type and scene code are read from the dialog now and captured by value.
void DependencyEditor::saveSwitchType()
{
    if (!m_switchDialog)
        return;
    m_switchDialog->setVisible(false);
    if (m_switchNumber < 1)
        return;
    const int number = m_switchNumber;
    const int type = m_switchDialog->switchType();
    const int code = m_switchDialog->sceneCode();
    m_send([number, type, code](ControlerData *link) { link->ChangeSwitchType(number, type, code); });
}

void DependencyEditor::closeSwitchDialog()
{
    if (m_switchDialog)
        m_switchDialog->setVisible(false);
}

// The bar is a fixed 170 by 56 box whose right edge lies at right. Example: right 800, top 10
// gives x 630..800 and y 10..66. The toggle fills the bar minus a 5-unit margin. width and height
// size only the dialog, and only once it exists.
void DependencyEditor::layout(qreal width, qreal height, qreal right, qreal top)
{
    const qreal barW = 170, barH = 56;
    m_bar->setGeometry(right - barW, top, barW, barH);
    m_switchTypeToggle->setGeometry(5, 5, barW - 10, barH - 10);
    if (m_switchDialog)
        m_switchDialog->setGeometry(0, 0, width, height);
}
