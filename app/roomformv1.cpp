#include "roomformv1.h"

#include "applogging.h"
#include "avcamcontrolv1.h"
#include "boolcontrolv1.h"
#include "btncontrolv1.h"
#include "bytecontrolv1.h"
#include "controlerdata.h"
#include "controltypes.h"
#include "dyntextcontrolv1.h"
#include "extavwidget.h"
#include "extboolbutton.h"
#include "extboolcontrol.h"
#include "extbytebutton.h"
#include "extbytecontrol.h"
#include "extheatwidget.h"
#include "extlightwidget.h"
#include "extmjpegwidget.h"
#include "extpalettewidget.h"
#include "extpincodewidget.h"
#include "extroomwidget.h"
#include "extsceneswidget.h"
#include "extscenewidget.h"
#include "extsensorwidget.h"
#include "extsliderwidget.h"
#include "extstatuswidget.h"
#include "extswitchwidget.h"
#include "extsystemwidget.h"
#include "exttextwidget.h"
#include "exttoolwidget.h"
#include "extweatherwidget.h"
#include "floorstructv1.h"
#include "heatcontrolv1.h"
#include "hslidercontrolv1.h"
#include "ipcamcontrolv1.h"
#include "lightcontrolv1.h"
#include "mainstructv1.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nimageutils.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "palettecontrolv1.h"
#include "pincodecontrolv1.h"
#include "resbtcontrolv1.h"
#include "roomstructv1.h"
#include "roomsv1.h"
#include "savescenedialog.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "statuscontrolv1.h"
#include "switchcontrolv1.h"
#include "switchtypedialog.h"
#include "systemcontrolv1.h"
#include "textcontrolv1.h"
#include "vslidercontrolv1.h"
#include "weathercontrolv1.h"

#include <QMetaObject>

namespace {

constexpr qreal BusyOpacity = 0.55;

bool adminMode()
{
    return NCoreApp::instance()->settings().value(NAppSettings::ShowSettings).toBool();
}

QString text(int id)
{
    return NCoreApp::instance()->locale().text(id);
}

QList<BaseRoomV1 *> childPages(BaseRoomV1 *page)
{
    QList<BaseRoomV1 *> children;
    if (auto *root = dynamic_cast<MainStructV1 *>(page)) {
        for (FloorStructV1 *floor : root->floors())
            children.append(floor);
    } else if (auto *floor = dynamic_cast<FloorStructV1 *>(page)) {
        for (RoomStructV1 *child : floor->rooms())
            children.append(child);
    }
    return children;
}

bool lampNamesSwitch(const LightControlV1 *lamp, int number)
{
    return number > 0 &&
           (lamp->linkSwitch1() == number || lamp->linkSwitch2() == number || lamp->linkSwitch3() == number);
}

} // namespace

RoomFormV1::RoomFormV1(BaseRoomV1 *room, QGraphicsItem *parent) : BaseForm(parent), m_room(room)
{
    m_background = new NImageWidget(this);
    m_background->setFillMode(NImageWidget::PreserveAspectCrop);
    m_background->setZValue(-1);
    m_caption = new NLabelWidget(this);
    QFont font = NCoreApp::instance()->font(1);
    font.setBold(true);
    m_caption->setFont(font);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_caption->setMargins(20, 0, 0, 0);

    m_content = new NGraphicsWidget(this);
    m_content->setObjectName(QStringLiteral("content"));

    m_dragLabel = new NLabelWidget(this);
    m_dragLabel->setObjectName(QStringLiteral("dragLabel"));
    m_dragLabel->setTextColor(QColor(0xf2, 0xb1, 0x34));
    m_dragLabel->setFont(NCoreApp::instance()->font(4));
    m_dragLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dragLabel->setZValue(3);
    m_dragLabel->setVisible(false);

    m_scenesBar = new ExtScenesWidget(this);
    m_scenesBar->setZValue(2);
    m_scenesBar->setVisible(false);
    connect(m_scenesBar, &ExtScenesWidget::GlobalScene1Click, this, &RoomFormV1::GlobalScene1);
    connect(m_scenesBar, &ExtScenesWidget::GlobalScene2Click, this, &RoomFormV1::GlobalScene2);
    connect(m_scenesBar, &ExtScenesWidget::GlobalScene3Click, this, &RoomFormV1::GlobalScene3);
    connect(m_scenesBar, &ExtScenesWidget::GlobalScene4Click, this, &RoomFormV1::GlobalScene4);
    connect(m_scenesBar, &ExtScenesWidget::GlobalAllOnClick, this, &RoomFormV1::GlobalAllOn);
    connect(m_scenesBar, &ExtScenesWidget::GlobalAllOffClick, this, &RoomFormV1::GlobalAllOff);
    connect(m_scenesBar, &ExtScenesWidget::SceneSaveClick, this, &RoomFormV1::SceneSave);
    connect(m_scenesBar, &ExtScenesWidget::EditDependanceClick, this, &RoomFormV1::EditDependance);
    connect(m_scenesBar, &ExtScenesWidget::AllHeatOnOffClick, this, &RoomFormV1::AllHeatOnOff);

    // The dependency bar: shown while dependency-editing mode is on; its toggle selects the switch-type sub-mode.
    m_dependencyBar = new NGraphicsWidget(this);
    m_dependencyBar->setObjectName(QStringLiteral("dependencyBar"));
    m_dependencyBar->setBackgroundColor(QColor(0, 0, 0, 170));
    m_dependencyBar->setCornerRadius(8);
    m_dependencyBar->setZValue(2);
    m_dependencyBar->setVisible(false);
    m_switchTypeToggle = new ExtToolWidget(true, m_dependencyBar);
    m_switchTypeToggle->setObjectName(QStringLiteral("switchTypeToggle"));
    m_switchTypeToggle->setCheckable(true);
    m_switchTypeToggle->setFont(NCoreApp::instance()->font(6));
    m_switchTypeToggle->setCaption(text(61145));

    buildPage();
    createBottomBar();
}

RoomFormV1::~RoomFormV1()
{
    if (m_live) {
        // A page deleted while shown must not stay the link's open room.
        ControlerData *link = &NCoreApp::instance()->controler();
        disconnect(link, nullptr, this, nullptr);
        link->closeRoom();
    }
}

