#pragma once

// The parts both camera tiles share: the grid with the picture, the caption, the tools button, the seven PTZ
// buttons and the "no connection" notice over the picture. Built into a tile's content; the items belong to the
// tile's item tree. GUI thread only.

#include "exttoolwidget.h"
#include "nbasewidget.h"
#include "niconwidget.h"

#include <QSize>
#include <QString>

class NGridLayout;
class CameraPicture;
class NLabelWidget;
class QPainter;

class CameraTile
{
public:
    enum Button
    {
        Left,
        Right,
        Up,
        Down,
        Home,
        ZoomIn,
        ZoomOut,
        ButtonCount
    };

    explicit CameraTile(NBaseWidget *tile);

    void setCaption(const QString &caption, bool visible);
    void setToolsVisible(bool visible);
    // Toggles the PTZ buttons; returns whether they are now shown.
    bool toggleButtons();
    void showNoPicture();
    void setCameraDown(bool down);

    // The picture's size in device pixels, as last painted: what a frame needs to be decoded at.
    QSize drawnSize() const;
    // Called from the tile's paint with its painter: notices the view's scale. True when the drawn size changed.
    bool noticePaintScale(const QPainter *painter);

    static void paintRound(QPainter *painter, const NBaseWidget *tile);
    // The black bars around the fitted picture, painted by the tile under it: a full black fill under every frame
    // would cost one more pass over the whole picture per frame.
    void paintLetterbox(QPainter *painter, const NBaseWidget *tile) const;

    // The tools button and the PTZ buttons to the tile's slots of the same names.
    template <class Tile> void connectButtons(Tile *t)
    {
        QObject::connect(tools, &NBaseWidget::clicked, t, &Tile::showHideTools);
        QObject::connect(buttons[Left], &NBaseWidget::clicked, t, &Tile::buttonLeftClick);
        QObject::connect(buttons[Right], &NBaseWidget::clicked, t, &Tile::buttonRightClick);
        QObject::connect(buttons[Up], &NBaseWidget::clicked, t, &Tile::buttonUpClick);
        QObject::connect(buttons[Down], &NBaseWidget::clicked, t, &Tile::buttonDownClick);
        QObject::connect(buttons[Home], &NBaseWidget::clicked, t, &Tile::buttonHomeClick);
        QObject::connect(buttons[ZoomIn], &NBaseWidget::clicked, t, &Tile::buttonZoominClick);
        QObject::connect(buttons[ZoomOut], &NBaseWidget::clicked, t, &Tile::buttonZoomoutClick);
    }

    NGridLayout *grid = nullptr;
    CameraPicture *picture = nullptr;
    NLabelWidget *caption = nullptr;
    NLabelWidget *notice = nullptr;
    NIconWidget *tools = nullptr;
    ExtToolWidget *buttons[ButtonCount] = {};
    bool buttonsShown = false;

private:
    qreal m_scale = 1.0;
};
