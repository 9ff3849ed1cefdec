/*
 * Shows one project page as widgets over its background image and keeps them in step with the
 * controller link. buildPage makes a widget for each record that is not removed and that the
 * shared factory can make, plus a tile for each child page, and places them all by percent or
 * pixel position. showRoom gives the page to the link and connects the link's signals, and
 * hideRoom undoes both. Polls reach the records through applyPoll and the widgets through
 * refreshWith. Touches become commands through send, while setBusy, m_pending and m_latest mark
 * the controls whose writes are still on their way. The scenes bar, the dependency editor and the
 * save dialog are sub-parts, placed by geometryChanged.
 */
#include "roomformv1.h"

#include "applogging.h"
#include "camerawidgetkinds.h"
#include "controlerdata.h"
#include "controltypes.h"
#include "dependencyeditor.h"
#include "extlightwidget.h"
#include "extroomwidget.h"
#include "extsceneswidget.h"
#include "extscenewidget.h"
#include "extsensorwidget.h"
#include "extswitchwidget.h"
#include "extsystemwidget.h"
#include "exttoolwidget.h"
#include "floorstructv1.h"
#include "lightcontrolv1.h"
#include "mainstructv1.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nimageutils.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "palettecontrolv1.h"
#include "roomstructv1.h"
#include "roomsv1.h"
#include "savescenedialog.h"
#include "scenecontrolv1.h"
#include "sensorcontrolv1.h"
#include "switchcontrolv1.h"
#include "switchtypedialog.h"
#include "systemcontrolv1.h"
#include "weatherwidgetkind.h"

#include <QVarLengthArray>
#include <algorithm>
#include <climits>

namespace {

// The opacity of a live widget while its write is on its way or the page is stale. Every other
// widget is drawn at 1.0.
constexpr qreal BusyOpacity = 0.55;

// The ShowSettings setting. Dragging widgets and the drag label only work while it is set.
bool adminMode()
{
    return NCoreApp::instance()->settings().value(NAppSettings::ShowSettings).toBool();
}

// Looks up text by id in the application's locale.
QString text(int id)
{
    return NCoreApp::instance()->locale().text(id);
}

// The pages shown as tiles: a root page gives its floors and a floor gives its rooms. Any other
// page gives an empty list, so it gets no tiles.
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

// The house-level buttons of the scenes bar by kind of page: which of them the bar shows, where the scene captions
// come from, and the command each sends. Commands get the page's number (a lighting room addresses its own lamps)
// or ignore it (house-wide). The order of commands: all on, all off, scenes 1 to 4.
using HouseCommand = void (*)(ControlerData *link, int room);
// Indices into a HouseCommand table. HouseButtonCount comes to 6, the size of each table.
enum HouseButton
{
    AllOnButton,
    AllOffButton,
    FirstSceneButton,
    HouseButtonCount = FirstSceneButton + 4
};

} // namespace

// One row of HousePages: a page kind, the inclusive structKind range it covers, which buttons the
// scenes bar shows for such pages, and the table the buttons send from.
struct HousePage
{
    int kind;
    int firstStruct;
    int lastStruct;
    bool sceneButtons; // scenes 1..4, all on, all off
    bool onlyIfShown;  // ... only when the page shows its scenes
    bool save;         // the save-scene button
    bool dependencies; // the dependency-mode button
    bool heatCaptions; // captions of the house's heating project rather than of the page
    // HouseButtonCount commands, indexed by HouseButton.
    const HouseCommand *commands;
};

namespace {

// Commands for one room: each one passes the page's number as the room.
const HouseCommand LightRoomCommands[HouseButtonCount] = {
    [](ControlerData *l, int room) { l->LightOnInRoom(room); },
    [](ControlerData *l, int room) { l->LightOffInRoom(room); },
    [](ControlerData *l, int room) { l->Miniscene1InRoom(room); },
    [](ControlerData *l, int room) { l->Miniscene2InRoom(room); },
    [](ControlerData *l, int room) { l->Miniscene3InRoom(room); },
    [](ControlerData *l, int room) { l->Miniscene4InRoom(room); }};
// House-wide commands: the room argument is ignored.
const HouseCommand LightHouseCommands[HouseButtonCount] = {
    [](ControlerData *l, int) { l->GlobalOnActivate(); },     [](ControlerData *l, int) { l->GlobalOffActivate(); },
    [](ControlerData *l, int) { l->GlobalScene1Activate(); }, [](ControlerData *l, int) { l->GlobalScene2Activate(); },
    [](ControlerData *l, int) { l->GlobalScene3Activate(); }, [](ControlerData *l, int) { l->GlobalScene4Activate(); }};
// House-wide heating commands. Two heating rows below show this table's buttons, and a third sends
// from it with its buttons hidden.
const HouseCommand HeatCommands[HouseButtonCount] = {
    [](ControlerData *l, int) { l->GlobalHeatOnActivate(); },
    [](ControlerData *l, int) { l->GlobalHeatOffActivate(); },
    [](ControlerData *l, int) { l->GlobalHeatScene1Activate(); },
    [](ControlerData *l, int) { l->GlobalHeatScene2Activate(); },
    [](ControlerData *l, int) { l->GlobalHeatScene3Activate(); },
    [](ControlerData *l, int) { l->GlobalHeatScene4Activate(); }};

// Heating pages above floors send the house's heating commands but show no buttons.
const HousePage HousePages[] = {
    {BaseRoomV1::LIGHT, 1, 1, true, false, true, true, false, LightRoomCommands},
    {BaseRoomV1::LIGHT, 3, 3, true, true, false, false, false, LightHouseCommands},
    {BaseRoomV1::HEAT, 3, 3, true, false, true, false, false, HeatCommands},
    {BaseRoomV1::HEAT, 2, 2, true, false, true, false, true, HeatCommands},
    {BaseRoomV1::HEAT, 4, INT_MAX, false, false, false, false, false, HeatCommands},
};

} // namespace