QString RoomFormV1::caption() const
{
    return m_room ? m_room->textB() : QString();
}

NGraphicsWidget *RoomFormV1::widgetOf(const BaseControlV1 *record) const
{
    return record ? m_widgets.value(record->uid()) : nullptr;
}

bool RoomFormV1::isSwitchTypeMode() const
{
    return m_dependencyMode && m_switchTypeToggle->isChecked();
}

bool RoomFormV1::isLampHighlighted(const LightControlV1 *lamp) const
{
    if (!m_dependencyMode || !lamp)
        return false;
    if (m_selectedSwitch > 0)
        return lampNamesSwitch(lamp, m_selectedSwitch);
    if (m_selectedSensor > 0)
        return lamp->linkSensor() == m_selectedSensor;
    return false;
}

// ---- Building ---------------------------------------------------------------------------------------------------

void RoomFormV1::clearPage()
{
    for (const auto &entry : qAsConst(m_entries))
        delete entry.second;
    for (const auto &tile : qAsConst(m_childTiles))
        delete tile.second;
    m_entries.clear();
    m_shown.clear();
    m_childTiles.clear();
    m_statusEntries.clear();
    m_widgets.clear();
    m_tiles.clear();
}

void RoomFormV1::buildPage()
{
    clearPage();
    if (!m_room) {
        m_caption->setText(QString());
        setBackgroundColorName(QString());
        m_background->setVisible(false);
        return;
    }
    m_caption->setText(m_room->textB());
    const QColor captionColor(m_room->fontColor());
    m_caption->setTextColor(captionColor.isValid() ? captionColor : QColor(Qt::white));
    setBackgroundColorName(m_room->foneColor());
    const QImage background = NCoreApp::instance()->loadImage(m_room->image(), true);
    m_background->setImage(background);
    m_background->setVisible(!background.isNull());

    for (BaseControlV1 *control : m_room->controls()) {
        if (control && !control->isRemoved())
            addControlWidget(control);
    }
    for (BaseRoomV1 *child : childPages(m_room)) {
        if (child && !child->isRemoved())
            addRoomTile(child);
    }
    // Positions are percent of the content; pages laid out in pixels (any position past 100) keep their pixels,
    // so that hand-written and generated projects show as they were drawn.
    m_pixelPage = false;
    for (const auto &entry : qAsConst(m_entries))
        m_pixelPage = m_pixelPage || entry.first->posX() > 100 || entry.first->posY() > 100;
    for (const auto &tile : qAsConst(m_childTiles))
        m_pixelPage = m_pixelPage || tile.first->posX() > 100 || tile.first->posY() > 100;
    placeChildren();
}

void RoomFormV1::reloadRoom()
{
    closeDialogs();
    setDependencyMode(false);
    buildPage();
    if (m_live) {
        setupScenesBar();
        resendRoom();
    }
}

void RoomFormV1::addRoomTile(BaseRoomV1 *child)
{
    auto *tile = new ExtRoomWidget(m_content);
    tile->setRoom(child);
    connect(tile, &NBaseWidget::clicked, this, &RoomFormV1::RoomClick);
    connect(tile, &NBaseWidget::moveEmit, this, &RoomFormV1::moveRequest);
    connect(tile, &NBaseWidget::startDrag, this, &RoomFormV1::DragWidget);
    connect(tile, &NBaseWidget::endDrag, this, &RoomFormV1::EndDragWidget);
    m_childTiles.append(qMakePair(child, tile));
    m_tiles.append(tile);
}

