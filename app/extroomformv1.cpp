/*
 * Adds the editor to a room page. The toolbox, shown only in admin mode, starts an edit: that sets
 * a mode, shows a banner and raises a catcher sheet over the page. The next tap ends the mode and
 * is resolved to the control or child page under it, which is then added to, deleted, or opened in
 * the property editor. Each change marks the page modified, rebuilds its widgets with reloadRoom
 * and writes the page file at once. Panels are made on first use and placed in geometryChanged,
 * and hiding the page ends any pending edit.
 */
#include "extroomformv1.h"

#include "applogging.h"
#include "basecontrolv1.h"
#include "controltypes.h"
#include "edittouchcatcher.h"
#include "exttoolboxwidget.h"
#include "floorstructv1.h"
#include "lightcontrolv1.h"
#include "mainstructv1.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "questionbox.h"
#include "roomstructv1.h"
#include "roomsv1.h"
#include "uniaddcontrols.h"
#include "unisettings.h"

#include <QGraphicsScene>

namespace {

// Toolbox box size; geometryChanged puts it 10 units in from the bottom-left corner.
constexpr qreal ToolboxWidth = 216;
constexpr qreal ToolboxHeight = 80;
// A new item is put with its corner this far up and left of the tap, so that it lies under the finger.
constexpr qreal PlaceOffset = 32;
// Above the page's widgets and its button bar; below the toolbox, the banner and the panels.
constexpr qreal CatcherZ = 2.5;
constexpr qreal ToolboxZ = 3;
constexpr qreal PanelZ = 4;

struct AddEntry
{
    int controlType;
    const char *name;
};

// By add code (1..20): the control type created and the name and caption it gets; the page link has no type.
constexpr int AddTypeCount = UniAddControls::LastAddType + 1;
// Indexed by add code: entry 0 and the page-link entry have no control type and an empty name, and
// the two camera codes share one name.
const AddEntry AddEntries[AddTypeCount] = {
    {ControlTypes::None, ""},
    {ControlTypes::System, "System"},
    {ControlTypes::Light, "Light"},
    {ControlTypes::Switch, "Switch"},
    {ControlTypes::Sensor, "Sensor"},
    {ControlTypes::Bool, "Bool"},
    {ControlTypes::Heat, "Thermostate"},
    {ControlTypes::None, ""},
    {ControlTypes::Byte, "Byte"},
    {ControlTypes::Text, "Text"},
    {ControlTypes::Resbt, "ByteBtn"},
    {ControlTypes::Btn, "BoolBtn"},
    {ControlTypes::Weather, "Weather"},
    {ControlTypes::DynText, "Dyntext"},
    {ControlTypes::IpCam, "IPcamera"},
    {ControlTypes::AVCam, "IPcamera"},
    {ControlTypes::HSlider, "HSlider"},
    {ControlTypes::VSlider, "VSlider"},
    {ControlTypes::Pincode, "Pincode"},
    {ControlTypes::Palette, "Palette"},
    {ControlTypes::SceneCnt, "Scene"},
};

// Admin mode is the ShowSettings setting, read fresh on every call, so a change takes effect at
// the next check.
bool adminMode()
{
    return NCoreApp::instance()->settings().value(NAppSettings::ShowSettings).toBool();
}

QString text(int id)
{
    return NCoreApp::instance()->locale().text(id);
}

// Counts the controls not marked removed; null entries are skipped.
int countControls(const BaseRoomV1 *page)
{
    int count = 0;
    for (const BaseControlV1 *control : page->controls())
        count += control && !control->isRemoved() ? 1 : 0;
    return count;
}

// What goes with a page link: the page, its rooms and every control on them, in words.
QString deletionText(const BaseRoomV1 *page)
{
    int rooms = 0;
    int controls = countControls(page);
    // A floor also counts its rooms that are not removed, together with their live controls; a
    // room page counts only its own controls. Example: a floor with 2 controls, rooms holding 3
    // and 1, and a removed room holding 4 gives 2 rooms and 6 controls.
    if (const auto *floor = dynamic_cast<const FloorStructV1 *>(page)) {
        for (const RoomStructV1 *room : floor->rooms()) {
            if (room->isRemoved())
                continue;
            ++rooms;
            controls += countControls(room);
        }
    }
    // Struct kind 2 is worded as a floor and gets the room count; any other kind is worded as a
    // room.
    const QString what = page->structKind() == 2 ? QStringLiteral("floor") : QStringLiteral("room");
    QString text = QStringLiteral("Delete the %1 \"%2\"").arg(what, page->textB());
    if (page->structKind() == 2)
        text += QStringLiteral(" with its %1 room(s)").arg(rooms);
    text += QStringLiteral(" and %1 control(s)? This cannot be undone.").arg(controls);
    return text;
}

} // namespace