// Built on the first call and shared by every page afterwards. A function-local static is
// initialised only once, even when calls race. The weather kind gets a callback that reads the
// weather URL from the settings each time it is called, so a changed setting is picked up without
// rebuilding the factory.
const WidgetFactory &RoomFormV1::widgetFactory()
{
    static const WidgetFactory factory = [] {
        WidgetFactory made;
        addCameraWidgetKinds(made);
        addWeatherWidgetKind(made, [] { return QUrl(NCoreApp::instance()->settings().weatherUrl()); });
        return made;
    }();
    return factory;
}

// The children are stacked by z value: the background at -1 under everything, the scenes bar at 2
// and the drag label at 3 over the content. buildPage fills the content and then the
// createBottomBar hook runs.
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

    // Kept hidden until setupScenesBar decides which buttons this page has.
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

    // The editor's commands go through send, so they are held back in the same cases as the page's
    // own commands: a stale page or a pending edit.
    m_dependencies = new DependencyEditor(this, text(61145), [this](std::function<void(ControlerData *)> command) {
        send(std::move(command));
    });
    connect(m_dependencies, &DependencyEditor::selectionChanged, this, &RoomFormV1::repaintDependencies);
    connect(m_dependencies, &DependencyEditor::switchSaveClicked, this, &RoomFormV1::SwitchSave);
    connect(m_dependencies, &DependencyEditor::switchCloseClicked, this, &RoomFormV1::SwitchClose);

    buildPage();
    createBottomBar();
}

// m_live is only set between showRoom and hideRoom, so a page that was never shown leaves the link
// alone.
RoomFormV1::~RoomFormV1()
{
    if (m_live) {
        // A page deleted while shown must not stay the link's open room.
        ControlerData *link = &NCoreApp::instance()->controler();
        // Every link signal is disconnected first, so nothing can reach this object after
        // closeRoom.
        disconnect(link, nullptr, this, nullptr);
        link->closeRoom();
    }
}

QString RoomFormV1::caption() const
{
    return m_room ? m_room->textB() : QString();
}

// m_entryOfUid maps a uid to its index in m_entries. An unknown uid gives -1 and so nullptr, as
// does a record that got no widget.
NGraphicsWidget *RoomFormV1::widgetOf(const QString &uid) const
{
    const int at = m_entryOfUid.value(uid, -1);
    return at >= 0 ? m_entries.at(at).widget : nullptr;
}

NGraphicsWidget *RoomFormV1::widgetOf(const BaseControlV1 *record) const
{
    return record ? widgetOf(record->uid()) : nullptr;
}

// This accessor and the ones below only forward to the dependency editor, which holds the mode and
// its selection.
bool RoomFormV1::isDependencyMode() const
{
    return m_dependencies->isOn();
}

bool RoomFormV1::isSwitchTypeMode() const
{
    return m_dependencies->isSwitchTypeMode();
}

NGraphicsWidget *RoomFormV1::dependencyBar() const
{
    return m_dependencies->bar();
}

ExtToolWidget *RoomFormV1::switchTypeToggle() const
{
    return m_dependencies->switchTypeToggle();
}

int RoomFormV1::selectedSwitch() const
{
    return m_dependencies->selectedSwitch();
}

int RoomFormV1::selectedSensor() const
{
    return m_dependencies->selectedSensor();
}

bool RoomFormV1::isLampHighlighted(const LightControlV1 *lamp) const
{
    return m_dependencies->isLampHighlighted(lamp);
}

SwitchTypeDialog *RoomFormV1::switchTypeDialog() const
{
    return m_dependencies->switchDialog();
}

// ---- Building ---------------------------------------------------------------------------------------------------

WidgetFactory::Receivers RoomFormV1::receivers()
{
    using R = WidgetFactory::Receivers;
    // Names the page and the slots that a widget made by the factory is wired to. Plain clicks are
    // of type Slot, and value changes are IntSlot, TextSlot or ColorSlot. Each member is cast to
    // the factory's member type so one table can hold them all.
    R to;
    to.page = this;
    to.moveRequest = static_cast<R::Slot>(&RoomFormV1::moveRequest);
    to.DragWidget = static_cast<R::Slot>(&RoomFormV1::DragWidget);
    to.EndDragWidget = static_cast<R::Slot>(&RoomFormV1::EndDragWidget);
    to.LightClick = static_cast<R::Slot>(&RoomFormV1::LightClick);
    to.SwitchClick = static_cast<R::Slot>(&RoomFormV1::SwitchClick);
    to.SensorClick = static_cast<R::Slot>(&RoomFormV1::SensorClick);
    to.ByteButtonClicked = static_cast<R::Slot>(&RoomFormV1::ByteButtonClicked);
    to.ByteControlClicked = static_cast<R::Slot>(&RoomFormV1::ByteControlClicked);
    to.BoolButtonClicked = static_cast<R::Slot>(&RoomFormV1::BoolButtonClicked);
    to.BtnButtonClicked = static_cast<R::Slot>(&RoomFormV1::BtnButtonClicked);
    to.TextClicked = static_cast<R::Slot>(&RoomFormV1::TextClicked);
    to.IpcamClick = static_cast<R::Slot>(&RoomFormV1::IpcamClick);
    to.AvcamClick = static_cast<R::Slot>(&RoomFormV1::AvcamClick);
    to.HeatClick = static_cast<R::Slot>(&RoomFormV1::HeatClick);
    to.WeathrClick = static_cast<R::Slot>(&RoomFormV1::WeathrClick);
    to.PincodeClick = static_cast<R::Slot>(&RoomFormV1::PincodeClick);
    to.PaletteClick = static_cast<R::Slot>(&RoomFormV1::PaletteClick);
    to.SceneClick = static_cast<R::Slot>(&RoomFormV1::SceneClick);
    to.StatusClick = static_cast<R::Slot>(&RoomFormV1::StatusClick);
    to.showSystem = static_cast<R::Slot>(&RoomFormV1::showSystem);
    to.HeatTemp = static_cast<R::IntSlot>(&RoomFormV1::HeatTemp);
    to.LightBrightChange = static_cast<R::IntSlot>(&RoomFormV1::LightBrightChange);
    to.ByteButtonValueChange = static_cast<R::IntSlot>(&RoomFormV1::ByteButtonValueChange);
    to.ResbtValueChange = static_cast<R::IntSlot>(&RoomFormV1::ResbtValueChange);
    to.SliderValueChange = static_cast<R::IntSlot>(&RoomFormV1::SliderValueChange);
    to.TextWriterChanged = static_cast<R::TextSlot>(&RoomFormV1::TextWriterChanged);
    to.PincodeValueChange = static_cast<R::IntSlot>(&RoomFormV1::PincodeValueChange);
    to.PaletteValueChanged = static_cast<R::ColorSlot>(&RoomFormV1::PaletteValueChanged);
    to.SceneValueChanged = static_cast<R::IntSlot>(&RoomFormV1::SceneValueChanged);
    to.SceneValueEdited = static_cast<R::Slot>(&RoomFormV1::SceneValueEdited);
    return to;
}

