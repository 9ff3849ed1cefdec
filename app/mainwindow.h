#pragma once

// The top-level window: the outer page stack (menu, loading page, content page), opening projects, starting
// and reconfiguring the controller link, turning status blocks into indicators, logs, sounds and page requests,
// the window modes and the geometry kept in the settings. GUI thread only.

#include "controlerdatatypes.h"
#include "logwriter.h"
#include "nquickview.h"

#include <QAbstractSocket>
#include <QPoint>
#include <QSize>
#include <QString>

class LoadScreenForm;
class MainContentForm;
class MenuForm;
class NStackWidget;

class MainWindow : public NQuickView
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    qreal referenceHeight() const override;
    bool isScaled() const override;

    NStackWidget *pageStack() const { return m_pages; }
    MenuForm *menuPage() const { return m_menu; }
    LoadScreenForm *loadingPage() const { return m_loading; }
    MainContentForm *contentPage() const { return m_content; }
    int menuIndex() const { return m_menuIndex; }
    int loadingIndex() const { return m_loadingIndex; }
    int contentIndex() const { return m_contentIndex; }

    int panelMode() const { return m_panelMode; }
    int connectionNumber() const { return m_connectionNumber; }
    int archivePeriod() const { return m_archivePeriod; }
    bool isPainted() const { return m_painted; }
    bool isConnected() const { return m_connected; }
    // False while the connected controller does not answer.
    bool isAnswering() const { return m_answering; }
    quint8 lastPageRequest() const { return m_lastPageRequest; }
    QString scaleMode() const { return m_scaleMode; }
    QSize normalSize() const { return m_normalSize; }
    QPoint normalPosition() const { return m_normalPos; }
    // Projects opened so far (the loading steps ran to the end).
    int openedProjects() const { return m_openedProjects; }

    // Writes the window geometry and state into the settings, as at shutdown.
    void storeGeometry();
    // The window starts full screen, the project menu included, and projects open full screen whatever their
    // window view says (a kiosk start); the stored window view is kept unless the user changes the window.
    // Set before the window is shown.
    void setFullScreenStart(bool fullScreen);
    bool fullScreenStart() const { return m_fullScreenStart; }

signals:
    // The content page of a project became current (the loading steps are done).
    void projectOpened(QString path);

public slots:
    void openProject(QString path);
    void showMenu();
    void PanelShowHide();
    void panelViewChange();
    void startedSoundNumber(int number);
    void finishedSoundNumber(int number);
    void notfoundSoundNumber(int number);
    void readyToUpdateResVars(ReservVariables value);
    void controlerStateChanged(QAbstractSocket::SocketState socket_state, int ipaddress);
    void controlerAnswering(bool answering);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    // Log column titles follow the catalogue's language.
    void updateLogHeaders();

private:
    void restoreGeometryFromSettings();
    void reportOpened(const QString &path) const;
    void startControlerLink();
    void stopControlerLink();
    void setProgress(int value);

    NStackWidget *m_pages = nullptr;
    MenuForm *m_menu = nullptr;
    MainContentForm *m_content = nullptr;
    LoadScreenForm *m_loading = nullptr;
    int m_panelMode = 0;
    int m_connectionNumber = 1;
    int m_archivePeriod = 10000;
    bool m_painted = false;
    bool m_connected = false;
    bool m_answering = false;
    quint8 m_lastPageRequest = 0;
    QString m_scaleMode = QStringLiteral("normal");
    double m_zoomHeight = 768.0;
    QString m_previousState = QStringLiteral("normal");
    QSize m_normalSize = QSize(-1, -1);
    QPoint m_normalPos = QPoint(0, 0);
    LogWriter m_logs;
    int m_menuIndex = -1;
    int m_loadingIndex = -1;
    int m_contentIndex = -1;

    bool m_opening = false;
    bool m_fullScreenStart = false;
    // The window view the project's settings held when it opened, kept through a full-screen start.
    QString m_storedView;
    QString m_pendingProject;
    bool m_linkSignalsConnected = false;
    bool m_contentShownReported = false;
    int m_openedProjects = 0;
};
