/*
 * Builds the content shared by the camera tiles. The grid holds the picture over rows and columns
 * 0 to 4, the notice in cell (1,1), the tools button at row 4, column 0, the seven PTZ buttons
 * placed from a table, and the caption in row 5. Rows and columns 0, 2, 3 and 4 are 50 wide, row
 * and column 1 are 0 wide, and the caption row is 30 high. The other methods switch these items on
 * and off. They also track the view's scale from the tile's paint so that drawnSize() follows it,
 * and paint the rounded backdrop and the black bars around the fitted picture.
 */
#include "cameratile.h"

#include "camerapicture.h"
#include "controlimages.h"
#include "controltexts.h"
#include "exttoolwidget.h"
#include "nbasewidget.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"

#include <QPainter>
#include <QtMath>

namespace {

// Catalogue text "no\r\nconnection", shown over the picture while the camera cannot be reached.
constexpr int kNoConnectionText = 61011;

QImage none()
{
    return ControlImages::image(QStringLiteral("none.png"));
}

} // namespace

CameraTile::CameraTile(NBaseWidget *tile)
{
    grid = new NGridLayout;
    tile->setMargins(10, 10, 10, 10);
    tile->setContentItem(grid);
    for (int row : {0, 2, 3, 4})
        grid->setRowHeight(row, 50);
    grid->setRowHeight(1, 0);
    grid->setRowHeight(5, 30);
    for (int column : {0, 2, 3, 4})
        grid->setColumnWidth(column, 50);
    grid->setColumnWidth(1, 0);

    picture = new CameraPicture;
    picture->setFillMode(NImageWidget::PreserveAspectFit);
    picture->setSmooth(true);
    picture->setBackground(QBrush(Qt::black));
    picture->setFillBackground(false); // the tile paints the bars around the picture (paintLetterbox)
    picture->setImage(none());
    grid->addItem(picture, 0, 0, 5, 5);

    QString noConnection = ControlTexts::text(kNoConnectionText);
    // The catalogue text breaks its line with CRLF; the label gets a plain newline instead.
    notice = new NLabelWidget(noConnection.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    QFont noticeFont(QStringLiteral("Arial"));
    noticeFont.setPixelSize(16);
    noticeFont.setBold(true);
    notice->setFont(noticeFont);
    notice->setTextColor(Qt::white);
    notice->setLabelBackground(QColor(160, 20, 20, 200));
    notice->setWordWrap(true);
    notice->setVisible(false);
    grid->addItem(notice, 1, 1);

    tools = new NIconWidget;
    tools->setImage(ControlImages::image(QStringLiteral("ip_tools.png")));
    tools->setClickEnabled(true);
    tools->setVisible(false);
    grid->addItem(tools, 4, 0);

    struct Place
    {
        Button button;
        int row;
        int column;
        const char *image;
    };
    // buttons[] is indexed by Button, so each value below ButtonCount must appear here exactly
    // once, or its slot stays null and toggleButtons() or connectButtons() would use a null
    // pointer.
    const Place places[] = {{Up, 2, 3, "up_arrow.png"},     {ZoomIn, 2, 4, "zoomin.png"},
                            {Left, 3, 2, "left_arrow.png"}, {Home, 3, 3, "home_arrow.png"},
                            {Right, 3, 4, "right_arrow.png"}, {Down, 4, 3, "down_arrow.png"},
                            {ZoomOut, 4, 4, "zoomout.png"}};
    for (const Place &place : places) {
        auto *button = new ExtToolWidget(false);
        button->setImage(ControlImages::image(QString::fromLatin1(place.image)));
        button->setClickEnabled(true);
        button->setVisible(false);
        grid->addItem(button, place.row, place.column);
        buttons[place.button] = button;
    }

    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(18);
    caption = new NLabelWidget(QStringLiteral("Камера в гостинной"));
    caption->setFont(captionFont);
    caption->setTextColor(Qt::white);
    caption->setAlignment(Qt::AlignCenter);
    grid->addItem(caption, 5, 0, 1, 5);
}

void CameraTile::setCaption(const QString &text, bool visible)
{
    caption->setText(text);
    caption->setVisible(visible);
}

void CameraTile::setToolsVisible(bool visible)
{
    tools->setVisible(visible);
}

bool CameraTile::toggleButtons()
{
    // All seven buttons share one flag, which starts false, so the first call shows them.
    buttonsShown = !buttonsShown;
    for (ExtToolWidget *button : buttons)
        button->setVisible(buttonsShown);
    return buttonsShown;
}

void CameraTile::showNoPicture()
{
    picture->setImage(none());
}

void CameraTile::setCameraDown(bool down)
{
    notice->setVisible(down);
    // Only going down replaces the picture; coming back up only hides the notice and leaves the
    // picture as it is.
    if (down)
        showNoPicture();
}

QSize CameraTile::drawnSize() const
{
    // Rounds up: a picture 201 units wide at scale 1.5 needs 301.5 pixels, so it gets 302.
    return QSize(qCeil(picture->width() * m_scale), qCeil(picture->height() * m_scale));
}

bool CameraTile::noticePaintScale(const QPainter *painter)
{
    const QTransform t = painter->deviceTransform();
    // Length of the mapped x unit vector, so a rotated view still reports its zoom: a 90-degree
    // turn at scale 2 gives m11 0 and m12 2, hence 2. The 0.01 floor keeps a collapsed transform
    // from giving a zero size.
    const qreal scale = qMax(qSqrt(t.m11() * t.m11() + t.m12() * t.m12()), 0.01);
    if (qFuzzyCompare(scale, m_scale))
        return false;
    m_scale = scale;
    return true;
}

void CameraTile::paintRound(QPainter *painter, const NBaseWidget *tile)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QColor(0, 0, 0, 150));
    painter->setBrush(QColor(0, 0, 0, 150));
    // Inset one unit from each edge, with width and height cut to whole units, and corners of
    // radius 10.
    painter->drawRoundedRect(QRectF(1, 1, int(tile->width() - 2), int(tile->height() - 2)), 10, 10);
    painter->restore();
}

