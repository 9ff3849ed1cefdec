#include "roomformv1.h"

#include "floorstructv1.h"
#include "mainstructv1.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "roomstructv1.h"
#include "systemcontrolv1.h"

namespace {
constexpr qreal TileWidth = 160;
constexpr qreal TileHeight = 150;
constexpr qreal CaptionHeight = 50;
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
    reloadRoom();
}

RoomFormV1::~RoomFormV1() = default;

QString RoomFormV1::caption() const
{
    return m_room ? m_room->textB() : QString();
}

void RoomFormV1::clearTiles()
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
}

NIconWidget *RoomFormV1::addTile(const QString &image, const QString &text, double x, double y)
{
    auto *tile = new NIconWidget(this);
    tile->setImage(NCoreApp::instance()->loadImage(image), false);
    tile->setMode(NIconWidget::IconWithCaption);
    tile->setCaption(text);
    tile->setTextColor(Qt::white);
    tile->setFont(NCoreApp::instance()->font(4));
    tile->setGeometry(qMax(0.0, x), qMax(0.0, y) + CaptionHeight, TileWidth, TileHeight);
    m_tiles.append(tile);
    return tile;
}

void RoomFormV1::reloadRoom()
{
    clearTiles();
    if (!m_room) {
        m_caption->setText(QString());
        setBackgroundColorName(QString());
        return;
    }
    m_caption->setText(m_room->textB());
    m_caption->setTextColor(QColor(m_room->fontColor()).isValid() ? QColor(m_room->fontColor()) : QColor(Qt::white));
    setBackgroundColorName(m_room->foneColor());
    const QImage background = NCoreApp::instance()->loadImage(m_room->image(), true);
    m_background->setImage(background);
    m_background->setVisible(!background.isNull());

    for (BaseControlV1 *control : m_room->controls()) {
        auto *system = dynamic_cast<SystemControlV1 *>(control);
        if (!system)
            continue;
        NIconWidget *tile = addTile(system->image(), system->textB(), system->posX(), system->posY());
        const auto number = RoomConstantsV1::FormNumbers(system->systType());
        const QString fileName = system->fileName();
        connect(tile, &NBaseWidget::clicked, this, [this, number, fileName]() { emit gotoSystem(number, fileName); });
    }

    QList<BaseRoomV1 *> children;
    if (auto *root = dynamic_cast<MainStructV1 *>(m_room)) {
        for (FloorStructV1 *floor : root->floors())
            children.append(floor);
    } else if (auto *floor = dynamic_cast<FloorStructV1 *>(m_room)) {
        for (RoomStructV1 *child : floor->rooms())
            children.append(child);
    }
    for (BaseRoomV1 *child : qAsConst(children)) {
        if (child->isRemoved())
            continue;
        NIconWidget *tile = addTile(child->cont_image(), child->textB(), child->posX(), child->posY());
        const auto kind = BaseRoomV1::TYPESYSTEM(child->projectKind());
        const QString caption = child->textB();
        connect(tile, &NBaseWidget::clicked, this, [this, kind, caption]() { emit gotoRoom(kind, caption); });
    }
}

void RoomFormV1::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    BaseForm::geometryChanged(newGeometry, oldGeometry);
    if (m_background)
        m_background->setGeometry(0, 0, newGeometry.width(), newGeometry.height());
    if (m_caption)
        m_caption->setGeometry(0, 0, newGeometry.width(), CaptionHeight);
}
