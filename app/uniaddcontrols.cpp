/*
 * Builds the panel for adding controls to a page from the Buttons table, which gives each add type
 * its caption, picture and the signal its click raises. The constructor makes one AddButton per
 * row and stores it in m_buttons by add type. It then lays the buttons out row by row, in table
 * order, under a close button. enableFor enables only the types offersOn allows for the given
 * page. The static helpers answer captions, icon names and grid order from the same table, so
 * changing a row changes all of them together.
 */
#include "uniaddcontrols.h"

#include "baseroomv1.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nimageutils.h"
#include "nresources.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

// One row of the add panel; signal is a member pointer to the UniAddControls signal that a click
// on the button raises.
struct ButtonSpec
{
    int type;
    const char *caption;
    const char *icon;
    void (UniAddControls::*signal)();
};

// In grid order, row by row.
const ButtonSpec Buttons[] = {
    {UniAddControls::AddSystem, "System", "system.png", &UniAddControls::addSystemClicked},
    {UniAddControls::AddLevel, "Level", "level.png", &UniAddControls::firstClick},
    {UniAddControls::AddLight, "Light", "ktipoff.png", &UniAddControls::lightClick},
    {UniAddControls::AddSwitch, "Switch", "options.png", &UniAddControls::switchClick},
    {UniAddControls::AddSensor, "Sensor", "quorvel_al.png", &UniAddControls::sensorClick},
    {UniAddControls::AddHeat, "Thermostate", "heatc.png", &UniAddControls::heatClick},
    {UniAddControls::AddByte, "Byte", "gbyte.png", &UniAddControls::byteClick},
    {UniAddControls::AddByteBtn, "ByteBtn", "bytebtn.png", &UniAddControls::bytebtnClick},
    {UniAddControls::AddBoolBtn, "BoolBtn", "boolbtn.png", &UniAddControls::boolbtnClick},
    {UniAddControls::AddBool, "Bool", "off.png", &UniAddControls::boolClick},
    {UniAddControls::AddWeather, "Weather", "sun_clouds.png", &UniAddControls::weatherClick},
    {UniAddControls::AddIpCam, "MJPEG\ncamera", "mpeg_icon.png", &UniAddControls::ipcamClick},
    {UniAddControls::AddAvCam, "Audio/Video\ncamera", "camera.png", &UniAddControls::avcamClick},
    {UniAddControls::AddText, "Text", "text.png", &UniAddControls::textClick},
    {UniAddControls::AddDynText, "Dyn. text", "insert_text.png", &UniAddControls::dyntextClick},
    {UniAddControls::AddHSlider, "HSlider", "hslider.png", &UniAddControls::hsliderClick},
    {UniAddControls::AddVSlider, "VSlider", "vslider.png", &UniAddControls::vsliderClick},
    {UniAddControls::AddPincode, "Pincode", "pincode.png", &UniAddControls::pincodeClick},
    {UniAddControls::AddPalette, "Palette", "palette.png", &UniAddControls::paletteClick},
    {UniAddControls::AddScene, "Scene", "scene_play.png", &UniAddControls::sceneClick},
};

// An add button: the picture over its caption, which may run over two lines and is never cut short (the icon
// widget's own caption strip holds one elided line).
class AddButton : public NIconWidget
{
public:
    using NIconWidget::NIconWidget;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        paintBackground(painter);
        // Disabled takes precedence over pressed: a pressed disabled button is drawn grey.
        const int look = !isEnabled() ? Disabled : isPressed() ? Pressed : Normal;
        QImage &picture = m_looks[look];
        // Each look's picture is derived from image() on first use and kept in m_looks, so greying
        // or darkening runs once per look rather than on each paint.
        if (picture.isNull())
            picture = look == Disabled  ? NImageUtils::grayImage(image())
                      : look == Pressed ? NImageUtils::darkenImage(image())
                                        : image();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        if (!picture.isNull() && !imageRect().isEmpty())
            painter->drawImage(imageRect(), picture);
        painter->setFont(font());
        painter->setPen(isEnabled() ? textColor() : QColor(Qt::gray));
        // drawText with AlignCenter breaks at "\n", so the two-line captions in Buttons are
        // centred line by line in the caption box.
        painter->drawText(captionBoxRect(), Qt::AlignCenter, caption());
    }

private:
    enum Look
    {
        Normal,
        Pressed,
        Disabled,
        // Looks is the count of the enum and sizes m_looks.
        Looks
    };
    QImage m_looks[Looks];
};

// Linear search through Buttons; the result is null for a type with no row, which the callers turn
// into an empty string or false.
const ButtonSpec *specOf(int addType)
{
    for (const ButtonSpec &spec : Buttons) {
        if (spec.type == addType)
            return &spec;
    }
    return nullptr;
}

// Form types of the page tree levels (BaseRoomV1::structKind()).
constexpr int RoomForm = 1;
constexpr int FloorForm = 2;
constexpr int RootForm = 3;

// The small font slot: "Thermostate" and "Audio/Video" must fit an 85 px tile.
constexpr int CaptionFont = 0;

} // namespace