ExtRoomFormV1::ExtRoomFormV1(BaseRoomV1 *room, QGraphicsItem *parent) : RoomFormV1(room, parent)
{
    // The base constructor ran its own hook; the editor's toolbox is made here, once the object is complete.
    createBottomBar();
    // The catcher covers the whole page and stays hidden until setEditMode picks a mode other than
    // NoEdit.
    m_catcher = new EditTouchCatcher(this);
    m_catcher->setObjectName(QStringLiteral("editTouchCatcher"));
    m_catcher->setZValue(CatcherZ);
    m_catcher->setVisible(false);
    connect(m_catcher, &EditTouchCatcher::tapped, this, &ExtRoomFormV1::editTapped);
    // The banner of a pending edit is the caption line's label, which a drag uses too.
    dragLabel()->setZValue(ToolboxZ);
}

ExtRoomFormV1::~ExtRoomFormV1() = default;

// Codes out of range, including 0, give ControlTypes::None; for example, 3 gives Switch.
int ExtRoomFormV1::controlTypeOfAdd(int addType)
{
    return addType > 0 && addType < AddTypeCount ? AddEntries[addType].controlType : ControlTypes::None;
}

QString ExtRoomFormV1::nameOfAdd(int addType)
{
    // Same bounds; a code out of range gives an empty name.
    return addType > 0 && addType < AddTypeCount ? QString::fromLatin1(AddEntries[addType].name) : QString();
}

// Returns at once if the toolbox already exists, so a second call never makes another one. The
// toolbox's add, delete and properties buttons open the add panel or start a delete or properties
// edit.
void ExtRoomFormV1::createBottomBar()
{
    if (m_toolbox)
        return;
    m_toolbox = new ExtToolboxWidget(this);
    m_toolbox->setObjectName(QStringLiteral("toolbox"));
    m_toolbox->setZValue(ToolboxZ);
    m_toolbox->setVisible(false);
    connect(m_toolbox, &ExtToolboxWidget::addElementClicked, this, &ExtRoomFormV1::AddButton);
    connect(m_toolbox, &ExtToolboxWidget::delElementClicked, this, &ExtRoomFormV1::DelButton);
    connect(m_toolbox, &ExtToolboxWidget::prefElementClicked, this, &ExtRoomFormV1::ShowSettings);
}

// The toolbox follows admin mode each time the page is shown; outside admin mode, open panels and
// any pending edit are dropped.
void ExtRoomFormV1::showRoom()
{
    RoomFormV1::showRoom();
    const bool admin = adminMode();
    if (m_toolbox)
        m_toolbox->setVisible(admin);
    if (!admin) {
        closePanels();
        endEdit();
    }
}

void ExtRoomFormV1::hideRoom()
{
    // A pending edit does not outlive the page being shown: the next visit starts plain.
    endEdit();
    closePanels();
    RoomFormV1::hideRoom();
}

// Hides the question box only if this page asked a delete question, and forgets the page named in
// it, so that a late Yes finds nothing to delete.
void ExtRoomFormV1::closeDialogs()
{
    RoomFormV1::closeDialogs();
    if (m_linkToDelete) {
        QuestionBox::hide();
        m_linkToDelete = nullptr;
    }
}

// ---- Starting an edit ------------------------------------------------------------------------------------------

