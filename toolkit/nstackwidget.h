#pragma once

#include "ngraphicswidget.h"

#include <QList>
#include <QPointer>

// Page stack: owns its pages, shows exactly the current one, sized to the stack. GUI thread only.
class NStackWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NStackWidget(QGraphicsItem *parent = nullptr);
    ~NStackWidget() override;

    // Takes ownership; the page starts hidden. Returns the page's index.
    int addWidget(NDeclarativeItem *item);
    int count() const { return m_pages.size(); }
    int currentIndex() const { return m_current; }
    NDeclarativeItem *currentWidget() const;
    NDeclarativeItem *widget(int index) const;
    int indexOf(NDeclarativeItem *item) const;
    // Deletes every page.
    void clear();

signals:
    void currentChanged(int index);

public slots:
    void setCurrentIndex(int index);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private slots:
    void onPageDestroyed(QObject *page);

private:
    QList<NDeclarativeItem *> m_pages;
    int m_current = 0;
};
