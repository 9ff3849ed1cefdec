#pragma once

// The navigation bar over the content pages: back (with the title of where back leads), home, the controller
// connection and alarm indicators, show/hide and menu. GUI thread only.

#include "abstractlocalizable.h"
#include "ngraphicswidget.h"

class NIconWidget;

class TopNavigitionBar : public NGraphicsWidget, public AbstractLocalizable
{
    Q_OBJECT

public:
    // At this width the back button has room for the page title beside its arrow.
    static constexpr qreal TitleWidthThreshold = 580;

    explicit TopNavigitionBar(QGraphicsItem *parent = nullptr);
    ~TopNavigitionBar() override;

    void retranslate() override;

    NIconWidget *backButton() const { return m_back; }
    NIconWidget *homeButton() const { return m_home; }
    NIconWidget *connectionButton() const { return m_connection; }
    NIconWidget *alarmButton() const { return m_alarm; }
    NIconWidget *showHideButton() const { return m_showHide; }
    NIconWidget *menuButton() const { return m_menu; }

signals:
    void showMenuSignal();
    void gotoBackSignal();
    void showAlertsSignal();
    void showConnectionsSignal();
    void gotoHomeSignal();
    void onViewLongClickedSignal();
    void showHideClickedSignal();

public slots:
    void changedLocale(QString locale);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    NIconWidget *makeButton(const QString &image, int mode, qreal width);

    NIconWidget *m_back = nullptr;
    NIconWidget *m_home = nullptr;
    NIconWidget *m_connection = nullptr;
    NIconWidget *m_alarm = nullptr;
    NIconWidget *m_showHide = nullptr;
    NIconWidget *m_menu = nullptr;
};
