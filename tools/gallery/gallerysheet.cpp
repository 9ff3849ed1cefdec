/*
 * Builds one gallery contact sheet: the constructor puts a BaseForm root over the whole scene and
 * a title at the top, then section and cell lay widgets out left to right in rows that wrap at the
 * right margin. The cursor m_x, m_y and the current row height m_rowHeight are shared by section
 * and cell. cell relies on the row height set by the last section, so each sheet opens a section
 * before its first cell. save renders the finished scene to an image file; icon and press are
 * static helpers the sheet builders call while filling cells.
 */
#include "gallerysheet.h"

#include "baseform.h"
#include "nfontprovider.h"
#include "nimageutils.h"
#include "nlabelwidget.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Left and right margin of the sheet; cells wrap before passing width minus this.
constexpr qreal kMargin = 16;
// Space between neighbouring cells and between wrapped rows.
constexpr qreal kGap = 12;
// Height of the caption strip kept free at the bottom of every cell.
constexpr qreal kCaption = 18;
// Height of a section heading; its rule is drawn 2 px above the heading's bottom edge.
constexpr qreal kHeading = 26;
} // namespace

GallerySheet::GallerySheet(const QString &title, const QSize &size) : m_size(size)
{
    m_scene.setSceneRect(0, 0, size.width(), size.height());
    auto *form = new BaseForm;
    form->setGeometry(0, 0, size.width(), size.height());
    m_scene.addItem(form);
    m_root = form;

    auto *heading = new NLabelWidget(title, m_root);
    QFont f = NFontProvider::font(NFontProvider::LargeBold);
    heading->setFont(f);
    heading->setTextColor(QColor(20, 40, 70));
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setGeometry(kMargin, 8, size.width() - 2 * kMargin, 36);
    // The layout cursor starts under the title: 8 px top offset plus 36 px title height gives 44.
    m_y = 8 + 36;
}

GallerySheet::~GallerySheet() = default;

void GallerySheet::section(const QString &heading, qreal cellHeight)
{
    // Before the first section m_rowHeight is 0, so only 4 px is added (44 becomes 48); later
    // sections first step past the unfinished row and a gap.
    m_y += m_rowHeight + (m_rowHeight > 0 ? kGap : 4);
    auto *label = new NLabelWidget(heading, m_root);
    label->setFont(NFontProvider::font(NFontProvider::Bold));
    label->setTextColor(QColor(30, 50, 80));
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setGeometry(kMargin, m_y, m_size.width() - 2 * kMargin, kHeading - 4);
    auto *rule = new NLabelWidget(QString(), m_root);
    rule->setLabelBackground(QColor(30, 50, 80, 90));
    rule->setGeometry(kMargin, m_y + kHeading - 2, m_size.width() - 2 * kMargin, 1);
    // Cells start 4 px below the heading band, which puts them just under the 1 px rule.
    m_y += kHeading + 4;
    m_x = kMargin;
    m_rowHeight = cellHeight;
}

void GallerySheet::cell(NDeclarativeItem *item, const QString &caption, qreal width, bool keepSize)
{
    // Wraps when the cell would pass the right margin; the 0.5 absorbs rounding. On a 1024 px
    // sheet the limit is 1008.5, so seven 112 px cells (ending at 872) fit in one row.
    if (m_x + width > m_size.width() - kMargin + 0.5) {
        m_y += m_rowHeight + kGap;
        m_x = kMargin;
    }
    // The widget area is the row height less the caption strip, e.g. 110 - 18 = 92 px high.
    const QRectF area(m_x, m_y, width, m_rowHeight - kCaption);
    // A soft tile behind every specimen so light and dark widgets both read against it.
    auto *tile = new NGraphicsWidget(m_root);
    tile->setBackgroundColor(QColor(255, 255, 255, 60));
    tile->setCornerRadius(6);
    tile->setGeometry(area.adjusted(-4, -4, 4, 4));
    // A negative z value keeps the tile under the specimen, which is parented to the same root.
    tile->setZValue(-1);

    item->setParentItem(m_root);
    if (keepSize) {
        // With keepSize the widget's current size is kept and only its position is set, centring
        // it in the area.
        item->setPos(area.center().x() - item->width() / 2, area.center().y() - item->height() / 2);
    } else {
        item->setGeometry(area);
    }
    auto *label = new NLabelWidget(caption, m_root);
    label->setTextColor(QColor(25, 35, 55));
    // The caption sits 2 px below the widget area, inside the strip reserved by kCaption.
    label->setGeometry(m_x, m_y + m_rowHeight - kCaption + 2, width, kCaption);
    m_x += width + kGap;
}

void GallerySheet::place(NDeclarativeItem *item, const QRectF &geometry)
{
    item->setParentItem(m_root);
    item->setGeometry(geometry);
}

bool GallerySheet::save(const QString &path)
{
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The scene rect was set to the sheet size, so the source and target rects map one to one onto
    // the white image.
    m_scene.render(&painter, QRectF(QPointF(0, 0), m_size), m_scene.sceneRect());
    painter.end();
    return image.save(path);
}

QImage GallerySheet::icon(const QString &name)
{
    QImage image = NImageUtils::loadImage(QStringLiteral(":/resources/") + name,
                                          QStringLiteral(HEARTHLY_SOURCE_DIR "/resources/images/") + name);
    // A non-null image means one of the two paths loaded; otherwise a placeholder is drawn.
    if (!image.isNull())
        return image;
    // Placeholder: a rounded square with the name's initial, so missing art is obvious but not ugly.
    image = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(90, 120, 160));
    p.setPen(QPen(QColor(40, 60, 90), 2));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    QFont f = NFontProvider::font(NFontProvider::LargeBold);
    p.setFont(f);
    p.setPen(Qt::white);
    // Only the first character is drawn, upper-cased; an empty name gives an empty tile.
    p.drawText(QRectF(4, 4, 56, 56), Qt::AlignCenter, name.left(1).toUpper());
    return image;
}

void GallerySheet::press(NDeclarativeItem *item, const QPointF &pos)
{
    // The press is built by hand with both local and scene positions, as if a real left press had
    // happened at that point.
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    event.setPos(pos);
    event.setScenePos(item->mapToScene(pos));
    event.setButtonDownPos(Qt::LeftButton, pos);
    event.setButtonDownScenePos(Qt::LeftButton, item->mapToScene(pos));
    // Items not yet in a scene get no event, so callers add the item to the sheet (cell or place)
    // before pressing it.
    if (item->scene())
        item->scene()->sendEvent(item, &event);
}

void GallerySheet::press(NDeclarativeItem *item)
{
    // Presses the middle of the item's bounding rect.
    press(item, item->boundingRect().center());
}