void RoomFormV1::addControlWidget(BaseControlV1 *control)
{
    NBaseWidget *widget = nullptr;
    switch (control->controlType()) {
    case ControlTypes::Switch: {
        auto *w = new ExtSwitchWidget(m_content);
        w->setControl(static_cast<SwitchControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::SwitchClick);
        widget = w;
        break;
    }
    case ControlTypes::Sensor: {
        auto *w = new ExtSensorWidget(m_content);
        w->setControl(static_cast<SensorControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::SensorClick);
        widget = w;
        break;
    }
    case ControlTypes::Text: {
        auto *w = new ExtTextWidget(m_content);
        w->setControl(static_cast<TextControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::TextClicked);
        widget = w;
        break;
    }
    case ControlTypes::System: {
        auto *w = new ExtSystemWidget(m_content);
        w->setControl(static_cast<SystemControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::showSystem);
        m_tiles.append(w);
        widget = w;
        break;
    }
    case ControlTypes::Weather: {
        auto *w = new ExtWeatherWidget(m_content);
        w->setBaseUrl(QUrl(NCoreApp::instance()->settings().weatherUrl()));
        w->setControl(static_cast<WeatherControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::WeathrClick);
        widget = w;
        break;
    }
    case ControlTypes::IpCam: {
        auto *w = new ExtMjpegWidget(m_content);
        w->setControl(static_cast<IpCamControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::IpcamClick);
        widget = w;
        break;
    }
    case ControlTypes::AVCam: {
        auto *w = new ExtAVWidget(m_content);
        w->setControl(static_cast<AVCamControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::AvcamClick);
        widget = w;
        break;
    }
    case ControlTypes::Pincode: {
        auto *w = new ExtPincodeWidget(m_content);
        w->setControl(static_cast<PincodeControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::PincodeClick);
        connect(w, &ExtPincodeWidget::ValueChange, this, &RoomFormV1::PincodeValueChange);
        widget = w;
        break;
    }
    case ControlTypes::Status: {
        auto *w = new ExtStatusWidget(m_content);
        w->setControl(static_cast<StatusControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::StatusClick);
        m_statusEntries.append(qMakePair(control, static_cast<NGraphicsWidget *>(w)));
        widget = w;
        break;
    }
    case ControlTypes::Bool: {
        auto *w = new ExtBoolControl(m_content);
        w->setControl(static_cast<BoolControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::BoolButtonClicked);
        widget = w;
        break;
    }
    case ControlTypes::Btn: {
        auto *w = new ExtBoolButton(m_content);
        w->setControl(static_cast<BtnControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::BtnButtonClicked);
        widget = w;
        break;
    }
    case ControlTypes::Byte: {
        auto *w = new ExtByteControl(m_content);
        w->setControl(static_cast<ByteControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::ByteControlClicked);
        connect(w, &ExtByteControl::ValueChange, this, &RoomFormV1::ByteButtonValueChange);
        widget = w;
        break;
    }
    case ControlTypes::Heat: {
        auto *w = new ExtHeatWidget(m_content);
        w->setControl(static_cast<HeatControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::HeatClick);
        connect(w, &ExtHeatWidget::ValueChange, this, &RoomFormV1::HeatTemp);
        widget = w;
        break;
    }
    case ControlTypes::Light: {
        auto *w = new ExtLightWidget(m_content);
        w->setControl(static_cast<LightControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::LightClick);
        connect(w, &ExtLightWidget::BrightnessChanged, this, &RoomFormV1::LightBrightChange);
        widget = w;
        break;
    }
    case ControlTypes::Resbt: {
        auto *w = new ExtByteButton(m_content);
        w->setControl(static_cast<ResbtControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::ByteButtonClicked);
        connect(w, &ExtByteButton::ValueChange, this, &RoomFormV1::ResbtValueChange);
        widget = w;
        break;
    }
    case ControlTypes::DynText: {
        auto *w = new ExtTextWidget(m_content);
        w->setControl(static_cast<DynTextControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::TextClicked);
        connect(w, &ExtTextWidget::textChanged, this, &RoomFormV1::TextWriterChanged);
        widget = w;
        break;
    }
    case ControlTypes::HSlider:
    case ControlTypes::VSlider: {
        const bool horizontal = control->controlType() == ControlTypes::HSlider;
        auto *w = new ExtSliderWidget(horizontal ? 1 : 2, m_content);
        if (horizontal)
            w->setControl(static_cast<HSliderControlV1 *>(control));
        else
            w->setControl(static_cast<VSliderControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::ByteControlClicked);
        connect(w, &ExtSliderWidget::valueChanged, this, &RoomFormV1::SliderValueChange);
        widget = w;
        break;
    }
    case ControlTypes::Palette: {
        auto *w = new ExtPaletteWidget(m_content);
        w->setControl(static_cast<PaletteControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::PaletteClick);
        connect(w, &ExtPaletteWidget::colorChanged, this, &RoomFormV1::PaletteValueChanged);
        widget = w;
        break;
    }
    case ControlTypes::SceneCnt: {
        auto *w = new ExtSceneWidget(m_content);
        w->setControl(static_cast<SceneControlV1 *>(control));
        connect(w, &NBaseWidget::clicked, this, &RoomFormV1::SceneClick);
        connect(w, &ExtSceneWidget::valueChanged, this, &RoomFormV1::SceneValueChanged);
        connect(w, &ExtSceneWidget::valuesEdited, this, &RoomFormV1::SceneValueEdited);
        widget = w;
        break;
    }
    default:
        qCDebug(lcApp) << "no widget for control type" << control->controlType() << control->name();
        return;
    }
    connect(widget, &NBaseWidget::moveEmit, this, &RoomFormV1::moveRequest);
    connect(widget, &NBaseWidget::startDrag, this, &RoomFormV1::DragWidget);
    connect(widget, &NBaseWidget::endDrag, this, &RoomFormV1::EndDragWidget);
    m_entries.append(qMakePair(control, static_cast<NGraphicsWidget *>(widget)));
    m_widgets.insert(control->uid(), widget);
}

QPointF RoomFormV1::recordToPoint(double x, double y) const
{
    if (m_pixelPage)
        return QPointF(x, y);
    const QSizeF size = m_content->size();
    return NImageUtils::percentToPoint(x, y, size.width(), size.height());
}

QPointF RoomFormV1::pointToRecord(const QPointF &point) const
{
    if (m_pixelPage)
        return point;
    const QSizeF size = m_content->size();
    return NImageUtils::pointToPercent(point.x(), point.y(), size.width(), size.height());
}

void RoomFormV1::placeChildren()
{
    for (const auto &entry : qAsConst(m_entries)) {
        auto *widget = static_cast<NBaseWidget *>(entry.second);
        if (!widget->isDragging())
            widget->setPos(recordToPoint(entry.first->posX(), entry.first->posY()));
    }
    for (const auto &tile : qAsConst(m_childTiles)) {
        if (!tile.second->isDragging())
            tile.second->setPos(recordToPoint(tile.first->posX(), tile.first->posY()));
    }
}

// ---- Showing and hiding ----------------------------------------------------------------------------------------

void RoomFormV1::onShown()
{
    BaseForm::onShown();
    showRoom();
}

void RoomFormV1::onHidden()
{
    BaseForm::onHidden();
    hideRoom();
}

void RoomFormV1::showRoom()
{
    if (!m_room)
        return;
    const QImage background = NCoreApp::instance()->loadImage(m_room->image(), true);
    m_background->setImage(background);
    m_background->setVisible(!background.isNull());
    m_dragLabel->setText(QString());
    m_dragLabel->setVisible(adminMode());
    setupScenesBar();
    clearBusy();
    ControlerData *link = &NCoreApp::instance()->controler();
    link->setRoom(m_room);
    if (!m_live) {
        connect(link, &ControlerData::ReadyUpdateControls, this, &RoomFormV1::ReadyUpdateControls,
                Qt::QueuedConnection);
        connect(link, &ControlerData::ControlDataWriten, this, &RoomFormV1::ControlDataWriten, Qt::QueuedConnection);
        connect(link, &BaseTCPModbus::controlerStateChanged, this, &RoomFormV1::controlerStateChanged,
                Qt::QueuedConnection);
        connect(link, &ControlerData::controlerAnswering, this, &RoomFormV1::controlerAnswering,
                Qt::QueuedConnection);
        m_live = true;
    }
    // A page shown while the controller does not answer stays marked until fresh data comes.
    setStale(!link->isAnswering());
}

void RoomFormV1::hideRoom()
{
    if (m_dragged)
        m_dragged->ungrabMouse();
    m_dragged.clear();
    m_dragLabel->setText(QString());
    closeDialogs();
    setDependencyMode(false);
    if (!m_live)
        return;
    ControlerData *link = &NCoreApp::instance()->controler();
    disconnect(link, &ControlerData::ReadyUpdateControls, this, &RoomFormV1::ReadyUpdateControls);
    disconnect(link, &ControlerData::ControlDataWriten, this, &RoomFormV1::ControlDataWriten);
    disconnect(link, &BaseTCPModbus::controlerStateChanged, this, &RoomFormV1::controlerStateChanged);
    disconnect(link, &ControlerData::controlerAnswering, this, &RoomFormV1::controlerAnswering);
    m_live = false;
    link->closeRoom();
}