// m_buttons has one slot for every value up to LastAddType, indexed by add type; the slots of
// types with no row in Buttons stay null.
UniAddControls::UniAddControls(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_buttons(LastAddType + 1, nullptr), m_close(new NIconWidget(this))
{
    setBackgroundColor(QColor(0x2b, 0x31, 0x3a, 240));
    setCornerRadius(12);
    // Only left presses reach the panel, and mousePressEvent accepts them so they stop here.
    setAcceptedMouseButtons(Qt::LeftButton);
    NCoreApp *core = NCoreApp::instance();
    for (const ButtonSpec &spec : Buttons) {
        auto *button = new AddButton(this);
        // Each object name is "add" followed by the type number, so a button can be found by name.
        button->setObjectName(QStringLiteral("add%1").arg(spec.type));
        button->setMode(NIconWidget::IconWithCaption);
        button->setFont(core->font(CaptionFont));
        button->setTextColor(Qt::white);
        button->setBackgroundColor(QColor(88, 96, 109));
        button->setCornerRadius(6);
        button->setMargins(1, 4, 1, 2);
        button->setCaption(QString::fromUtf8(spec.caption));
        button->setImage(core->loadImage(NResources::path(QString::fromLatin1(spec.icon))));
        // Each button is tied to the signal named in its row, so a click on AddLevel raises
        // firstClick.
        connect(button, &NBaseWidget::clicked, this, spec.signal);
        m_buttons[spec.type] = button;
    }
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setMode(NIconWidget::IconOnly);
    m_close->setImage(core->loadImage(NResources::path(QStringLiteral("close.png"))));
    connect(m_close, &NBaseWidget::clicked, this, &UniAddControls::CloseClicked);
    // setSize may leave the size as it was, and then geometryChanged skips the layout, so
    // layoutButtons runs here in any case.
    setSize(panelSize());
    layoutButtons();
}

UniAddControls::~UniAddControls() = default;

QSizeF UniAddControls::panelSize()
{
    // The width holds Columns buttons with Spacing between them and Margin on each side; the
    // height also holds the close button's row and one Spacing below it.
    return QSizeF(2 * Margin + Columns * ButtonWidth + (Columns - 1) * Spacing,
                  2 * Margin + CloseSide + Spacing + Rows * ButtonHeight + (Rows - 1) * Spacing);
}

QVector<int> UniAddControls::gridOrder()
{
    // Returns the order of Buttons itself, which is also the order in which layoutButtons places
    // the buttons.
    QVector<int> order;
    for (const ButtonSpec &spec : Buttons)
        order.append(spec.type);
    return order;
}

QString UniAddControls::caption(int addType)
{
    const ButtonSpec *spec = specOf(addType);
    return spec ? QString::fromUtf8(spec->caption) : QString();
}

QString UniAddControls::iconName(int addType)
{
    const ButtonSpec *spec = specOf(addType);
    return spec ? QString::fromLatin1(spec->icon) : QString();
}

bool UniAddControls::offersOn(int addType, const BaseRoomV1 *page)
{
    // A null page or a type with no row in Buttons offers nothing.
    if (!page || !specOf(addType))
        return false;
    const int form = page->structKind();
    switch (addType) {
    case AddSwitch:
    case AddSensor:
        // Switches and sensors are offered only on room pages.
        return form == RoomForm;
    case AddLevel:
        // A link is made only where the next level exists: floors on a root, rooms on a floor.
        return (form == RootForm || form == FloorForm) && page->projectKind() != BaseRoomV1::MAIN;
    default:
        return true;
    }
}

void UniAddControls::enableFor(const BaseRoomV1 *page)
{
    // Each type from FirstAddType to LastAddType is looked up in m_buttons and dereferenced, so
    // every type in that range needs a row in Buttons.
    for (int type = FirstAddType; type <= LastAddType; ++type) {
        const bool offered = offersOn(type, page);
        m_buttons[type]->setEnabled(offered);
        // The grey picture alone is easy to miss on a wall panel.
        m_buttons[type]->setOpacity(offered ? 1.0 : 0.4);
    }
}

NIconWidget *UniAddControls::button(int addType) const
{
    // Outside FirstAddType..LastAddType the result is null; inside that range it is null for a
    // type without a row.
    return addType >= FirstAddType && addType <= LastAddType ? m_buttons[addType] : nullptr;
}

void UniAddControls::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // Only a change in size moves the buttons; moving the panel leaves them where they are.
    if (newGeometry.size() != oldGeometry.size())
        layoutButtons();
}

void UniAddControls::layoutButtons()
{
    const qreal w = width();
    m_close->setGeometry(w - Margin - CloseSide, Margin, CloseSide, CloseSide);
    const qreal gridWidth = Columns * ButtonWidth + (Columns - 1) * Spacing;
    // The grid is centred in the width but never starts closer than Margin to the left edge, so on
    // a panel narrower than panelSize the grid runs past the right edge.
    const qreal left = qMax<qreal>(Margin, (w - gridWidth) / 2);
    const qreal top = Margin + CloseSide + Spacing;
    // Table index i goes to row i / Columns and column i % Columns; with four columns, index 6
    // would be row 1, column 2.
    int index = 0;
    for (const ButtonSpec &spec : Buttons) {
        const int row = index / Columns;
        const int column = index % Columns;
        m_buttons[spec.type]->setGeometry(left + column * (ButtonWidth + Spacing), top + row * (ButtonHeight + Spacing),
                                          ButtonWidth, ButtonHeight);
        ++index;
    }
}

void UniAddControls::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press between the buttons stays on the panel: the page below would take it as the place for a new control.
    event->accept();
}
