/*
 * Hosts every screen in one QGraphicsScene. setContent replaces the scene's items with a root item
 * and a fresh, hidden ExtMessageBox stacked 1000 above it. updateScale runs on each content change
 * and resize, sizing both items to the content size and scaling the view to fit. The first view
 * constructed becomes current() until it is destroyed. Destroyed signals from the root and the box
 * clear the view's pointers to them, and both are disconnected before the scene is cleared.
 */
#include "nquickview.h"

#include "extmessagebox.h"
#include "ndeclarativeitem.h"

#include <QResizeEvent>

namespace {
// This is set only by the first constructor, so a later view does not replace it.
NQuickView *s_current = nullptr;
}

NQuickView::NQuickView(QWidget *parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    // Only the changed regions are redrawn: the navigation bar's clock changes every second, and redrawing the
    // whole page with its scaled backgrounds for it would cost an idle panel five times the CPU.
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setScene(m_scene);
    // A scene rect change repaints the whole viewport, not only the changed regions.
    connect(m_scene, &QGraphicsScene::sceneRectChanged, this, [this]() { viewport()->update(); });
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setOptimizationFlag(QGraphicsView::DontSavePainterState, true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene->setSceneRect(0, 0, 1024, 768);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    m_scene->setStickyFocus(true);
    if (!s_current)
        s_current = this;
}

NQuickView::~NQuickView()
{
    if (s_current == this)
        s_current = nullptr;
    // Items go before the scene so that their destroyed signals still find this view.
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    if (m_messageBox)
        disconnect(m_messageBox, nullptr, this, nullptr);
    m_scene->clear();
    m_root = nullptr;
    m_messageBox = nullptr;
}

NQuickView *NQuickView::current()
{
    return s_current;
}

void NQuickView::setContent(NDeclarativeItem *root)
{
    // A null root or the current root is a no-op, so a repeat call does not rebuild the message
    // box.
    if (!root || root == m_root)
        return;
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    if (m_messageBox)
        disconnect(m_messageBox, nullptr, this, nullptr);
    // clear() deletes every item, including the old root and message box, which were disconnected
    // first so their destroyed signals no longer reach this view.
    m_scene->clear();
    m_scene->addItem(root);
    m_root = root;
    connect(root, &QObject::destroyed, this, &NQuickView::_contentItemDestroyed);
    m_messageBox = new ExtMessageBox();
    m_messageBox->hide();
    connect(m_messageBox, &QObject::destroyed, this, &NQuickView::_messageBoxDestroyed);
    m_scene->addItem(m_messageBox);
    // Stacking 1000 above the root keeps the box drawn over the pages.
    m_messageBox->setZValue(root->zValue() + 1000);
    updateScale();
}

void NQuickView::showMessageBox(NDeclarativeItem *item)
{
    if (!m_messageBox)
        return;
    m_messageBox->setContentItem(item);
    m_messageBox->show();
}

void NQuickView::hideMessageBox()
{
    if (m_messageBox)
        m_messageBox->hide();
}

bool NQuickView::isMessageBoxVisible() const
{
    return m_messageBox && m_messageBox->isVisible();
}

qreal NQuickView::referenceHeight() const
{
    return 768.0;
}

bool NQuickView::isScaled() const
{
    return false;
}

void NQuickView::updateScale()
{
    // The transform is reset first so that scale() below sets the factor outright instead of
    // compounding earlier calls.
    resetTransform();
    // The sizes are clamped to at least 1 so the divisions below never divide by zero.
    const qreal w = qMax(1, width());
    const qreal h = qMax(1, height());
    QSizeF content(w, h);
    // With isScaled false, content equals the viewport size and the factor is 1. When a subclass
    // scales, a 1280x800 view with height 768 gets content 1228.8x768 and factor 800/768, about
    // 1.042.
    if (isScaled()) {
        const qreal r = qMax<qreal>(1.0, referenceHeight());
        content = h < w ? QSizeF(r * w / h, r) : QSizeF(r, r * h / w);
    }
    if (m_root)
        m_root->setGeometry(QRectF(QPointF(0, 0), content));
    if (m_messageBox)
        m_messageBox->setGeometry(QRectF(QPointF(0, 0), content));
    const QRectF rect(QPointF(0, 0), content);
    m_scene->setSceneRect(rect);
    // The content has the viewport's aspect ratio, so one factor scales both ways.
    const qreal factor = qMin(w / content.width(), h / content.height());
    scale(factor, factor);
    centerOn(rect.center());
}

void NQuickView::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first so that width() and height() already report the new size when
    // updateScale reads them.
    QGraphicsView::resizeEvent(event);
    updateScale();
}

void NQuickView::_contentItemDestroyed()
{
    m_root = nullptr;
}

void NQuickView::_messageBoxDestroyed()
{
    m_messageBox = nullptr;
}