void RoomFormV1::setupScenesBar()
{
    if (!m_room)
        return;
    RoomsV1 &rooms = NCoreApp::instance()->rooms();
    // The bar reports its buttons by their effective visibility: it must be shown while they are set up.
    m_scenesBar->setVisible(true);
    for (int i = 0; i < ExtScenesWidget::ButtonCount; ++i)
        m_scenesBar->setButtonVisible(i, false);
    const int kind = m_room->projectKind();
    const int structKind = m_room->structKind();
    const BaseRoomV1 *source = nullptr;
    QList<int> shown;
    const QList<int> scenes{ExtScenesWidget::Scene1, ExtScenesWidget::Scene2, ExtScenesWidget::Scene3,
                            ExtScenesWidget::Scene4, ExtScenesWidget::AllOn,  ExtScenesWidget::AllOff};
    if (kind == BaseRoomV1::LIGHT && structKind == 1) {
        shown = scenes;
        shown << ExtScenesWidget::Save << ExtScenesWidget::Dependencies;
        source = m_room;
    } else if (kind == BaseRoomV1::LIGHT && structKind == 3 && m_room->showScenes()) {
        shown = scenes;
        source = m_room;
    } else if (kind == BaseRoomV1::HEAT && structKind == 3) {
        shown = scenes;
        shown << ExtScenesWidget::Save;
        source = m_room;
    } else if (kind == BaseRoomV1::HEAT && structKind == 2) {
        shown = scenes;
        shown << ExtScenesWidget::Save;
        source = rooms.heatProject();
    }
    for (int which : qAsConst(shown))
        m_scenesBar->setButtonVisible(which, true);
    if (source && source->scenes().size() >= 4) {
        for (int i = 0; i < 4; ++i)
            m_scenesBar->setSceneCaption(i + 1, source->scenes().at(i));
    }
    m_scenesBar->button(ExtScenesWidget::Dependencies)->setCheckable(true);
    m_scenesBar->button(ExtScenesWidget::Dependencies)->setChecked(m_dependencyMode);
    m_scenesBar->arrange();
    m_scenesBar->setVisible(m_room->showScenes() && !shown.isEmpty());
    geometryChanged(geometry(), geometry());
}

// ---- Controller signals ----------------------------------------------------------------------------------------

void RoomFormV1::ReadyUpdateControls(QList<SubsUpdate> answer, int offset)
{
    if (!m_room || !m_live)
        return;
    m_room->applyBlocks(SubsUpdate::toRegisterBlocks(answer), offset);
    if (m_stale)
        setStale(false);
    if (m_shown.size() != m_entries.size())
        m_shown = QVector<QByteArray>(m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        BaseControlV1 *control = m_entries.at(i).first;
        if (control->isLive()) {
            auto *dynamic = static_cast<DynamicControlV1 *>(control);
            // A control with a command on its way keeps what the user set until the link reports the write.
            if (dynamic->dataValid())
                continue;
            // Most polls repeat most values: an unchanged record needs no new text layout or repaint.
            const QByteArray data = dynamic->data();
            if (!m_shown.at(i).isNull() && data == m_shown.at(i))
                continue;
            m_shown[i] = data.isNull() ? QByteArray("") : data;
        }
        refreshWidget(control, m_entries.at(i).second);
    }
}

void RoomFormV1::forgetShown(const BaseControlV1 *control)
{
    for (int i = 0; i < m_entries.size() && i < m_shown.size(); ++i) {
        if (m_entries.at(i).first == control)
            m_shown[i] = QByteArray();
    }
}

void RoomFormV1::refreshWidget(BaseControlV1 *control)
{
    if (NGraphicsWidget *widget = widgetOf(control))
        refreshWidget(control, widget);
}

void RoomFormV1::refreshWidget(BaseControlV1 *control, NGraphicsWidget *widget)
{
    if (!widget)
        return;
    switch (control->controlType()) {
    case ControlTypes::Switch:
        static_cast<ExtSwitchWidget *>(widget)->updateControl(static_cast<SwitchControlV1 *>(control));
        static_cast<ExtSwitchWidget *>(widget)->setHighlighted(m_dependencyMode && m_selectedSwitch > 0 &&
                                                               static_cast<SwitchControlV1 *>(control)->swcNumber() ==
                                                                   m_selectedSwitch);
        break;
    case ControlTypes::Sensor:
        static_cast<ExtSensorWidget *>(widget)->updateControl(static_cast<SensorControlV1 *>(control));
        static_cast<ExtSensorWidget *>(widget)->setHighlighted(m_dependencyMode && m_selectedSensor > 0 &&
                                                               static_cast<SensorControlV1 *>(control)->snrNumber() ==
                                                                   m_selectedSensor);
        break;
    case ControlTypes::Bool:
        static_cast<ExtBoolControl *>(widget)->updateControl(static_cast<BoolControlV1 *>(control));
        break;
    case ControlTypes::Btn:
        static_cast<ExtBoolButton *>(widget)->updateControl(static_cast<BtnControlV1 *>(control));
        break;
    case ControlTypes::Byte:
        static_cast<ExtByteControl *>(widget)->updateControl(static_cast<ByteControlV1 *>(control));
        break;
    case ControlTypes::Heat:
        static_cast<ExtHeatWidget *>(widget)->updateControl(static_cast<HeatControlV1 *>(control));
        break;
    case ControlTypes::Light: {
        auto *lamp = static_cast<LightControlV1 *>(control);
        auto *w = static_cast<ExtLightWidget *>(widget);
        w->updateControl(lamp);
        w->setHighlighted(isLampHighlighted(lamp));
        break;
    }
    case ControlTypes::Resbt:
        static_cast<ExtByteButton *>(widget)->updateControl(static_cast<ResbtControlV1 *>(control));
        break;
    case ControlTypes::DynText:
        static_cast<ExtTextWidget *>(widget)->updateControl(static_cast<DynTextControlV1 *>(control));
        break;
    case ControlTypes::HSlider:
        static_cast<ExtSliderWidget *>(widget)->updateControl(static_cast<HSliderControlV1 *>(control));
        break;
    case ControlTypes::VSlider:
        static_cast<ExtSliderWidget *>(widget)->updateControl(static_cast<VSliderControlV1 *>(control));
        break;
    case ControlTypes::Palette:
        static_cast<ExtPaletteWidget *>(widget)->updateControl(static_cast<PaletteControlV1 *>(control));
        break;
    case ControlTypes::SceneCnt:
        static_cast<ExtSceneWidget *>(widget)->updateControl(static_cast<SceneControlV1 *>(control));
        break;
    default:
        break;
    }
}