void ExtRoomFormV1::AddButton()
{
    if (!room() || !adminMode())
        return;
    // The panel is made on the first press and then reused; enableFor runs only at that point, for
    // the room shown then.
    if (!m_addPanel) {
        m_addPanel = new UniAddControls(this);
        m_addPanel->setObjectName(QStringLiteral("addPanel"));
        m_addPanel->setZValue(PanelZ);
        m_addPanel->enableFor(room());
        connect(m_addPanel, &UniAddControls::CloseClicked, this, &ExtRoomFormV1::closeCntClick);
        connect(m_addPanel, &UniAddControls::addSystemClicked, this, &ExtRoomFormV1::AddSystButton);
        connect(m_addPanel, &UniAddControls::firstClick, this, &ExtRoomFormV1::firstAddControl);
        connect(m_addPanel, &UniAddControls::lightClick, this, &ExtRoomFormV1::lightAddClick);
        connect(m_addPanel, &UniAddControls::switchClick, this, &ExtRoomFormV1::switchAddClick);
        connect(m_addPanel, &UniAddControls::sensorClick, this, &ExtRoomFormV1::sensorAddClick);
        connect(m_addPanel, &UniAddControls::boolClick, this, &ExtRoomFormV1::boolAddControl);
        connect(m_addPanel, &UniAddControls::heatClick, this, &ExtRoomFormV1::heatAddClick);
        connect(m_addPanel, &UniAddControls::byteClick, this, &ExtRoomFormV1::byteAddControl);
        connect(m_addPanel, &UniAddControls::textClick, this, &ExtRoomFormV1::textAddControl);
        connect(m_addPanel, &UniAddControls::bytebtnClick, this, &ExtRoomFormV1::bytebtnAddControl);
        connect(m_addPanel, &UniAddControls::boolbtnClick, this, &ExtRoomFormV1::boolbtnAddControl);
        connect(m_addPanel, &UniAddControls::weatherClick, this, &ExtRoomFormV1::weatherAddClick);
        connect(m_addPanel, &UniAddControls::dyntextClick, this, &ExtRoomFormV1::dyntextAddClick);
        connect(m_addPanel, &UniAddControls::ipcamClick, this, &ExtRoomFormV1::ipcamAddClick);
        connect(m_addPanel, &UniAddControls::avcamClick, this, &ExtRoomFormV1::avcamAddClick);
        connect(m_addPanel, &UniAddControls::hsliderClick, this, &ExtRoomFormV1::hsliderAddClick);
        connect(m_addPanel, &UniAddControls::vsliderClick, this, &ExtRoomFormV1::vsliderAddClick);
        connect(m_addPanel, &UniAddControls::pincodeClick, this, &ExtRoomFormV1::pincodeAddClick);
        connect(m_addPanel, &UniAddControls::paletteClick, this, &ExtRoomFormV1::paletteAddClick);
        connect(m_addPanel, &UniAddControls::sceneClick, this, &ExtRoomFormV1::sceneAddClick);
        // Calling geometryChanged with the current geometry places the new panel straight away.
        geometryChanged(geometry(), geometry());
    }
    m_addPanel->setVisible(true);
}

void ExtRoomFormV1::DelButton()
{
    if (!room() || !adminMode())
        return;
    closePanels();
    // The delete and properties modes carry no add code.
    setEditMode(Deleting, AddNothing, 61101);
}

void ExtRoomFormV1::ShowSettings()
{
    if (!room() || !adminMode())
        return;
    closePanels();
    setEditMode(Properties, AddNothing, 61102);
}

// Every add slot ends up here: the panel closes, and the next tap on the page says where the new
// item goes.
void ExtRoomFormV1::startAdding(int addType)
{
    if (!room() || !adminMode())
        return;
    closePanels();
    setEditMode(Adding, addType, 61100);
}

