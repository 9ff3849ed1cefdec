#include "extroomformv1.h"

#include "exttoolboxwidget.h"
#include "ncoreapp.h"

namespace {
constexpr qreal ToolboxWidth = 216;
constexpr qreal ToolboxHeight = 80;
} // namespace

ExtRoomFormV1::ExtRoomFormV1(BaseRoomV1 *room, QGraphicsItem *parent) : RoomFormV1(room, parent)
{
    // The base constructor ran its own hook; the editor's toolbox is made here, once the object is complete.
    createBottomBar();
}

ExtRoomFormV1::~ExtRoomFormV1() = default;

void ExtRoomFormV1::createBottomBar()
{
    if (m_toolbox)
        return;
    m_toolbox = new ExtToolboxWidget(this);
    m_toolbox->setObjectName(QStringLiteral("toolbox"));
    m_toolbox->setZValue(2);
    m_toolbox->setVisible(false);
}

void ExtRoomFormV1::showRoom()
{
    RoomFormV1::showRoom();
    if (m_toolbox)
        m_toolbox->setVisible(NCoreApp::instance()->settings().value(NAppSettings::ShowSettings).toBool());
}

void ExtRoomFormV1::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    RoomFormV1::geometryChanged(newGeometry, oldGeometry);
    if (m_toolbox)
        m_toolbox->setGeometry(10, newGeometry.height() - ToolboxHeight - 10, ToolboxWidth, ToolboxHeight);
}