void RoomFormV1::ControlDataWriten(int index)
{
    auto latest = m_latest.find(index);
    if (latest != m_latest.end()) {
        if (latest->hasNext && m_live && !m_stale) {
            // The drag went on while the last write was on its way: its latest value goes now, under the same mark.
            latest->sent = latest->next;
            latest->hasNext = false;
            const int value = latest->sent;
            invoke(latest->method, Q_ARG(int, index), Q_ARG(int, value));
            return;
        }
        m_latest.erase(latest);
    }
    setBusy(index, false);
}

void RoomFormV1::controlerAnswering(bool answering)
{
    if (!answering)
        setStale(true);
}

void RoomFormV1::setStale(bool stale)
{
    m_stale = stale;
    if (!m_room)
        return;
    if (!stale) {
        // Everything is drawn again from the first fresh poll, also what a refused touch left on screen.
        m_shown.clear();
    }
    for (const auto &entry : qAsConst(m_entries)) {
        BaseControlV1 *control = entry.first;
        if (!control->isLive())
            continue;
        const bool busy = static_cast<DynamicControlV1 *>(control)->dataValid();
        entry.second->setOpacity(stale || busy ? BusyOpacity : 1.0);
    }
}

void RoomFormV1::controlerStateChanged(QAbstractSocket::SocketState state, int ipadr)
{
    Q_UNUSED(ipadr)
    if (!m_room)
        return;
    clearBusy();
    if (state != QAbstractSocket::ConnectedState)
        setStale(true);
    for (const auto &entry : qAsConst(m_statusEntries))
        static_cast<ExtStatusWidget *>(entry.second)->setStatus(int(state));
}

void RoomFormV1::setBusy(int index, bool busy)
{
    if (!m_room)
        return;
    BaseControlV1 *control = m_room->controlAt(index);
    if (!control)
        return;
    // A stale page sends nothing, so nothing is on its way to wait for.
    if (busy && m_stale)
        return;
    if (busy) {
        ++m_pending[index];
    } else {
        auto it = m_pending.find(index);
        if (it != m_pending.end() && --it.value() > 0)
            return;
        m_pending.remove(index);
    }
    m_room->setDataValid(index, busy);
    if (!busy)
        forgetShown(control);
    if (NGraphicsWidget *widget = widgetOf(control)) {
        const bool marked = control->isLive() && static_cast<DynamicControlV1 *>(control)->dataValid();
        widget->setOpacity(marked ? BusyOpacity : 1.0);
    }
}

void RoomFormV1::clearBusy()
{
    m_pending.clear();
    m_latest.clear();
    m_shown.clear();
    if (!m_room)
        return;
    m_room->clearDataValid();
    for (const auto &entry : qAsConst(m_entries))
        entry.second->setOpacity(1.0);
}

// ---- User changes ----------------------------------------------------------------------------------------------

BaseControlV1 *RoomFormV1::senderControl(int *index) const
{
    *index = -1;
    auto *widget = qobject_cast<NGraphicsWidget *>(sender());
    if (!widget || !m_room)
        return nullptr;
    const int found = m_room->indexOfUid(widget->objectName());
    BaseControlV1 *control = m_room->controlAt(found);
    if (!control || control->isRemoved())
        return nullptr;
    *index = found;
    return control;
}

void RoomFormV1::invoke(const char *method, QGenericArgument a, QGenericArgument b, QGenericArgument c,
                        QGenericArgument d, QGenericArgument e)
{
    if (m_stale) {
        qCDebug(lcApp) << "page not live; command not sent:" << method;
        return;
    }
    if (!QMetaObject::invokeMethod(&NCoreApp::instance()->controler(), method, Qt::AutoConnection, a, b, c, d, e))
        qCWarning(lcApp) << "controller operation not invoked:" << method;
}

void RoomFormV1::RoomClick()
{
    auto *tile = qobject_cast<ExtRoomWidget *>(sender());
    if (!tile || !m_room)
        return;
    for (const auto &entry : qAsConst(m_childTiles)) {
        // The page worker finds pages by their caption.
        if (entry.second == tile)
            emit gotoRoom(BaseRoomV1::TYPESYSTEM(entry.first->projectKind()), entry.first->textB());
    }
}

void RoomFormV1::LightClick()
{
    int index;
    auto *lamp = dynamic_cast<LightControlV1 *>(senderControl(&index));
    if (!lamp || !qobject_cast<ExtLightWidget *>(sender()))
        return;
    if (m_dependencyMode) {
        if (m_selectedSwitch > 0) {
            const int number = m_selectedSwitch;
            if (isLampHighlighted(lamp))
                invoke("DelSwitchFromLamp", Q_ARG(int, index), Q_ARG(int, number));
            else
                invoke("AddSwitchToLamp", Q_ARG(int, index), Q_ARG(int, number));
        } else if (m_selectedSensor > 0) {
            const int number = isLampHighlighted(lamp) ? 0 : m_selectedSensor;
            invoke("SetSensorToLight", Q_ARG(int, index), Q_ARG(int, number));
        }
        return;
    }
    if (lamp->offFlag())
        invoke("EnableLight", Q_ARG(int, index));
    else
        invoke("DisableLight", Q_ARG(int, index));
    for (int number : {int(lamp->linkSwitch1()), int(lamp->linkSwitch2()), int(lamp->linkSwitch3())}) {
        if (SwitchControlV1 *sw = m_room->switchByNumber(number)) {
            if (NGraphicsWidget *w = widgetOf(sw))
                w->update();
        }
    }
    if (SensorControlV1 *sensor = m_room->sensorByNumber(lamp->linkSensor())) {
        if (NGraphicsWidget *w = widgetOf(sensor))
            w->update();
    }
}