void ExtRoomFormV1::AddSystButton()
{
    startAdding(UniAddControls::AddSystem);
}
void ExtRoomFormV1::firstAddControl()
{
    startAdding(UniAddControls::AddLevel);
}
void ExtRoomFormV1::boolAddControl()
{
    startAdding(UniAddControls::AddBool);
}
void ExtRoomFormV1::byteAddControl()
{
    startAdding(UniAddControls::AddByte);
}
void ExtRoomFormV1::textAddControl()
{
    startAdding(UniAddControls::AddText);
}
void ExtRoomFormV1::bytebtnAddControl()
{
    startAdding(UniAddControls::AddByteBtn);
}
void ExtRoomFormV1::boolbtnAddControl()
{
    startAdding(UniAddControls::AddBoolBtn);
}
void ExtRoomFormV1::lightAddClick()
{
    startAdding(UniAddControls::AddLight);
}
void ExtRoomFormV1::sensorAddClick()
{
    startAdding(UniAddControls::AddSensor);
}
void ExtRoomFormV1::switchAddClick()
{
    startAdding(UniAddControls::AddSwitch);
}
void ExtRoomFormV1::heatAddClick()
{
    startAdding(UniAddControls::AddHeat);
}
void ExtRoomFormV1::weatherAddClick()
{
    startAdding(UniAddControls::AddWeather);
}
void ExtRoomFormV1::dyntextAddClick()
{
    startAdding(UniAddControls::AddDynText);
}
void ExtRoomFormV1::ipcamAddClick()
{
    startAdding(UniAddControls::AddIpCam);
}
void ExtRoomFormV1::avcamAddClick()
{
    startAdding(UniAddControls::AddAvCam);
}
void ExtRoomFormV1::hsliderAddClick()
{
    startAdding(UniAddControls::AddHSlider);
}
void ExtRoomFormV1::vsliderAddClick()
{
    startAdding(UniAddControls::AddVSlider);
}
void ExtRoomFormV1::pincodeAddClick()
{
    startAdding(UniAddControls::AddPincode);
}
void ExtRoomFormV1::paletteAddClick()
{
    startAdding(UniAddControls::AddPalette);
}
void ExtRoomFormV1::sceneAddClick()
{
    startAdding(UniAddControls::AddScene);
}

void ExtRoomFormV1::closeCntClick()
{
    if (m_addPanel)
        m_addPanel->setVisible(false);
}

// A banner id of 0 clears the banner text. The banner label follows admin mode even when no edit
// is pending, while the catcher shows only while a mode is set, so once the mode is NoEdit taps
// reach the controls again.
void ExtRoomFormV1::setEditMode(int mode, int addType, int banner)
{
    m_editMode = mode;
    m_addType = addType;
    dragLabel()->setText(banner ? text(banner) : QString());
    dragLabel()->setVisible(adminMode());
    m_catcher->setVisible(mode != NoEdit);
}

void ExtRoomFormV1::endEdit()
{
    setEditMode(NoEdit, AddNothing, 0);
}

void ExtRoomFormV1::closePanels()
{
    if (m_addPanel)
        m_addPanel->setVisible(false);
    if (m_settings) {
        m_settings->setVisible(false);
        // No record pointer outlives the editor being open: a project may be loaded again meanwhile.
        m_settings->clear();
    }
}

// ---- The tap that says where or what ---------------------------------------------------------------------------

void ExtRoomFormV1::editTapped(QPointF scenePos)
{
    // Mode and add code are copied before endEdit resets them, so each edit is used exactly once
    // and the sheet is already hidden when whatever the tap starts begins.
    const int mode = m_editMode;
    const int addType = m_addType;
    endEdit();
    if (!room())
        return;
    // The topmost item of this page under the tap, the sheet itself aside.
    const QGraphicsItem *hit = nullptr;
    if (QGraphicsScene *graphicsScene = scene()) {
        // Items come topmost first; the catcher is skipped by identity, and so is anything that is
        // not a descendant of this page.
        const auto items = graphicsScene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
        for (const QGraphicsItem *item : items) {
            if (item != m_catcher && isAncestorOf(item)) {
                hit = item;
                break;
            }
        }
    }
    // A control's record takes priority; a child page is looked for only when the hit is not a
    // control. Both are null for a tap on empty space.
    BaseControlV1 *control = recordOfItem(hit);
    BaseRoomV1 *child = control ? nullptr : childPageOfItem(hit);
    // The tap is converted into the content item's coordinates, the space in which new items are
    // placed.
    const QPointF contentPos = content()->mapFromScene(scenePos);
    switch (mode) {
    case Adding:
        // Over a control too: the new one goes where the finger is, and the control below is not touched.
        if (addType == UniAddControls::AddLevel)
            addPageLink(contentPos);
        else if (addType != AddNothing)
            addAt(contentPos, addType);
        break;
    case Deleting:
        // A control is deleted at once, but a child page link only after a question and only on
        // pages of struct kind 3 or 2; a tap on nothing deletes nothing.
        if (control)
            deleteControl(control);
        else if (child && (room()->structKind() == 3 || room()->structKind() == 2))
            askDeletePageLink(child);
        break;
    case Properties:
        // A tap on neither a control nor a link opens the editor for this page itself.
        if (control)
            openEditor(control, nullptr);
        else
            openEditor(nullptr, child ? child : room());
        break;
    default:
        break;
    }
}

