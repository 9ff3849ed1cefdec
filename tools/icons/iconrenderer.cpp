/*
 * Turns a manifest's SVGs into PNGs at their listed sizes and draws a contact sheet of those PNGs.
 * renderSet() walks the entries in manifest order through renderSvg() and stops at the first
 * failure. contactSheet() reads the PNGs back from pngDir and shows each one on a dark swatch and
 * on a light gradient swatch, with its name and manifest size beneath.
 */
#include "iconrenderer.h"

#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace {

// Cell width, swatch and preview sides in pixels at zoom 1; contactSheet() multiplies the last two
// by the zoom.
constexpr int kCellWidth = 176;
constexpr int kSwatch = 80;
constexpr int kPreview = 64;

// The two grounds the images live on: the navigation bar and the light form gradient.
const QColor kDark(0x1b, 0x23, 0x2c);

// Scales the image by zoom, shrinks it to the box keeping its aspect ratio if it overflows, and
// centres it: at zoom 1 a 100x50 image in a 64x64 box becomes 64x32, placed 16 pixels down.
QRect fitted(const QSize &image, const QRect &box, int zoom)
{
    QSize s = image * zoom;
    if (s.width() > box.width() || s.height() > box.height())
        s.scale(box.size(), Qt::KeepAspectRatio);
    return QRect(box.x() + (box.width() - s.width()) / 2, box.y() + (box.height() - s.height()) / 2, s.width(),
                 s.height());
}

void paintLight(QPainter *p, const QRect &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(208, 219, 234));
    g.setColorAt(0.5, QColor(112 + 80, 146 + 60, 190 + 40));
    g.setColorAt(1, QColor(250, 250, 250));
    p->fillRect(r, g);
}

} // namespace

// Paints on a transparent premultiplied image and converts it to ARGB32 before returning; a null
// image with *error set means the SVG did not load.
QImage IconRenderer::renderSvg(const QString &svgFile, const QSize &size, QString *error)
{
    QSvgRenderer svg(svgFile);
    if (!svg.isValid()) {
        *error = QStringLiteral("%1: not a valid SVG").arg(svgFile);
        return QImage();
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// PNGs written before a failure stay in outDir.
bool IconRenderer::renderSet(const IconManifest &manifest, const QString &outDir, QString *error)
{
    if (!QDir().mkpath(outDir)) {
        *error = QStringLiteral("cannot create %1").arg(outDir);
        return false;
    }
    const QList<IconManifest::Entry> entries = manifest.entries();
    for (const IconManifest::Entry &entry : entries) {
        const QImage image = renderSvg(manifest.svgFile(entry), entry.size, error);
        if (image.isNull())
            return false;
        const QString target = QDir(outDir).filePath(entry.name);
        if (!image.save(target, "PNG", 9)) {
            *error = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
    }
    return true;
}

QImage IconRenderer::contactSheet(const IconManifest &manifest, const QString &pngDir, const QString &title, int zoom)
{
    // Zoom is clamped to 1..4; columns are 6 at zoom 1, 4 at zoom 2 and 2 at zoom 3 or 4 (8 / 3 =
    // 2).
    zoom = qBound(1, zoom, 4);
    const int kColumns = zoom == 1 ? 6 : qMax(2, 8 / zoom);
    const int kSwatch = ::kSwatch * zoom;
    const int kPreview = ::kPreview * zoom;
    // Cells widen to hold both swatches: at zoom 2 they are 2 * 160 + 16 = 336 pixels instead of
    // 176.
    const int kCellWidth = qMax(::kCellWidth, 2 * kSwatch + 16);
    const QList<IconManifest::Entry> entries = manifest.entries();
    // Rounds up: 13 entries in 6 columns need 3 rows.
    const int rows = (entries.size() + kColumns - 1) / kColumns;
    // Leaves room under the swatches for the name line and the size line.
    const int cellHeight = kSwatch + 36;
    const int header = 40;
    QImage sheet(kColumns * kCellWidth + 16, header + rows * cellHeight + 8, QImage::Format_ARGB32);
    sheet.fill(QColor(0x6b, 0x73, 0x7c));

    QPainter p(&sheet);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, sheet.width() - 16, header), Qt::AlignVCenter, title);

    QFont nameFont(QStringLiteral("Liberation Sans"));
    nameFont.setPixelSize(11);
    p.setFont(nameFont);
    const QDir dir(pngDir);
    for (int i = 0; i < entries.size(); ++i) {
        const IconManifest::Entry &entry = entries.at(i);
        const int x = 8 + (i % kColumns) * kCellWidth;
        const int y = header + (i / kColumns) * cellHeight;
        const QRect dark(x, y, kSwatch, kSwatch);
        const QRect light(x + kSwatch + 4, y, kSwatch, kSwatch);
        p.fillRect(dark, kDark);
        paintLight(&p, light);
        const QImage image(dir.filePath(entry.name));
        // A PNG that cannot be read is marked in red across both swatches rather than stopping the
        // sheet.
        if (image.isNull()) {
            p.setPen(Qt::red);
            p.drawText(dark.united(light), Qt::AlignCenter, QStringLiteral("missing"));
        } else {
            const QRect box(0, 0, kPreview, kPreview);
            p.drawImage(fitted(image.size(), box.translated(dark.center() - box.center()), zoom), image);
            p.drawImage(fitted(image.size(), box.translated(light.center() - box.center()), zoom), image);
        }
        // Reset to white, since the missing branch left the pen red.
        p.setPen(Qt::white);
        p.drawText(QRect(x, y + kSwatch + 2, kCellWidth - 8, 16), Qt::AlignLeft | Qt::AlignVCenter, entry.name);
        // Shows the size from the manifest, not the size of the PNG found on disk.
        p.drawText(QRect(x, y + kSwatch + 16, kCellWidth - 8, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1 x %2").arg(entry.size.width()).arg(entry.size.height()));
    }
    p.end();
    return sheet;
}