void CameraTile::paintLetterbox(QPainter *painter, const NBaseWidget *tile) const
{
    if (!picture->isVisible())
        return;
    const QRectF area = picture->mapRectToItem(tile, picture->boundingRect());
    const QSharedPointer<QImage> image = picture->image();
    QRectF shown;
    // The image's rect is mapped through imageTransform(), which is where the fitted frame lies.
    // It is then taken into tile coordinates and clipped to the picture's area.
    if (image && !image->isNull())
        shown = picture->mapRectToItem(tile, picture->imageTransform().mapRect(QRectF(image->rect())))
                    .intersected(area);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // With no image, or nothing of it inside the area, the whole area turns black.
    if (shown.isEmpty()) {
        painter->fillRect(area, Qt::black);
    } else {
        // Whole pixels, overlapping the picture by one, so no seam of the tile shows between bar and picture.
        const QRect a = area.toAlignedRect();
        // An example: an area 0 to 99 wide with a picture shown over 10 to 89 gives s from 11 to
        // 88. The left bar then covers 0 to 10 and the right bar 89 to 99, each one pixel into the
        // picture.
        const QRect s = shown.toRect().adjusted(1, 1, -1, -1);
        painter->fillRect(QRect(a.left(), a.top(), a.width(), s.top() - a.top()), Qt::black);
        painter->fillRect(QRect(a.left(), s.bottom() + 1, a.width(), a.bottom() - s.bottom()), Qt::black);
        // The side bars span only the shown height, so the corners the top and bottom bars already
        // cover are not filled twice.
        painter->fillRect(QRect(a.left(), s.top(), s.left() - a.left(), s.height()), Qt::black);
        painter->fillRect(QRect(s.right() + 1, s.top(), a.right() - s.right(), s.height()), Qt::black);
    }
    painter->restore();
}