// Deletes every control widget and child tile, then empties all four containers. m_tiles only
// points at widgets already deleted through the other two lists.
void RoomFormV1::clearPage()
{
    for (const Entry &entry : qAsConst(m_entries))
        delete entry.widget;
    for (const auto &tile : qAsConst(m_childTiles))
        delete tile.second;
    m_entries.clear();
    m_entryOfUid.clear();
    m_childTiles.clear();
    m_tiles.clear();
}

// The page is rebuilt from scratch on every call. Without a room it ends up blank: no caption, no
// background colour and a hidden image.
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
    // An invalid font colour, an empty name for instance, falls back to white.
    m_caption->setTextColor(captionColor.isValid() ? captionColor : QColor(Qt::white));
    setBackgroundColorName(m_room->foneColor());
    const QImage background = NCoreApp::instance()->loadImage(m_room->image(), true);
    m_background->setImage(background);
    // A null image, because there is no picture or it failed to load, hides the background so the
    // page's colour shows instead.
    m_background->setVisible(!background.isNull());

    m_entries.reserve(m_room->controls().size());
    for (BaseControlV1 *control : m_room->controls()) {
        if (control && !control->isRemoved())
            addControlWidget(control);
    }
    // Tiles are created after the control widgets under the same parent, so at equal z they are
    // drawn over them.
    for (BaseRoomV1 *child : childPages(m_room)) {
        if (child && !child->isRemoved())
            addRoomTile(child);
    }
    // Positions are percent of the content; pages laid out in pixels (any position past 100) keep their pixels,
    // so that hand-written and generated projects show as they were drawn.
    m_pixelPage = false;
    // One record at posX 250 makes the whole page a pixel page. Records at 100 or below keep the
    // page in percent.
    for (const Entry &entry : qAsConst(m_entries))
        m_pixelPage = m_pixelPage || entry.control->posX() > 100 || entry.control->posY() > 100;
    for (const auto &tile : qAsConst(m_childTiles))
        m_pixelPage = m_pixelPage || tile.first->posX() > 100 || tile.first->posY() > 100;
    placeChildren();
}

// Dialogs and dependency mode are closed before buildPage deletes the widgets they refer to. On a
// shown page the bar is set up again and the room is handed to the link once more, so the link
// works from the new list of records.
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

// A child tile answers clicks with RoomClick and uses the same drag handlers as the control
// widgets.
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

// A record the factory makes no widget for gets no entry, so widgetOf and refreshWidget skip it.
// The index stored in m_entryOfUid is the entry's position before the append.
void RoomFormV1::addControlWidget(BaseControlV1 *control)
{
    const WidgetFactory &factory = widgetFactory();
    NBaseWidget *widget = factory.create(control, m_content, receivers());
    if (!widget)
        return;
    Entry entry;
    entry.control = control;
    entry.widget = widget;
    entry.kind = factory.kind(control->controlType());
    // Widgets whose kind is a tile are also listed in m_tiles, next to the child tiles.
    if (entry.kind->tile)
        m_tiles.append(static_cast<NIconWidget *>(widget));
    m_entryOfUid.insert(control->uid(), m_entries.size());
    m_entries.append(entry);
}

// On a percent page the content's current size turns the record's numbers into a point. This is
// why placeChildren has to run again whenever that size changes.
QPointF RoomFormV1::recordToPoint(double x, double y) const
{
    if (m_pixelPage)
        return QPointF(x, y);
    const QSizeF size = m_content->size();
    return NImageUtils::percentToPoint(x, y, size.width(), size.height());
}

// The inverse of recordToPoint, used to store a dropped widget's position in the page's own units.
QPointF RoomFormV1::pointToRecord(const QPointF &point) const
{
    if (m_pixelPage)
        return point;
    const QSizeF size = m_content->size();
    return NImageUtils::pointToPercent(point.x(), point.y(), size.width(), size.height());
}