// Highest z among the live controls and the tiles, capped at 1, and 0 when there are none.
// Example: controls at 0.2 and 0.6 and a tile at 0.4 give 0.6; a tile at 3 gives 1.
double ExtRoomFormV1::topZIndex() const
{
    double top = 0;
    for (const BaseControlV1 *control : room()->controls()) {
        if (control && !control->isRemoved())
            top = qMax(top, control->zIndex());
    }
    for (const QGraphicsItem *tile : tiles())
        top = qMax(top, tile->zValue());
    return qMin(top, 1.0);
}

// Scans the live lamps of every page and returns one above the highest number, or 1 when there are
// no lamps; gaps below the highest are not reused.
int ExtRoomFormV1::unusedLampNumber() const
{
    int highest = 0;
    for (const BaseRoomV1 *page : NCoreApp::instance()->rooms().pages()) {
        for (const BaseControlV1 *control : page->controls()) {
            if (const auto *lamp = dynamic_cast<const LightControlV1 *>(control); lamp && !lamp->isRemoved())
                highest = qMax(highest, lamp->lmpNumber());
        }
    }
    return highest + 1;
}

// Places the item's corner PlaceOffset up and left of the tap, then clamps it inside the content
// area. Example: area 800×480, item 100×60, tap at (20, 470) gives (-12, 438), clamped to (0,
// 420). An item larger than the area is pinned at 0.
QPointF ExtRoomFormV1::placeFor(const QPointF &contentPos, const QSizeF &itemSize) const
{
    const QSizeF area = content()->size();
    QPointF at = contentPos - QPointF(PlaceOffset, PlaceOffset);
    at.setX(qBound<qreal>(0, at.x(), qMax<qreal>(0, area.width() - itemSize.width())));
    at.setY(qBound<qreal>(0, at.y(), qMax<qreal>(0, area.height() - itemSize.height())));
    return at;
}

void ExtRoomFormV1::addAt(const QPointF &contentPos, int addType)
{
    BaseRoomV1 *page = room();
    const QString name = nameOfAdd(addType);
    // The control is created at 0,0 with the table's name as both name and caption; a null result
    // leaves the page unchanged.
    BaseControlV1 *control = page->addControl(controlTypeOfAdd(addType), name, name, 0, 0);
    if (!control)
        return;
    // A lighting page marks its lamps in the controller as its own: a new lamp left at the class's lamp 1 would take
    // lamp 1 from the room it belongs to before anyone could give it its number.
    if (auto *lamp = dynamic_cast<LightControlV1 *>(control))
        lamp->setLmpNumber(unusedLampNumber());
    // Drawn over what already lies there, so that the next tap finds it.
    control->setZIndex(topZIndex());
    page->setIsModified(true);
    // The widget is made first: its size keeps the new control inside the page, as a drag does.
    reloadRoom();
    // The position is set after the rebuild so that the widget's size can be used; a missing
    // widget counts as size zero and is clamped as a point.
    const NGraphicsWidget *widget = widgetOf(control);
    const QSizeF size = widget ? widget->size() : QSizeF();
    const QPointF at = pointToRecord(placeFor(contentPos, size));
    control->setPosX(at.x());
    control->setPosY(at.y());
    placeChildren();
    // The page file is written at once after every add.
    save(page);
}

