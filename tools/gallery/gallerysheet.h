#pragma once

#include <QGraphicsScene>
#include <QImage>
#include <QString>

class NDeclarativeItem;
class NGraphicsWidget;

// One contact sheet of the widget gallery: a panel-sized scene with a title, captioned sections and cells, rendered
// to a PNG. Sheets are built top to bottom; each cell holds one widget in one state. GUI thread only.
class GallerySheet
{
public:
    GallerySheet(const QString &title, const QSize &size = QSize(1024, 768));
    ~GallerySheet();

    QGraphicsScene &scene() { return m_scene; }
    QSize size() const { return m_size; }

    // Starts a new row of cells under a section heading.
    void section(const QString &heading, qreal cellHeight);
    // Adds a widget in the next cell of the current row, with a caption under it; the widget is sized to the cell
    // (less the caption) unless keepSize is set, in which case it is centred.
    void cell(NDeclarativeItem *item, const QString &caption, qreal width, bool keepSize = false);
    // Free placement on the sheet, for composed forms.
    void place(NDeclarativeItem *item, const QRectF &geometry);

    bool save(const QString &path);

    // Loads an interface image: compiled-in resource, else the source tree's copy, else a drawn placeholder.
    static QImage icon(const QString &name);
    // Sends a left-button press to the item at a point in its own coordinates, so it shows its pressed look.
    static void press(NDeclarativeItem *item, const QPointF &pos);
    static void press(NDeclarativeItem *item);

private:
    QGraphicsScene m_scene;
    QSize m_size;
    NGraphicsWidget *m_root;
    qreal m_x = 0;
    qreal m_y = 0;
    qreal m_rowHeight = 0;
};