// A widget being dragged stays where the finger put it. Its record only changes in EndDragWidget,
// so a resize in the middle of a drag does not pull it back.
void RoomFormV1::placeChildren()
{
    for (const Entry &entry : qAsConst(m_entries)) {
        auto *widget = static_cast<NBaseWidget *>(entry.widget);
        if (!widget->isDragging())
            widget->setPos(recordToPoint(entry.control->posX(), entry.control->posY()));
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

// The background is loaded again at each showing. Pending marks left from the last showing are
// dropped, and the link gets this room. Signals are connected only while m_live is false, so
// showing the page twice does not connect them twice.
void RoomFormV1::showRoom()
{
    if (!m_room)
        return;
    const QImage background = NCoreApp::instance()->loadImage(m_room->image(), true);
    m_background->setImage(background);
    m_background->setVisible(!background.isNull());
    m_dragLabel->setText(QString());
    // In admin mode the label is shown empty; DragWidget writes its text.
    m_dragLabel->setVisible(adminMode());
    setupScenesBar();
    clearBusy();
    ControlerData *link = &NCoreApp::instance()->controler();
    link->setRoom(m_room);
    if (!m_live) {
        // Queued connections make the slots run from this object's event loop, after the current
        // handler returns, whatever thread the link emits from.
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

// A drag in progress is dropped: the widget gives up the mouse grab, and no position is stored for
// it.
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
    // The disconnects come before closeRoom, so no poll or report from the link reaches a hidden
    // page.
    disconnect(link, &ControlerData::ReadyUpdateControls, this, &RoomFormV1::ReadyUpdateControls);
    disconnect(link, &ControlerData::ControlDataWriten, this, &RoomFormV1::ControlDataWriten);
    disconnect(link, &BaseTCPModbus::controlerStateChanged, this, &RoomFormV1::controlerStateChanged);
    disconnect(link, &ControlerData::controlerAnswering, this, &RoomFormV1::controlerAnswering);
    m_live = false;
    link->closeRoom();
}

// The rows are searched in order and the first match wins. A heating page with structKind 3 takes
// the third row, and one with structKind 9 takes the last row (4 to INT_MAX). A lighting page with
// structKind 2 matches no row, so its bar shows no buttons.
const HousePage *RoomFormV1::housePage() const
{
    if (!m_room)
        return nullptr;
    const int kind = m_room->projectKind();
    const int structKind = m_room->structKind();
    for (const HousePage &page : HousePages) {
        if (page.kind == kind && structKind >= page.firstStruct && structKind <= page.lastStruct)
            return &page;
    }
    return nullptr;
}

void RoomFormV1::setupScenesBar()
{
    if (!m_room)
        return;
    // The bar reports its buttons by their effective visibility: it must be shown while they are set up.
    m_scenesBar->setVisible(true);
    // Every button is hidden first, so a page that needs fewer buttons than the last one leaves
    // none of the old ones showing.
    for (int i = 0; i < ExtScenesWidget::ButtonCount; ++i)
        m_scenesBar->setButtonVisible(i, false);
    const HousePage *page = housePage();
    const BaseRoomV1 *source = nullptr;
    QList<int> shown;
    if (page && page->sceneButtons && (!page->onlyIfShown || m_room->showScenes())) {
        shown = {ExtScenesWidget::Scene1, ExtScenesWidget::Scene2, ExtScenesWidget::Scene3,
                 ExtScenesWidget::Scene4, ExtScenesWidget::AllOn,  ExtScenesWidget::AllOff};
        if (page->save)
            shown << ExtScenesWidget::Save;
        if (page->dependencies)
            shown << ExtScenesWidget::Dependencies;
        // The heat project may be missing; then source stays null and the old captions are kept.
        source = page->heatCaptions ? NCoreApp::instance()->rooms().heatProject() : m_room;
    }
    for (int which : qAsConst(shown))
        m_scenesBar->setButtonVisible(which, true);
    // Fewer than four scenes in the source leaves the captions as they were.
    if (source && source->scenes().size() >= 4) {
        for (int i = 0; i < 4; ++i)
            m_scenesBar->setSceneCaption(i + 1, source->scenes().at(i));
    }
    m_scenesBar->button(ExtScenesWidget::Dependencies)->setCheckable(true);
    m_scenesBar->button(ExtScenesWidget::Dependencies)->setChecked(isDependencyMode());
    m_scenesBar->arrange();
    // The bar shows only when the page shows scenes and at least one button was chosen.
    m_scenesBar->setVisible(m_room->showScenes() && !shown.isEmpty());
    // Calling this with the unchanged geometry runs the layout again: the bar is arranged and
    // placed, and the children move only if the content size changed.
    geometryChanged(geometry(), geometry());
}

// ---- Controller signals ----------------------------------------------------------------------------------------

void RoomFormV1::ReadyUpdateControls(QList<SubsUpdate> answer, int offset)
{
    // The blocks carry their registers and the records they serve; the base register is already in them.
    Q_UNUSED(offset)
    if (!m_room || !m_live)
        return;
    // The records are filled first and the widgets are redrawn from them afterwards. The first
    // poll also ends a stale state, and because of that every widget is redrawn.
    applyPoll(answer);
    if (m_stale)
        setStale(false);
    // Records that are not live skip the comparison and are refreshed on every poll.
    for (Entry &entry : m_entries) {
        BaseControlV1 *control = entry.control;
        if (control->isLive()) {
            auto *dynamic = static_cast<DynamicControlV1 *>(control);
            // A control with a command on its way keeps what the user set until the link reports the write.
            if (dynamic->dataValid())
                continue;
            // Most polls repeat most values: an unchanged record needs no new text layout or repaint.
            const QByteArray data = dynamic->data();
            // A null shown means the widget must be redrawn; forgetShown, setStale(false),
            // clearBusy and a new entry all leave it null. The same bytes as the last time skip
            // the redraw.
            if (!entry.shown.isNull() && data == entry.shown)
                continue;
            // A record without data is stored as an empty but non-null array. The next poll that
            // still has no data then compares equal and is skipped.
            entry.shown = data.isNull() ? QByteArray("") : data;
        }
        refreshWith(entry.kind, control, entry.widget);
    }
}

// An empty list returns before resetLinkedStates, so the linked states from the last poll stay in
// place.
void RoomFormV1::applyPoll(const QList<SubsUpdate> &blocks)
{
    if (blocks.isEmpty())
        return;
    // The linked states are reset here and rebuilt one record at a time by applyRecord below,
    // which is why the page order matters.
    m_room->resetLinkedStates();
    const QList<BaseControlV1 *> &controls = m_room->controls();
    // Where each record's bytes are, by its position in the page: they are applied in the page's order, as a lamp
    // tells its switch and sensor their state and the first scene switch wins.
    QVarLengthArray<const SubsUpdate *, 256> blockOf(controls.size());
    // Up to 256 records fit on the stack; larger pages spill to the heap. blockOf starts all null,
    // so records that no block serves are skipped.
    QVarLengthArray<qint64, 256> positionOf(controls.size());
    std::fill(blockOf.begin(), blockOf.end(), nullptr);
    for (const SubsUpdate &block : blocks) {
        // A block without data assigns nothing, so its records are only filled if another block
        // serves them.
        if (block.data.isEmpty())
            continue;
        for (const ControlRequest &request : block.controls) {
            // The index is the page's list when the link took its copy; an edit since may have moved the record.
            int at = request.index;
            // The cached index is used only if the record at it still has the same uid. Otherwise
            // the uid is searched again, giving -1 when the record is gone.
            if (at < 0 || at >= controls.size() || controls.at(at)->uid() != request.uid)
                at = m_room->indexOfUid(request.uid);
            // Registers are two bytes each, so a record at address 103 in a block starting at 100
            // begins at byte 6. An address below the start gives a negative position and is
            // ignored.
            const qint64 position = (qint64(request.address) - block.start) * 2;
            if (at >= 0 && position >= 0) {
                // When two blocks serve the same record, the one later in the list wins.
                blockOf[at] = &block;
                positionOf[at] = position;
            }
        }
    }
    for (int at = 0; at < controls.size(); ++at) {
        const SubsUpdate *block = blockOf.at(at);
        BaseControlV1 *control = controls.at(at);
        if (!block || control->isRemoved() || !control->isLive())
            continue;
        auto *record = static_cast<DynamicControlV1 *>(control);
        const qint64 position = positionOf.at(at);
        // A position past the end of the block gives the record an empty array. Otherwise mid
        // takes readLength bytes and returns fewer at the block's end: 8 bytes of data, position 6
        // and a length of 4 give 2 bytes.
        m_room->applyRecord(record, position >= block->data.size()
                                        ? QByteArray()
                                        : block->data.mid(int(position), record->readLength()));
    }
}

// Clears the saved bytes of one record, so the next poll redraws its widget even if the value has
// not changed.
void RoomFormV1::forgetShown(const BaseControlV1 *control)
{
    const int at = control ? m_entryOfUid.value(control->uid(), -1) : -1;
    if (at >= 0)
        m_entries[at].shown = QByteArray();
}

void RoomFormV1::refreshWidget(BaseControlV1 *control)
{
    if (NGraphicsWidget *widget = widgetOf(control))
        refreshWidget(control, widget);
}

// The kind is looked up again from the control type, so this works for records without an entry
// too.
void RoomFormV1::refreshWidget(BaseControlV1 *control, NGraphicsWidget *widget)
{
    if (widget && control)
        refreshWith(widgetFactory().kind(control->controlType()), control, widget);
}

// Kinds without a refresh function are left as they are. Records that take part in dependency
// editing get their highlight applied again after each refresh.
void RoomFormV1::refreshWith(const WidgetFactory::Kind *kind, BaseControlV1 *control, NGraphicsWidget *widget)
{
    if (!kind || !kind->refresh)
        return;
    kind->refresh(widget, control);
    if (DependencyEditor::takesPart(control))
        static_cast<NBaseWidget *>(widget)->setHighlighted(m_dependencies->isHighlighted(control));
}

// A report for a value held back by sendLatest: if the drag produced a newer value while the last
// write was on its way, that value goes out now. Otherwise the entry is dropped and one pending
// mark is released. When the page is stale, the edit pending or the record gone, the held value is
// discarded.
void RoomFormV1::ControlDataWriten(QString uid)
{
    auto latest = m_latest.find(uid);
    if (latest != m_latest.end()) {
        const int index = m_room ? m_room->indexOfUid(uid) : -1;
        const bool onPage = index >= 0 && !m_room->controlAt(index)->isRemoved();
        if (latest->hasNext && m_live && !m_stale && onPage && !isEditPending()) {
            // The drag went on while the last write was on its way: its latest value goes now, under the same mark.
            latest->sent = latest->next;
            latest->hasNext = false;
            // No setBusy here: this write replaces the one just reported, so the count of marks
            // stays the same and the next report clears it.
            command(latest->operation, index, latest->sent);
            return;
        }
        m_latest.erase(latest);
    }
    setBusy(uid, false);
}

// Only losing the answer matters here. Answering again clears the stale state with the next poll.
void RoomFormV1::controlerAnswering(bool answering)
{
    if (!answering)
        setStale(true);
}

// Turning stale dims every live widget. Coming back brightens all of them except those whose write
// is still on its way, and forgets what was shown so the next poll redraws everything.
void RoomFormV1::setStale(bool stale)
{
    m_stale = stale;
    if (!m_room)
        return;
    for (Entry &entry : m_entries) {
        // Everything is drawn again from the first fresh poll, also what a refused touch left on screen.
        if (!stale)
            entry.shown = QByteArray();
        if (!entry.control->isLive())
            continue;
        const bool busy = static_cast<DynamicControlV1 *>(entry.control)->dataValid();
        entry.widget->setOpacity(stale || busy ? BusyOpacity : 1.0);
    }
}

// Any change of link state forgets all pending writes and held values. Every state except
// Connected also makes the page stale, and kinds that show the link state get it as an int.
void RoomFormV1::controlerStateChanged(QAbstractSocket::SocketState state, int ipadr)
{
    Q_UNUSED(ipadr)
    if (!m_room)
        return;
    clearBusy();
    if (state != QAbstractSocket::ConnectedState)
        setStale(true);
    for (const Entry &entry : qAsConst(m_entries)) {
        if (entry.kind && entry.kind->linkState)
            entry.kind->linkState(entry.widget, int(state));
    }
}

// Counts the marks per uid: two commands to one control give a count of 2, the first report leaves
// 1 and the control still dimmed, and the second clears it. A mark asked for on a stale page is
// ignored.
void RoomFormV1::setBusy(const QString &uid, bool busy)
{
    if (!m_room)
        return;
    const int index = m_room->indexOfUid(uid);
    BaseControlV1 *control = m_room->controlAt(index);
    if (!control) {
        // Taken off the page while its command was on its way: nothing is marked any more.
        m_pending.remove(uid);
        return;
    }
    // A stale page sends nothing, so nothing is on its way to wait for.
    if (busy && m_stale)
        return;
    if (busy) {
        ++m_pending[uid];
    } else {
        auto it = m_pending.find(uid);
        if (it != m_pending.end() && --it.value() > 0)
            return;
        m_pending.remove(uid);
    }
    // The record's flag follows the count, and it is what dims the widget and holds back poll
    // redraws in ReadyUpdateControls.
    m_room->setDataValid(index, busy);
    // When the mark is released the saved bytes are forgotten, so the next poll draws the
    // controller's value even if it equals what was there before the touch.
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
    for (Entry &entry : m_entries)
        entry.shown = QByteArray();
    if (!m_room)
        return;
    m_room->clearDataValid();
    for (const Entry &entry : qAsConst(m_entries))
        entry.widget->setOpacity(1.0);
}

// ---- User changes ----------------------------------------------------------------------------------------------

BaseControlV1 *RoomFormV1::senderControl(int *index) const
{
    *index = -1;
    // The sending widget's objectName is looked up as a record uid. No widget, no room, no such
    // record or a removed record gives nullptr with index -1.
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

// Commands from a stale page, or while an edit is pending, are dropped with only a debug log. A
// functor with AutoConnection runs at once when the link lives in this thread, and is queued to
// the link's thread otherwise.
void RoomFormV1::send(std::function<void(ControlerData *)> operation)
{
    if (m_stale) {
        qCDebug(lcApp) << "page not live; command not sent";
        return;
    }
    if (isEditPending()) {
        qCDebug(lcApp) << "edit pending; command not sent";
        return;
    }
    ControlerData *link = &NCoreApp::instance()->controler();
    QMetaObject::invokeMethod(link, [link, operation] { operation(link); }, Qt::AutoConnection);
}

// The caption is sent together with the child page's type system, since navigation finds pages by
// those.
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

// A lamp click needs both a lamp record and a lamp widget. In dependency mode the touch goes to
// the editor and sends nothing.
void RoomFormV1::LightClick()
{
    int index;
    auto *lamp = dynamic_cast<LightControlV1 *>(senderControl(&index));
    if (!lamp || !qobject_cast<ExtLightWidget *>(sender()))
        return;
    if (m_dependencies->isOn()) {
        m_dependencies->lampTouched(lamp, index);
        return;
    }
    if (lamp->offFlag())
        command(&ControlerData::EnableLight, index);
    else
        command(&ControlerData::DisableLight, index);
    // Switches and a sensor linked to the lamp draw from its state, so their widgets are repainted
    // too. Numbers that match no switch or sensor are skipped.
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

// A switch in state 1 starts the scene given by its linkValue. Values outside 1 to 4 do nothing.
// Otherwise the command carries the switch's number, not its index.
void RoomFormV1::SwitchClick()
{
    int index;
    auto *sw = dynamic_cast<SwitchControlV1 *>(senderControl(&index));
    if (!sw || !qobject_cast<ExtSwitchWidget *>(sender()))
        return;
    if (m_dependencies->isOn()) {
        m_dependencies->switchTouched(sw, m_room->scenes());
        return;
    }
    if (sw->state() == 1) {
        runScene(sw->linkValue());
        return;
    }
    command(&ControlerData::SwitchLightClick, sw->swcNumber());
}

void RoomFormV1::SensorClick()
{
    int index;
    auto *sensor = dynamic_cast<SensorControlV1 *>(senderControl(&index));
    if (!sensor || !qobject_cast<ExtSensorWidget *>(sender()))
        return;
    if (m_dependencies->isOn()) {
        m_dependencies->sensorTouched(sensor->snrNumber());
        return;
    }
    command(&ControlerData::SensorClick, sensor->snrNumber());
}

// The factory's receivers need these slots, but these clicks need no command from the page.
void RoomFormV1::ByteButtonClicked() {}
void RoomFormV1::ByteControlClicked() {}

// A bool toggle dims the control until the link reports the write. BtnButtonClicked below sends
// without a mark.
void RoomFormV1::BoolButtonClicked()
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Bool)
        return;
    setBusy(control->uid(), true);
    command(&ControlerData::BoolClick, index);
}

void RoomFormV1::BtnButtonClicked()
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Btn)
        return;
    command(&ControlerData::BoolButton1Click, index);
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

// Opens the system page named by the record's type and file.
void RoomFormV1::showSystem()
{
    int index;
    auto *system = dynamic_cast<SystemControlV1 *>(senderControl(&index));
    if (!system || !qobject_cast<ExtSystemWidget *>(sender()))
        return;
    emit gotoSystem(RoomConstantsV1::FormNumbers(system->systType()), system->fileName());
}

// The temperature is sent as given, and the control stays marked until the write is reported.
void RoomFormV1::HeatTemp(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Heat)
        return;
    setBusy(control->uid(), true);
    command(&ControlerData::ChangeHeatTemp, index, value);
}

// Brightness goes through sendLatest with the lamp's current level, so a drag sends one write at a
// time and no repeated values.
void RoomFormV1::LightBrightChange(int bright)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Light)
        return;
    sendLatest(control, index, bright, static_cast<LightControlV1 *>(control)->level(),
               &ControlerData::ChangeLightBright);
}