// Only a main-structure page gets a floor and only a floor gets a room. A page of the MAIN project
// kind is refused first, and any other page, or a null from the add call, leaves everything
// unchanged.
void ExtRoomFormV1::addPageLink(const QPointF &contentPos)
{
    BaseRoomV1 *page = room();
    RoomsV1 &rooms = NCoreApp::instance()->rooms();
    // Pages of the house's main tree hold system pages, not floors and rooms.
    if (page->projectKind() == BaseRoomV1::MAIN)
        return;
    BaseRoomV1 *link = nullptr;
    if (auto *root = dynamic_cast<MainStructV1 *>(page)) {
        const QString name = rooms.uniqueName(QStringLiteral("floor"));
        link = root->addFloor(name, name, 0, 0);
    } else if (auto *floor = dynamic_cast<FloorStructV1 *>(page)) {
        const QString name = rooms.uniqueName(QStringLiteral("room"));
        link = floor->addRoom(name, name, 0, 0);
    }
    if (!link)
        return;
    // The link takes the parent's project kind, and LIGHT and HEAT pages start with four scenes
    // named from one catalogue text with the suffixes 1 to 4.
    link->setProjectKind(page->projectKind());
    link->setZIndex(topZIndex());
    if (page->projectKind() == BaseRoomV1::LIGHT || page->projectKind() == BaseRoomV1::HEAT) {
        const QString scene = text(61192);
        link->setScenes({scene + QStringLiteral(" 1"), scene + QStringLiteral(" 2"), scene + QStringLiteral(" 3"),
                         scene + QStringLiteral(" 4")});
    }
    rooms.addPage(link);
    // The new page is numbered with the page count read after addPage.
    link->setNumber(rooms.pageCount());
    const QPointF at = pointToRecord(placeFor(contentPos, QSizeF(link->width(), link->height())));
    link->setPosX(at.x());
    link->setPosY(at.y());
    link->setIsModified(true);
    page->setIsModified(true);
    reloadRoom();
    save(page);
    emit updateRooms();
}

// Deletion only marks the record removed; the counts and lookups in this file all skip removed
// records.
void ExtRoomFormV1::deleteControl(BaseControlV1 *control)
{
    BaseRoomV1 *page = room();
    control->setIsRemoved(true);
    page->setIsModified(true);
    // The widget goes with the rebuild, and the link gets the page without the control before its next poll:
    // no poll, acknowledgement or busy mark can reach the widget any more.
    reloadRoom();
    save(page);
}

void ExtRoomFormV1::askDeletePageLink(BaseRoomV1 *child)
{
    // The child is remembered until Yes, No or closeDialogs; if no box can be shown, the mark is
    // dropped and nothing is deleted.
    NIconWidget *yes = nullptr;
    NIconWidget *no = nullptr;
    NGridLayout *box = QuestionBox::question(deletionText(child), &yes, &no);
    box->setObjectName(QStringLiteral("deleteLinkBox"));
    yes->setObjectName(QStringLiteral("deleteLinkYes"));
    no->setObjectName(QStringLiteral("deleteLinkNo"));
    connect(yes, &NBaseWidget::clicked, this, &ExtRoomFormV1::deletePageLink);
    // No only closes the dialogs, which also forgets the child.
    connect(no, &NBaseWidget::clicked, this, [this] { closeDialogs(); });
    m_linkToDelete = child;
    if (!QuestionBox::show(box, 440, 200)) {
        m_linkToDelete = nullptr;
        qCWarning(lcApp) << "no view to ask in; page link" << child->name() << "kept";
    }
}

void ExtRoomFormV1::deletePageLink()
{
    // The child is read before closeDialogs clears it. A child already removed, or a missing page,
    // returns here with nothing changed.
    BaseRoomV1 *child = m_linkToDelete;
    closeDialogs();
    BaseRoomV1 *page = room();
    if (!child || !page || child->isRemoved())
        return;
    child->setIsRemoved(true);
    child->setIsModified(true);
    page->setIsModified(true);
    reloadRoom();
    save(page);
}