void RoomFormV1::SwitchClick()
{
    int index;
    auto *sw = dynamic_cast<SwitchControlV1 *>(senderControl(&index));
    if (!sw || !qobject_cast<ExtSwitchWidget *>(sender()))
        return;
    if (m_dependencyMode) {
        if (isSwitchTypeMode()) {
            openSwitchTypeDialog(sw);
            return;
        }
        if (sw->state() == 1)
            return;
        m_selectedSwitch = sw->swcNumber();
        m_selectedSensor = -1;
        repaintDependencies();
        return;
    }
    if (sw->state() == 1) {
        runScene(sw->linkValue());
        return;
    }
    const int number = sw->swcNumber();
    invoke("SwitchLightClick", Q_ARG(int, number));
}

void RoomFormV1::SensorClick()
{
    int index;
    auto *sensor = dynamic_cast<SensorControlV1 *>(senderControl(&index));
    if (!sensor || !qobject_cast<ExtSensorWidget *>(sender()))
        return;
    if (m_dependencyMode) {
        m_selectedSensor = sensor->snrNumber();
        m_selectedSwitch = -1;
        repaintDependencies();
        return;
    }
    const int number = sensor->snrNumber();
    invoke("SensorClick", Q_ARG(int, number));
}

void RoomFormV1::ByteButtonClicked() {}
void RoomFormV1::ByteControlClicked() {}

void RoomFormV1::BoolButtonClicked()
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Bool)
        return;
    setBusy(index, true);
    invoke("BoolClick", Q_ARG(int, index));
}

void RoomFormV1::BtnButtonClicked()
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Btn)
        return;
    invoke("BoolButton1Click", Q_ARG(int, index));
}

void RoomFormV1::TextClicked() {}
void RoomFormV1::IpcamClick() {}
void RoomFormV1::AvcamClick() {}
void RoomFormV1::HeatClick() {}
void RoomFormV1::WeathrClick() {}
void RoomFormV1::HSliderClick() {}
void RoomFormV1::VSliderClick() {}
void RoomFormV1::PincodeClick() {}
void RoomFormV1::PaletteClick() {}
void RoomFormV1::SceneClick() {}
void RoomFormV1::StatusClick() {}

void RoomFormV1::showSystem()
{
    int index;
    auto *system = dynamic_cast<SystemControlV1 *>(senderControl(&index));
    if (!system || !qobject_cast<ExtSystemWidget *>(sender()))
        return;
    emit gotoSystem(RoomConstantsV1::FormNumbers(system->systType()), system->fileName());
}

void RoomFormV1::HeatTemp(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Heat)
        return;
    setBusy(index, true);
    invoke("ChangeHeatTemp", Q_ARG(int, index), Q_ARG(int, value));
}

void RoomFormV1::LightBrightChange(int bright)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Light)
        return;
    sendLatest(index, bright, static_cast<LightControlV1 *>(control)->level(), "ChangeLightBright");
}

void RoomFormV1::sendLatest(int index, int value, int current, const char *method)
{
    if (m_stale)
        return;
    auto latest = m_latest.find(index);
    if (latest != m_latest.end()) {
        const int ahead = latest->hasNext ? latest->next : latest->sent;
        if (value == ahead)
            return;
        latest->hasNext = value != latest->sent;
        latest->next = value;
        return;
    }
    if (value == current && m_pending.value(index) == 0)
        return;
    LatestWrite write;
    write.method = method;
    write.sent = value;
    m_latest.insert(index, write);
    setBusy(index, true);
    invoke(method, Q_ARG(int, index), Q_ARG(int, value));
}

void RoomFormV1::ByteButtonValueChange(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Byte)
        return;
    setBusy(index, true);
    invoke("ByteControlChange", Q_ARG(int, index), Q_ARG(int, value));
}

void RoomFormV1::ResbtValueChange(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Resbt)
        return;
    invoke("ByteControlChange", Q_ARG(int, index), Q_ARG(int, value));
}

void RoomFormV1::SliderValueChange(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control ||
        (control->controlType() != ControlTypes::HSlider && control->controlType() != ControlTypes::VSlider))
        return;
    quint32 current = 0;
    const bool known = static_cast<DynamicControlV1 *>(control)->readByTypeD(&current);
    sendLatest(index, value, known ? int(current) : -1, "ByteControlChange");
}

void RoomFormV1::TextWriterChanged(QString text)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::DynText)
        return;
    invoke("TextWriteControlChange", Q_ARG(int, index), Q_ARG(QString, text));
}

void RoomFormV1::PincodeValueChange(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Pincode)
        return;
    setBusy(index, true);
    invoke("ByteControlChange", Q_ARG(int, index), Q_ARG(int, value));
}

void RoomFormV1::PaletteValueChanged(QColor color)
{
    int index;
    auto *palette = dynamic_cast<PaletteControlV1 *>(senderControl(&index));
    if (!palette)
        return;
    const int r = color.red(), g = color.green(), b = color.blue();
    const int w = qMin(r, qMin(g, b));
    setBusy(index, true);
    if (palette->lmpNumber() < 1) {
        // r, g, b and w as the four bytes of one value, low byte first.
        const int value = int(quint32(r) | quint32(g) << 8 | quint32(b) << 16 | quint32(w) << 24);
        invoke("ByteControlChange", Q_ARG(int, index), Q_ARG(int, value));
    } else {
        invoke("ChangePaletteBright", Q_ARG(int, index), Q_ARG(int, r / 25), Q_ARG(int, g / 25), Q_ARG(int, b / 25),
               Q_ARG(int, w / 25));
    }
}

void RoomFormV1::SceneValueChanged(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::SceneCnt)
        return;
    setBusy(index, true);
    invoke("ByteControlChange", Q_ARG(int, index), Q_ARG(int, value));
}

void RoomFormV1::SceneValueEdited()
{
    int index;
    auto *scene = dynamic_cast<SceneControlV1 *>(senderControl(&index));
    auto *widget = qobject_cast<ExtSceneWidget *>(sender());
    if (!scene || !widget)
        return;
    QList<SceneControlV1::SceneItem> items;
    for (const ExtSceneWidget::Entry &entry : widget->entries()) {
        SceneControlV1::SceneItem item;
        item.value = entry.first;
        item.text = entry.second;
        items.append(item);
    }
    scene->setSceneItems(items);
    m_room->setIsModified(true);
}