// For example, with a level of 30, a slider at 40 sends 40 and marks the control. A move to 45
// while 40 is on its way is held as next. A move back to 40 leaves next at 40 but clears hasNext,
// so nothing more goes out when 40 is reported.
void RoomFormV1::sendLatest(const BaseControlV1 *control, int index, int value, int current,
                            ValueCommand operation)
{
    if (m_stale)
        return;
    const QString uid = control->uid();
    auto latest = m_latest.find(uid);
    if (latest != m_latest.end()) {
        const int ahead = latest->hasNext ? latest->next : latest->sent;
        if (value == ahead)
            return;
        latest->hasNext = value != latest->sent;
        latest->next = value;
        return;
    }
    // A value equal to the current level is skipped, unless a write is still on its way that could
    // change it.
    if (value == current && m_pending.value(uid) == 0)
        return;
    LatestWrite write;
    write.operation = operation;
    write.sent = value;
    m_latest.insert(uid, write);
    setBusy(uid, true);
    command(operation, index, value);
}

void RoomFormV1::ByteButtonValueChange(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Byte)
        return;
    setBusy(control->uid(), true);
    command(&ControlerData::ByteControlChange, index, value);
}

// Sent without a busy mark, so the widget is neither dimmed nor held back from polls.
void RoomFormV1::ResbtValueChange(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Resbt)
        return;
    command(&ControlerData::ByteControlChange, index, value);
}