// ---- Properties ------------------------------------------------------------------------------------------------

void ExtRoomFormV1::openEditor(BaseControlV1 *control, BaseRoomV1 *page)
{
    // The editor is made once and reused; a non-null control is loaded in preference to page.
    if (!m_settings) {
        m_settings = new UniSettings(this);
        m_settings->setObjectName(QStringLiteral("propertyEditor"));
        m_settings->setZValue(PanelZ);
        connect(m_settings, &UniSettings::CloseClicked, this, &ExtRoomFormV1::DontSaveLightSettings);
        connect(m_settings, &UniSettings::SaveClicked, this, &ExtRoomFormV1::SaveLightSettings);
        geometryChanged(geometry(), geometry());
    }
    if (control)
        m_settings->loadControl(control);
    else
        m_settings->loadPage(page);
    m_settings->setVisible(true);
}

void ExtRoomFormV1::SaveLightSettings()
{
    BaseRoomV1 *page = room();
    if (!m_settings || !page) {
        DontSaveLightSettings();
        return;
    }
    // Decided before apply: edited is the editor's page only when it edits a page, and it is
    // dropped when the editor's control is marked removed. apply reports whether anything changed;
    // the panels close and the edit ends either way, and an unchanged edit writes nothing.
    BaseRoomV1 *edited = m_settings->editsPage() ? m_settings->page() : nullptr;
    if (m_settings->control() && m_settings->control()->isRemoved())
        edited = nullptr;
    const bool changed = m_settings->apply();
    closePanels();
    endEdit();
    if (!changed)
        return;
    page->setIsModified(true);
    if (edited)
        edited->setIsModified(true);
    // Caption, background, the controls with their new addresses and the link tiles, and the link's own view.
    reloadRoom();
    save(page);
    RoomsV1 &rooms = NCoreApp::instance()->rooms();
    // A second file is written only when the edited page differs from this page and lies in
    // another tree.
    if (edited && edited != page && rooms.treeOf(edited) != rooms.treeOf(page))
        save(edited);
    // updateRoomSettings is emitted only for an edited page, never for a control.
    if (edited)
        emit updateRoomSettings(edited);
}

void ExtRoomFormV1::DontSaveLightSettings()
{
    closePanels();
    endEdit();
}

// ---- Saving ----------------------------------------------------------------------------------------------------

void ExtRoomFormV1::pageEdited(BaseRoomV1 *page)
{
    // Saves a page that was edited elsewhere, by the same rules as save.
    save(page);
}

void ExtRoomFormV1::save(BaseRoomV1 *page)
{
    // Nothing is written when the page is null or there is no project folder; a failed write is
    // only logged.
    NCoreApp *core = NCoreApp::instance();
    const QString folder = core->projectDir();
    if (!page || folder.isEmpty())
        return;
    // A wall panel mostly stops by losing power: an edit that waits for the shutdown is an edit lost.
    if (!core->rooms().savePageFile(page, folder))
        qCWarning(lcApp) << "page" << page->name() << "not saved; it is written again with the next edit or at exit";
}

// ---- Layout ----------------------------------------------------------------------------------------------------

void ExtRoomFormV1::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // The base lays out the page first. The toolbox then sits 10 in from the bottom-left, the
    // catcher and property editor cover the page, and the add panel is centred. Example: an
    // 800×480 page puts the toolbox at (10, 390).
    RoomFormV1::geometryChanged(newGeometry, oldGeometry);
    const qreal w = newGeometry.width();
    const qreal h = newGeometry.height();
    if (m_toolbox)
        m_toolbox->setGeometry(10, h - ToolboxHeight - 10, ToolboxWidth, ToolboxHeight);
    if (m_catcher)
        m_catcher->setGeometry(0, 0, w, h);
    if (m_settings)
        m_settings->setGeometry(0, 0, w, h);
    if (m_addPanel) {
        const QSizeF size = UniAddControls::panelSize();
        m_addPanel->setGeometry((w - size.width()) / 2, (h - size.height()) / 2, size.width(), size.height());
    }
}