// ---- House-level buttons ---------------------------------------------------------------------------------------

void RoomFormV1::runScene(int scene)
{
    switch (scene) {
    case 1:
        GlobalScene1();
        break;
    case 2:
        GlobalScene2();
        break;
    case 3:
        GlobalScene3();
        break;
    case 4:
        GlobalScene4();
        break;
    default:
        break;
    }
}

void RoomFormV1::GlobalAllOn()
{
    if (!m_room)
        return;
    const int number = m_room->number();
    if (m_room->projectKind() == BaseRoomV1::LIGHT && m_room->structKind() == 1)
        invoke("LightOnInRoom", Q_ARG(int, number));
    else if (m_room->projectKind() == BaseRoomV1::LIGHT && m_room->structKind() == 3)
        invoke("GlobalOnActivate");
    else if (m_room->projectKind() == BaseRoomV1::HEAT && m_room->structKind() >= 2)
        invoke("GlobalHeatOnActivate");
}

void RoomFormV1::GlobalAllOff()
{
    if (!m_room)
        return;
    const int number = m_room->number();
    if (m_room->projectKind() == BaseRoomV1::LIGHT && m_room->structKind() == 1)
        invoke("LightOffInRoom", Q_ARG(int, number));
    else if (m_room->projectKind() == BaseRoomV1::LIGHT && m_room->structKind() == 3)
        invoke("GlobalOffActivate");
    else if (m_room->projectKind() == BaseRoomV1::HEAT && m_room->structKind() >= 2)
        invoke("GlobalHeatOffActivate");
}

namespace {
const char *const RoomScenes[] = {"Miniscene1InRoom", "Miniscene2InRoom", "Miniscene3InRoom", "Miniscene4InRoom"};
const char *const LightScenes[] = {"GlobalScene1Activate", "GlobalScene2Activate", "GlobalScene3Activate",
                                   "GlobalScene4Activate"};
const char *const HeatScenes[] = {"GlobalHeatScene1Activate", "GlobalHeatScene2Activate", "GlobalHeatScene3Activate",
                                  "GlobalHeatScene4Activate"};
} // namespace

#define ROOM_SCENE_SLOT(n)                                                                                             \
    void RoomFormV1::GlobalScene##n()                                                                                  \
    {                                                                                                                  \
        if (!m_room)                                                                                                   \
            return;                                                                                                    \
        const int number = m_room->number();                                                                           \
        if (m_room->projectKind() == BaseRoomV1::LIGHT && m_room->structKind() == 1)                                   \
            invoke(RoomScenes[n - 1], Q_ARG(int, number));                                                             \
        else if (m_room->projectKind() == BaseRoomV1::LIGHT && m_room->structKind() == 3)                              \
            invoke(LightScenes[n - 1]);                                                                                \
        else if (m_room->projectKind() == BaseRoomV1::HEAT && m_room->structKind() >= 2)                               \
            invoke(HeatScenes[n - 1]);                                                                                 \
    }

ROOM_SCENE_SLOT(1)
ROOM_SCENE_SLOT(2)
ROOM_SCENE_SLOT(3)
ROOM_SCENE_SLOT(4)

#undef ROOM_SCENE_SLOT

// The controller has house-wide heating on and off only; the ECO toggle and the floor buttons use those.
void RoomFormV1::AllHeatOnOff()
{
    m_heatEco = !m_heatEco;
    invoke(m_heatEco ? "GlobalHeatOffActivate" : "GlobalHeatOnActivate");
}

void RoomFormV1::AllHeatFloorOn()
{
    invoke("GlobalHeatOnActivate");
}

void RoomFormV1::AllHeatFloorOff()
{
    invoke("GlobalHeatOffActivate");
}

void RoomFormV1::ensureSaveDialog()
{
    if (m_saveDialog)
        return;
    m_saveDialog = new SaveSceneDialog(this);
    m_saveDialog->setZValue(10);
    m_saveDialog->setGeometry(0, 0, size().width(), size().height());
    m_saveDialog->setVisible(false);
    connect(m_saveDialog, &SaveSceneDialog::CloseClicked, this, &RoomFormV1::DialogDontSave);
    connect(m_saveDialog, &SaveSceneDialog::SaveClicked, this, &RoomFormV1::DialogSaveOK);
}

void RoomFormV1::ensureSwitchDialog()
{
    if (m_switchDialog)
        return;
    m_switchDialog = new SwitchTypeDialog(this);
    m_switchDialog->setZValue(10);
    m_switchDialog->setGeometry(0, 0, size().width(), size().height());
    m_switchDialog->setVisible(false);
    connect(m_switchDialog, &SwitchTypeDialog::CloseClicked, this, &RoomFormV1::SwitchClose);
    connect(m_switchDialog, &SwitchTypeDialog::SaveClicked, this, &RoomFormV1::SwitchSave);
}

void RoomFormV1::SceneSave()
{
    if (!m_room)
        return;
    ensureSaveDialog();
    m_saveDialog->setRoom(m_room);
    m_saveDialog->setVisible(true);
}

void RoomFormV1::DialogSaveOK()
{
    if (!m_room || !m_saveDialog)
        return;
    const int global = m_saveDialog->globalScene();
    const int mini = m_saveDialog->miniScene();
    const int number = m_room->number();
    if (m_room->projectKind() == BaseRoomV1::LIGHT && mini > 0)
        invoke("SaveGlobalMiniLight", Q_ARG(int, global), Q_ARG(int, mini), Q_ARG(int, number));
    else if (m_room->projectKind() == BaseRoomV1::HEAT && global > 0)
        invoke("FloorHeatSave", Q_ARG(int, global));
    m_room->setIsModified(true);
    setupScenesBar();
    m_saveDialog->setVisible(false);
}

void RoomFormV1::DialogDontSave()
{
    if (m_room)
        m_room->setIsModified(true);
    setupScenesBar();
    if (m_saveDialog)
        m_saveDialog->setVisible(false);
}