// When the current value cannot be read, -1 is passed, so the first value is sent unless it is -1
// itself.
void RoomFormV1::SliderValueChange(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control ||
        (control->controlType() != ControlTypes::HSlider && control->controlType() != ControlTypes::VSlider))
        return;
    quint32 current = 0;
    const bool known = static_cast<DynamicControlV1 *>(control)->readByTypeD(&current);
    sendLatest(control, index, value, known ? int(current) : -1, &ControlerData::ByteControlChange);
}

void RoomFormV1::TextWriterChanged(QString text)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::DynText)
        return;
    command(&ControlerData::TextWriteControlChange, index, text);
}

void RoomFormV1::PincodeValueChange(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::Pincode)
        return;
    setBusy(control->uid(), true);
    command(&ControlerData::ByteControlChange, index, value);
}

// The white part is the smallest of r, g and b: r 200, g 100, b 50 gives w 50.
void RoomFormV1::PaletteValueChanged(QColor color)
{
    int index;
    auto *palette = dynamic_cast<PaletteControlV1 *>(senderControl(&index));
    if (!palette)
        return;
    const int r = color.red(), g = color.green(), b = color.blue();
    const int w = qMin(r, qMin(g, b));
    setBusy(palette->uid(), true);
    if (palette->lmpNumber() < 1) {
        // r, g, b and w as the four bytes of one value, low byte first.
        const int value = int(quint32(r) | quint32(g) << 8 | quint32(b) << 16 | quint32(w) << 24);
        command(&ControlerData::ByteControlChange, index, value);
    } else {
        // A palette tied to a lamp gets each colour divided by 25, so 255 becomes 10 and 24
        // becomes 0.
        command(&ControlerData::ChangePaletteBright, index, r / 25, g / 25, b / 25, w / 25);
    }
}

