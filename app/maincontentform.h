/*
 * Declares the content page that lays out the navigation bar, the background picture and the page
 * stack, and relays between the bar, the stack and MainContentWorker. The bar exists only while
 * setNavigationBarVisible(true) is in force. Until then the status and icon setters do nothing,
 * and the back caption is only stored.
 */
#pragma once

// The content page of an open project: the navigation bar, the background picture and the inner page stack
// with the fixed system pages, the home page, the overview pages and one page per project page.
// GUI thread only.

#include "ngraphicswidget.h"

class MainContentWorker;
class NGridLayout;
class NImageWidget;
class NStackWidget;
class RoomsV1;
class TopNavigitionBar;

class MainContentForm : public NGraphicsWidget
{
    Q_OBJECT

public:
    // The height of grid row 0 while the bar is shown; 0.1 is used while it is hidden.
    static constexpr qreal NavigationBarHeight = 60;

    explicit MainContentForm(QGraphicsItem *parent = nullptr);
    ~MainContentForm() override;

    void setNavigationBarVisible(bool visible);
    TopNavigitionBar *navigationBar() const { return m_bar; }
    void setConnectionStatus(const QString &image, const QString &text, bool enabled);
    void setAlarmStatus(const QString &image, const QString &text, bool enabled);
    void setShowHideIcon(const QString &image);
    void buildPages(RoomsV1 *rooms);
    void gotoRoom(int pageId);

    MainContentWorker *worker() const { return m_worker; }
    NStackWidget *pageStack() const { return m_stack; }
    NImageWidget *background() const { return m_background; }
    // Zeroed by ResetHideTimer.
    int hideCounter() const { return m_hideCounter; }

signals:
    void showHideClicked();
    void showMenuClicked();
    void onViewLongClicked();
    void showMenuSignal();
    void controlsFinished();
    void systemFormsFinished();
    void lightFormsFinished();
    void heatFormsFinished();
    void subsystemFormsFinished();

public slots:
    void ChangeFone();
    void stackIndexChanged(int index);
    void stackTextChanged(QString text);
    void updateRoomSettings(int index);
    void controlsIsLoaded();
    void systemFormsIsLoaded();
    void lightFormsIsLoaded();
    void heatFormsIsLoaded();
    void subsustemFormsIsLoaded();
    void showMenu();
    void ShowAlerts();
    void GotoHome();
    void ShowConnections();
    void CloseSystem();
    void TabIndexChanged(int index);
    void gotoBack();
    void ResetHideTimer();

private:
    void setBackAndHomeEnabled(bool enabled);

    MainContentWorker *m_worker;
    NGridLayout *m_grid;
    // Null while the bar is hidden.
    TopNavigitionBar *m_bar = nullptr;
    NImageWidget *m_background;
    NStackWidget *m_stack;
    int m_hideCounter = 0;
    // The last back-button caption from the worker, kept whether or not a bar is shown.
    QString m_backText;
};
