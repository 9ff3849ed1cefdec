#include "nstackwidget.h"

NStackWidget::NStackWidget(QGraphicsItem *parent) : NGraphicsWidget(parent) {}

NStackWidget::~NStackWidget()
{
    // Children die after this destructor has run; their destroyed() must not reach the list that is gone by then.
    for (auto &entry : qAsConst(m_pages))
        disconnect(entry, nullptr, this, nullptr);
}

int NStackWidget::addWidget(NDeclarativeItem *item)
{
    if (!item)
        return -1;
    m_pages.append(item);
    item->setParent(this);
    item->setParentItem(this);
    item->setVisible(false);
    item->setGeometry(0, 0, width(), height());
    // A page deleted by its owner must not stay in the list as a dangling pointer.
    connect(item, &QObject::destroyed, this, &NStackWidget::onPageDestroyed);
    return m_pages.size() - 1;
}

NDeclarativeItem *NStackWidget::currentWidget() const
{
    return widget(m_current);
}

NDeclarativeItem *NStackWidget::widget(int index) const
{
    return (index >= 0 && index < m_pages.size()) ? m_pages.at(index) : nullptr;
}

int NStackWidget::indexOf(NDeclarativeItem *item) const
{
    return m_pages.indexOf(item);
}

void NStackWidget::clear()
{
    const QList<NDeclarativeItem *> pages = m_pages;
    m_pages.clear();
    for (NDeclarativeItem *page : pages)
        disconnect(page, &QObject::destroyed, this, &NStackWidget::onPageDestroyed);
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children)
        delete child;
    m_current = 0;
}

void NStackWidget::setCurrentIndex(int index)
{
    if (m_pages.isEmpty() || index < 0 || index >= m_pages.size())
        return;
    NDeclarativeItem *previous = currentWidget();
    m_current = index;
    NDeclarativeItem *next = m_pages.at(index);
    if (previous && previous != next)
        previous->setVisible(false);
    next->setSize(size());
    next->setVisible(true);
    emit currentChanged(index);
}

void NStackWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    if (NDeclarativeItem *page = currentWidget())
        page->setSize(newGeometry.size());
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
}

void NStackWidget::onPageDestroyed(QObject *page)
{
    // The page is half destroyed here: compare as QObject, never cast down.
    int index = -1;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (static_cast<QObject *>(m_pages.at(i)) == page) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    m_pages.removeAt(index);
    if (index < m_current)
        --m_current;
}