void RoomFormV1::SceneValueChanged(int value)
{
    int index;
    BaseControlV1 *control = senderControl(&index);
    if (!control || control->controlType() != ControlTypes::SceneCnt)
        return;
    setBusy(control->uid(), true);
    command(&ControlerData::ByteControlChange, index, value);
}

// Sends no command. The scene record's items are rewritten from the widget's entries, and the page
// is marked as modified and reported as edited.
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
    pageEdited(m_room);
}

// ---- House-level buttons ---------------------------------------------------------------------------------------

void RoomFormV1::houseButton(int button)
{
    // The page's number goes with every command; the house-wide tables ignore it. Pages without a
    // HousePage row send nothing.
    const HousePage *page = housePage();
    if (!page || button < 0 || button >= HouseButtonCount)
        return;
    const HouseCommand operation = page->commands[button];
    const int number = m_room->number();
    send([operation, number](ControlerData *link) { operation(link, number); });
}

// Scenes 1 to 4 map to buttons 2 to 5. Any other number is ignored.
void RoomFormV1::runScene(int scene)
{
    if (scene >= 1 && scene <= 4)
        houseButton(FirstSceneButton + scene - 1);
}

void RoomFormV1::GlobalAllOn()
{
    houseButton(AllOnButton);
}

void RoomFormV1::GlobalAllOff()
{
    houseButton(AllOffButton);
}

void RoomFormV1::GlobalScene1()
{
    runScene(1);
}