void RoomFormV1::openSwitchTypeDialog(const BaseControlV1 *control)
{
    auto *sw = dynamic_cast<const SwitchControlV1 *>(control);
    if (!sw || !m_room)
        return;
    ensureSwitchDialog();
    m_switchNumber = sw->swcNumber();
    m_switchDialog->setData(m_room->scenes(), sw->state() == 1 ? 1 : 0, sw->linkValue());
    m_switchDialog->setVisible(true);
}

void RoomFormV1::SwitchSave()
{
    if (!m_switchDialog)
        return;
    m_switchDialog->setVisible(false);
    if (m_switchNumber < 1)
        return;
    const int number = m_switchNumber;
    const int type = m_switchDialog->switchType();
    const int code = m_switchDialog->sceneCode();
    invoke("ChangeSwitchType", Q_ARG(int, number), Q_ARG(int, type), Q_ARG(int, code));
}

void RoomFormV1::SwitchClose()
{
    if (m_switchDialog)
        m_switchDialog->setVisible(false);
}

// ---- Dependency-editing mode -----------------------------------------------------------------------------------

void RoomFormV1::EditDependance()
{
    setDependencyMode(!m_dependencyMode);
}

void RoomFormV1::setDependencyMode(bool on)
{
    m_dependencyMode = on;
    m_selectedSwitch = -1;
    m_selectedSensor = -1;
    if (!on && m_switchTypeToggle)
        m_switchTypeToggle->setChecked(false);
    if (m_dependencyBar)
        m_dependencyBar->setVisible(on);
    if (m_scenesBar && m_scenesBar->button(ExtScenesWidget::Dependencies)) {
        m_scenesBar->button(ExtScenesWidget::Dependencies)->setCheckable(true);
        m_scenesBar->button(ExtScenesWidget::Dependencies)->setChecked(on);
    }
    repaintDependencies();
}

void RoomFormV1::repaintDependencies()
{
    for (const auto &entry : qAsConst(m_entries)) {
        const int type = entry.first->controlType();
        auto *widget = static_cast<NBaseWidget *>(entry.second);
        if (type == ControlTypes::Light) {
            widget->setHighlighted(isLampHighlighted(static_cast<LightControlV1 *>(entry.first)));
        } else if (type == ControlTypes::Switch) {
            widget->setHighlighted(m_dependencyMode && m_selectedSwitch > 0 &&
                                   static_cast<SwitchControlV1 *>(entry.first)->swcNumber() == m_selectedSwitch);
        } else if (type == ControlTypes::Sensor) {
            widget->setHighlighted(m_dependencyMode && m_selectedSensor > 0 &&
                                   static_cast<SensorControlV1 *>(entry.first)->snrNumber() == m_selectedSensor);
        }
    }
}

// ---- Dragging --------------------------------------------------------------------------------------------------

void RoomFormV1::moveRequest()
{
    auto *widget = qobject_cast<NBaseWidget *>(sender());
    if (widget)
        widget->armDragTimer(m_live && m_room && adminMode());
}

void RoomFormV1::DragWidget()
{
    auto *widget = qobject_cast<NBaseWidget *>(sender());
    if (!widget || !m_live || !m_room || !adminMode())
        return;
    emit ResetTimer();
    m_room->setIsModified(true);
    m_dragged = widget;
    m_dragLabel->setText(text(61103));
    m_dragLabel->setVisible(true);
}

void RoomFormV1::EndDragWidget()
{
    auto *widget = qobject_cast<NBaseWidget *>(sender());
    if (!widget || !m_room || !adminMode())
        return;
    emit ResetTimer();
    m_room->setIsModified(true);
    // Keep the widget inside the content and remember where it was put, in percent of the content.
    const QSizeF area = m_content->size();
    QPointF at = widget->pos();
    at.setX(qBound<qreal>(0, at.x(), qMax<qreal>(0, area.width() - widget->size().width())));
    at.setY(qBound<qreal>(0, at.y(), qMax<qreal>(0, area.height() - widget->size().height())));
    widget->setPos(at);
    const QPointF percent = pointToRecord(at);
    if (BaseControlV1 *control = m_room->controlByUid(widget->objectName())) {
        control->setPosX(percent.x());
        control->setPosY(percent.y());
    } else {
        for (const auto &tile : qAsConst(m_childTiles)) {
            if (tile.second == widget) {
                tile.first->setPosX(percent.x());
                tile.first->setPosY(percent.y());
            }
        }
    }
    m_dragged.clear();
    m_dragLabel->setText(QString());
}

// ---- Editing hooks ---------------------------------------------------------------------------------------------

void RoomFormV1::createBottomBar() {}

void RoomFormV1::closeDialogs()
{
    if (m_saveDialog)
        m_saveDialog->setVisible(false);
    if (m_switchDialog)
        m_switchDialog->setVisible(false);
}

void RoomFormV1::resendRoom()
{
    if (!m_live || !m_room)
        return;
    NCoreApp::instance()->controler().setRoom(m_room);
}

// ---- Layout ----------------------------------------------------------------------------------------------------

void RoomFormV1::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    BaseForm::geometryChanged(newGeometry, oldGeometry);
    const qreal w = newGeometry.width();
    const qreal h = newGeometry.height();
    if (m_background)
        m_background->setGeometry(0, 0, w, h);
    if (m_caption)
        m_caption->setGeometry(0, 0, w, CaptionHeight);
    if (m_dragLabel)
        m_dragLabel->setGeometry(w / 2, 0, w / 2 - 20, CaptionHeight);
    if (m_scenesBar) {
        m_scenesBar->arrange();
        m_scenesBar->setPos(w - BarWidth - 10, CaptionHeight);
        m_scenesBar->setWidth(BarWidth);
    }
    if (m_dependencyBar) {
        const qreal barW = 170, barH = 56;
        m_dependencyBar->setGeometry(w - BarWidth - barW - 20, CaptionHeight, barW, barH);
        m_switchTypeToggle->setGeometry(5, 5, barW - 10, barH - 10);
    }
    if (m_saveDialog)
        m_saveDialog->setGeometry(0, 0, w, h);
    if (m_switchDialog)
        m_switchDialog->setGeometry(0, 0, w, h);
    if (m_content) {
        const QSizeF before = m_content->size();
        m_content->setGeometry(0, CaptionHeight, w, qMax<qreal>(0, h - CaptionHeight));
        if (before != m_content->size())
            placeChildren();
    }
}