void RoomFormV1::GlobalScene2()
{
    runScene(2);
}

void RoomFormV1::GlobalScene3()
{
    runScene(3);
}

void RoomFormV1::GlobalScene4()
{
    runScene(4);
}

// The controller has house-wide heating on and off only; the ECO toggle and the floor buttons use those.
void RoomFormV1::AllHeatOnOff()
{
    // The toggle starts off, so the first press sends heating off and the second sends it on. It
    // does not go through housePage, so it works on any page.
    m_heatEco = !m_heatEco;
    command(m_heatEco ? &ControlerData::GlobalHeatOffActivate : &ControlerData::GlobalHeatOnActivate);
}

void RoomFormV1::AllHeatFloorOn()
{
    command(&ControlerData::GlobalHeatOnActivate);
}

void RoomFormV1::AllHeatFloorOff()
{
    command(&ControlerData::GlobalHeatOffActivate);
}

// Created on first use, above every other child (z 10) and covering the whole page.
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

void RoomFormV1::SceneSave()
{
    if (!m_room)
        return;
    ensureSaveDialog();
    m_saveDialog->setRoom(m_room);
    m_saveDialog->setVisible(true);
}

// Lighting pages save only a mini scene greater than 0, and heating pages only a global scene
// greater than 0; other choices send nothing. The page is marked as modified and the bar rebuilt
// either way.
void RoomFormV1::DialogSaveOK()
{
    if (!m_room || !m_saveDialog)
        return;
    const int global = m_saveDialog->globalScene();
    const int mini = m_saveDialog->miniScene();
    const int number = m_room->number();
    if (m_room->projectKind() == BaseRoomV1::LIGHT && mini > 0)
        command(&ControlerData::SaveGlobalMiniLight, global, mini, number);
    else if (m_room->projectKind() == BaseRoomV1::HEAT && global > 0)
        command(&ControlerData::FloorHeatSave, global);
    m_room->setIsModified(true);
    setupScenesBar();
    m_saveDialog->setVisible(false);
}

// Closing without saving still marks the page as modified and rebuilds the bar.
void RoomFormV1::DialogDontSave()
{
    if (m_room)
        m_room->setIsModified(true);
    setupScenesBar();
    if (m_saveDialog)
        m_saveDialog->setVisible(false);
}

void RoomFormV1::SwitchSave()
{
    m_dependencies->saveSwitchType();
}

void RoomFormV1::SwitchClose()
{
    m_dependencies->closeSwitchDialog();
}

// ---- Dependency-editing mode -----------------------------------------------------------------------------------

void RoomFormV1::EditDependance()
{
    setDependencyMode(!isDependencyMode());
}

// The bar's button is kept checked in step with the editor's mode, so the mode can be changed from
// code too.
void RoomFormV1::setDependencyMode(bool on)
{
    if (m_scenesBar && m_scenesBar->button(ExtScenesWidget::Dependencies)) {
        m_scenesBar->button(ExtScenesWidget::Dependencies)->setCheckable(true);
        m_scenesBar->button(ExtScenesWidget::Dependencies)->setChecked(on);
    }
    m_dependencies->setOn(on);
}

void RoomFormV1::repaintDependencies()
{
    for (const Entry &entry : qAsConst(m_entries)) {
        if (DependencyEditor::takesPart(entry.control))
            static_cast<NBaseWidget *>(entry.widget)->setHighlighted(m_dependencies->isHighlighted(entry.control));
    }
}

// ---- Dragging --------------------------------------------------------------------------------------------------

void RoomFormV1::moveRequest()
{
    // Arms the drag timer only on a shown page in admin mode; otherwise it is disarmed.
    auto *widget = qobject_cast<NBaseWidget *>(sender());
    if (widget)
        widget->armDragTimer(m_live && m_room && adminMode());
}

// A drag that starts marks the page as modified and shows the drag label, and m_dragged remembers
// the widget so hideRoom can release it.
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
    // A widget with a record's uid stores its position there; any other widget is matched against
    // the child tiles.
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
    pageEdited(m_room);
}

// Walks up from item until the content, so a touch on a part of a widget still finds the widget's
// record. Each level scans all entries.
BaseControlV1 *RoomFormV1::recordOfItem(const QGraphicsItem *item) const
{
    for (; item && item != m_content; item = item->parentItem()) {
        for (const Entry &entry : m_entries) {
            if (entry.widget == item)
                return entry.control;
        }
    }
    return nullptr;
}

// Same walk as recordOfItem, matched against the child tiles.
BaseRoomV1 *RoomFormV1::childPageOfItem(const QGraphicsItem *item) const
{
    for (; item && item != m_content; item = item->parentItem()) {
        for (const auto &tile : m_childTiles) {
            if (tile.second == item)
                return tile.first;
        }
    }
    return nullptr;
}

// ---- Editing hooks ---------------------------------------------------------------------------------------------

void RoomFormV1::createBottomBar() {}

// Hides the save dialog and the switch type dialog without saving anything.
void RoomFormV1::closeDialogs()
{
    if (m_saveDialog)
        m_saveDialog->setVisible(false);
    m_dependencies->closeSwitchDialog();
}

// Only a shown page hands its room to the link again.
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
    if (m_dependencies)
        m_dependencies->layout(w, h, w - BarWidth - 20, CaptionHeight);
    if (m_saveDialog)
        m_saveDialog->setGeometry(0, 0, w, h);
    if (m_content) {
        const QSizeF before = m_content->size();
        m_content->setGeometry(0, CaptionHeight, w, qMax<qreal>(0, h - CaptionHeight));
        // Children are moved only when the content's size actually changed, since percent
        // positions depend on that size alone.
        if (before != m_content->size())
            placeChildren();
    }
}
