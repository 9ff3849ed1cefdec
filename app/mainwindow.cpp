/*
 * Runs the top-level window: an outer page stack of menu, loading page and content page, where the
 * constructor opens the only stored project or else shows the menu. openProject waits for the
 * first paint, then loads the project, restores the geometry, rebuilds the content pages and
 * starts or stops the controller link depending on whether the project brought settings of its
 * own. The link runs in its own thread; its state, answering and status-block signals reach the
 * window queued and drive the connection and alarm indicators, logs, sounds and page requests,
 * while sound events are queued back to it. PanelShowHide and panelViewChange switch between a
 * collapsed strip, full screen and normal, keeping m_normalSize and m_normalPos as the geometry to
 * return to, which storeGeometry writes at shutdown.
 */
#include "mainwindow.h"

#include "applogging.h"
#include "appversion.h"
#include "loadscreenform.h"
#include "maincontentform.h"
#include "menuform.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nimagewidget.h"
#include "nstackwidget.h"
#include "nterminationhandler.h"
#include "projectstorage.h"
#include "settingsfallback.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// Puts the date (day.month.year) on the first line and the time on the second, separated by CR LF;
// the result fills the argument of catalogue text 61010 in the connected status.
QString clockLines(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("\r\n") +
           time.toString(QStringLiteral("hh:mm:ss"));
}

// How far the controller's clock may drift from the panel's before the user is offered to set it.
constexpr qint64 ClockToleranceSeconds = 600;

} // namespace

// The three pages are added in a fixed order, and every later page switch goes through the indices
// addWidget returned here, never through fixed numbers.
MainWindow::MainWindow(QWidget *parent) : NQuickView(parent)
{
    setMinimumWidth(480);
    setMinimumHeight(320);
    setBackgroundBrush(QColor(77, 82, 93));

    NCoreApp *core = NCoreApp::instance();
    updateLogHeaders();
    connect(&core->locale(), &NLocale::changedLocale, this, &MainWindow::updateLogHeaders);
    connect(&core->audioPlayer(), &NAudioPlayer::soundStarted, this, &MainWindow::startedSoundNumber);
    connect(&core->audioPlayer(), &NAudioPlayer::soundFinished, this, &MainWindow::finishedSoundNumber);
    connect(&core->audioPlayer(), &NAudioPlayer::soundNotfound, this, &MainWindow::notfoundSoundNumber);

    m_pages = new NStackWidget;
    // isScaled depends on which page is current (never on the loading page), so the scale is
    // worked out again on every page change.
    connect(m_pages, &NStackWidget::currentChanged, this, &NQuickView::updateScale);
    setContent(m_pages);

    m_menu = new MenuForm;
    m_menuIndex = m_pages->addWidget(m_menu);
    connect(m_menu, &MenuForm::openProject, this, &MainWindow::openProject);
    // m_contentIndex is read when back is clicked, not when the lambda is made, so it sees the
    // index assigned further down.
    connect(m_menu, &MenuForm::backSignal, this, [this]() { m_pages->setCurrentIndex(m_contentIndex); });

    m_loading = new LoadScreenForm;
    m_loadingIndex = m_pages->addWidget(m_loading);

    m_content = new MainContentForm;
    connect(m_content, &MainContentForm::showMenuClicked, this, &MainWindow::showMenu);
    connect(m_content, &MainContentForm::showHideClicked, this, &MainWindow::PanelShowHide);
    connect(m_content, &MainContentForm::onViewLongClicked, this, &MainWindow::panelViewChange);
    connect(m_content, &MainContentForm::showMenuSignal, this, &MainWindow::showMenu);
    // The loading page moves 20 → 30 → 50 → 70 → 90 while buildPages creates its forms, between
    // the 20 set before building and the 100 at the end.
    connect(m_content, &MainContentForm::systemFormsFinished, this, [this]() { setProgress(30); });
    connect(m_content, &MainContentForm::lightFormsFinished, this, [this]() { setProgress(50); });
    connect(m_content, &MainContentForm::heatFormsFinished, this, [this]() { setProgress(70); });
    connect(m_content, &MainContentForm::subsystemFormsFinished, this, [this]() { setProgress(90); });
    m_contentIndex = m_pages->addWidget(m_content);

    // Exactly one stored project opens at once; none or several show the menu. This early call
    // only records the path, because nothing has been painted yet.
    const QStringList projects = ProjectStorage::projectNames();
    if (projects.size() == 1)
        openProject(projects.first());
    else
        m_pages->setCurrentIndex(m_menuIndex);
}

MainWindow::~MainWindow()
{
    // The geometry goes into the settings first so that saveProject writes it along with the rest.
    storeGeometry();
    // Written before the link thread is joined: a stuck exchange must not cost the settings.
    NCoreApp::instance()->saveProject();
    stopControlerLink();
    NTerminationHandler::markSaved();
}

void MainWindow::updateLogHeaders()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    // The column titles are looked up by id in the current catalogue; the constructor connects
    // changedLocale here so they follow a language change.
    m_logs.setHeaderTexts(LogHeaderTexts::fromCatalogue([&catalogue](int id) { return catalogue.text(id); }));
}

void MainWindow::setProgress(int value)
{
    m_loading->setProgress(value);
}

void MainWindow::openProject(QString path)
{
    if (!m_painted) {
        // Opened once the window has been drawn, so the loading page is seen; the first paint picks it up
        // (a window that is never drawn waits without polling).
        m_pendingProject = path;
        return;
    }
    // processEvents below can deliver a second open request (a menu click, a queued timer) while
    // one is loading; it is dropped rather than nested.
    if (m_opening)
        return;
    m_opening = true;
    NCoreApp *core = NCoreApp::instance();

    // The loading page is made current and events are processed so it is drawn before the blocking
    // load starts.
    if (m_pages->currentIndex() != m_loadingIndex)
        m_pages->setCurrentIndex(m_loadingIndex);
    setProgress(0);
    QCoreApplication::processEvents();

    // A project without config.xml returns false; whatever is already loaded stays, and the false
    // also feeds SettingsFallback::reason below.
    const bool configured = core->loadProject(ProjectStorage::dataDirectory() + QDir::separator() + path);
    if (!configured)
        qCWarning(lcApp) << "project" << path << "has no config.xml; keeping what is loaded";
    QCoreApplication::processEvents();
    setProgress(10);

    restoreGeometryFromSettings();
    setProgress(20);
    QCoreApplication::processEvents();

    // The bar is shown unless HideNavigationBar is true.
    m_content->setNavigationBarVisible(!core->settings().value(NAppSettings::HideNavigationBar).toBool());
    // The project's chosen background (the settings page keeps choosing it); another project's picture never stays.
    m_content->background()->setImage(QImage());
    m_content->ChangeFone();
    m_content->buildPages(&core->rooms());
    QCoreApplication::processEvents();

    // Without settings of its own the project names no controller: the link is not started on built-in
    // addresses the user never chose; the connection page says why.
    const QString withheld = SettingsFallback::reason(configured, core->settingsLoaded());
    // An empty reason means the project's own settings name the controller, so the link is started
    // with them.
    if (withheld.isEmpty())
        startControlerLink();
    else
        stopControlerLink(); // the previous project's controller is not this project's
    reportOpened(path);
    setProgress(100);
    // Reset so the new project follows its controller's first page request even if it equals the
    // last one followed before, and so paintEvent logs the painted content page once more.
    m_lastPageRequest = 0;
    m_contentShownReported = false;
    m_pages->setCurrentIndex(m_contentIndex);
    // The connection page is given startControlerLink, so the link can still be started from there
    // once the user has chosen.
    if (!withheld.isEmpty())
        SettingsFallback::showConnectionPage(m_content, withheld, [this]() { startControlerLink(); });
    // Only the complete path clears the flag; the returns above it never set it.
    m_opening = false;
    ++m_openedProjects;
    emit projectOpened(path);
}

void MainWindow::reportOpened(const QString &path) const
{
    // One line of what the settings made of the window, for whoever looks after a panel from its log.
    NCoreApp *core = NCoreApp::instance();
    const NAppSettings &settings = core->settings();
    const Qt::WindowStates state = windowState();
    // Full screen is tested first, so a state that is both full screen and maximized is logged as
    // full screen.
    const QString view = state & Qt::WindowFullScreen ? QStringLiteral("fullscreen")
                         : state & Qt::WindowMaximized ? QStringLiteral("maximized")
                                                       : QStringLiteral("normal");
    const NImageWidget *background = m_content->background();
    // The background is logged as the FoneImage setting only when the widget holds a non-null
    // picture, otherwise as "none".
    qCInfo(lcApp).noquote() << QStringLiteral("opened %1: window %2, normal geometry %3,%4 %5x%6, drawing %7 at height "
                                              "%8, catalogue %9, navigation bar %10, background %11, administration %12")
                                   .arg(path, view)
                                   .arg(m_normalPos.x())
                                   .arg(m_normalPos.y())
                                   .arg(m_normalSize.width())
                                   .arg(m_normalSize.height())
                                   .arg(m_scaleMode)
                                   .arg(referenceHeight())
                                   .arg(core->locale().language(),
                                        m_content->navigationBar() ? QStringLiteral("shown")
                                                                            : QStringLiteral("hidden"),
                                        background && background->image() && !background->image()->isNull()
                                            ? settings.value(NAppSettings::FoneImage).toString()
                                            : QStringLiteral("none"),
                                        settings.value(NAppSettings::ShowSettings).toBool() ? QStringLiteral("on")
                                                                                            : QStringLiteral("off"));
}

void MainWindow::setFullScreenStart(bool fullScreen)
{
    m_fullScreenStart = fullScreen;
    // Only adds full screen; passing false leaves the current state alone and only clears the flag
    // that restoreGeometryFromSettings and storeGeometry read.
    if (fullScreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void MainWindow::restoreGeometryFromSettings()
{
    const NAppSettings &settings = NCoreApp::instance()->settings();
    // The scale mode and zoom height read here are what referenceHeight and isScaled use.
    m_scaleMode = settings.value(NAppSettings::DrawType).toString();
    m_zoomHeight = settings.value(NAppSettings::ZoomHeight).toDouble();
    // The stored rectangle passes through clampedGeometry with the window's minimum size before
    // use, and the result becomes the normal geometry PanelShowHide and storeGeometry return to.
    const QRect rect = SettingsFallback::clampedGeometry(
        QRect(settings.value(NAppSettings::PosX).toInt(), settings.value(NAppSettings::PosY).toInt(),
              settings.value(NAppSettings::Width).toInt(), settings.value(NAppSettings::Height).toInt()),
        minimumSize());
    setGeometry(rect);
    m_normalSize = rect.size();
    m_normalPos = rect.topLeft();
    m_storedView = settings.value(NAppSettings::WndView).toString();
    // A full-screen start overrides the stored view for display only; m_storedView keeps the
    // setting so storeGeometry can write it back.
    const QString view = m_fullScreenStart ? QStringLiteral("fullscreen") : m_storedView;
    qCInfo(lcApp).noquote() << "window view" << view << (m_fullScreenStart ? "(full-screen start)" : "");
    // Any view other than "maximized" or "fullscreen" gives a normal window.
    if (view == QLatin1String("maximized"))
        setWindowState(Qt::WindowMaximized);
    else if (view == QLatin1String("fullscreen"))
        setWindowState(Qt::WindowFullScreen);
    else
        setWindowState(Qt::WindowNoState);
    updateScale();
}

void MainWindow::startControlerLink()
{
    NCoreApp *core = NCoreApp::instance();
    const NAppSettings &settings = core->settings();
    ControlerData &link = core->controler();
    // Read here and handed to the logs on every status block in readyToUpdateResVars.
    m_archivePeriod = settings.value(NAppSettings::ArchiveDelay).toInt();

    const QString address = settings.value(NAppSettings::IpAddress).toString();
    const int port = settings.value(NAppSettings::IpPort).toInt();
    const int readFunction = settings.value(NAppSettings::ReadFunctionMb).toInt();
    const QString address2 = settings.value(NAppSettings::IpAddress2).toString();
    const int readId = settings.value(NAppSettings::ReadTransactionId).toInt();
    const int writeId = settings.value(NAppSettings::WriteTransactionId).toInt();
    const int timeout = settings.value(NAppSettings::Timeout).toInt();
    bool offsetOk = false;
    // The offset is stored as hexadecimal text, so "1A" gives 26; text that does not parse leaves
    // offsetOk false and the link gets 0.
    const int offset = settings.value(NAppSettings::Offset).toString().toInt(&offsetOk, 16);
    const int reconnect = settings.value(NAppSettings::ReconnectTime).toInt();
    // These three values are cut to short before they reach the link.
    const short keyX = short(settings.value(NAppSettings::KeyX).toInt());
    const short passKey = short(settings.value(NAppSettings::PassKey).toInt());
    const short request = short(settings.value(NAppSettings::Request).toInt());
    const QList<AlertStruct> messages = settings.messages();
    const QList<ArchiveStruct> parameters = settings.parameters();

    // Everything is captured by value except the link itself, so the lambda can still run in the
    // link's thread after this function has returned.
    auto configure = [&link, address, port, readFunction, address2, readId, writeId, timeout, offset, offsetOk,
                      reconnect, keyX, passKey, request, messages, parameters]() {
        link.setIpAdressAndPort(address, port);
        link.setReadFunctionMB(readFunction);
        link.setIpAdress2(address2);
        link.setReadTransactionID(readId);
        link.setWriteTransactionID(writeId);
        link.SetUpdateTimeout(timeout);
        link.SetControlerOffset(offsetOk ? offset : 0);
        link.setReconnectOnTime(reconnect);
        link.SetControlerKeyX(keyX);
        link.SetControlerPassword(passKey);
        link.SetControlerRequest(request);
        link.setMessParameters(messages, parameters);
    };

    if (link.isRunning()) {
        // The running link gets the new project's configuration in its own thread, in order, and then
        // connects again; a second thread is never started.
        QMetaObject::invokeMethod(&link, configure, Qt::QueuedConnection);
        // Both calls are queued to the same receiver, so connectToControler runs after the new
        // configuration is in place.
        QMetaObject::invokeMethod(&link, [&link] { link.connectToControler(); }, Qt::QueuedConnection);
        return;
    }
    // A stopped link is configured directly, before its thread exists, so the two threads never
    // touch the settings together.
    configure();
    // The flag keeps the connections single across restarts; stopControlerLink clears it. They are
    // queued because the signals come from the link's thread.
    if (!m_linkSignalsConnected) {
        connect(&link, &BaseTCPModbus::controlerStateChanged, this, &MainWindow::controlerStateChanged,
                Qt::QueuedConnection);
        connect(&link, &ControlerData::ReadyUpdateAlerts, this, &MainWindow::readyToUpdateResVars,
                Qt::QueuedConnection);
        connect(&link, &ControlerData::controlerAnswering, this, &MainWindow::controlerAnswering,
                Qt::QueuedConnection);
        m_linkSignalsConnected = true;
    }
    link.start(QThread::InheritPriority);
}

void MainWindow::stopControlerLink()
{
    // May run from the destructor after the core application is gone; then there is nothing to
    // stop.
    if (!NCoreApp::exists())
        return;
    ControlerData &link = NCoreApp::instance()->controler();
    // The window's connections are removed even when the link is not running, so the next start
    // connects them again.
    disconnect(&link, nullptr, this, nullptr);
    m_linkSignalsConnected = false;
    if (!link.isRunning())
        return;
    // The thread's work is stopped, its event loop ended and this call blocks until the thread has
    // finished.
    link.terminateMainThread();
    link.quit();
    link.wait();
}

void MainWindow::showMenu()
{
    // Reached from the content page, the menu offers a way back; the menu shown at startup keeps
    // the button as MenuForm left it.
    m_menu->backButton()->setVisible(true);
    m_pages->setCurrentIndex(m_menuIndex);
}

void MainWindow::panelViewChange()
{
    // Mode 0 makes the show/hide button collapse and expand the page stack, mode 1 makes it switch
    // full screen; the icon changes with the mode.
    if (m_panelMode == 0) {
        m_panelMode = 1;
        m_content->setShowHideIcon(QStringLiteral("fullscreenicon.png"));
    } else {
        m_panelMode = 0;
        m_content->setShowHideIcon(QStringLiteral("minimize.png"));
    }
}

void MainWindow::PanelShowHide()
{
    // From here on the window is the user's choice and is stored as it is.
    m_fullScreenStart = false;
    NAppSettings &settings = NCoreApp::instance()->settings();
    NStackWidget *inner = m_content->pageStack();
    // Mode 0: a maximized window is never collapsed.
    if (m_panelMode == 0) {
        if (isMaximized())
            return;
        if (inner->isVisible()) {
            // A full-screen size is not a normal size, so it is not recorded.
            if (!isFullScreen()) {
                m_normalSize = size();
                m_normalPos = pos();
            }
            inner->setVisible(false);
            // Equal minimum and maximum fix the height at a 60-pixel strip.
            setMinimumHeight(60);
            setMaximumHeight(60);
        } else {
            // The minimum becomes 480, not the 320 set in the constructor; 16777215 is Qt's
            // largest widget size, so the height is free again before the stored view is applied.
            setMinimumHeight(480);
            setMaximumHeight(16777215);
            inner->setVisible(true);
            if (m_normalSize.isValid())
                resize(m_normalSize);
            const QString view = settings.value(NAppSettings::WndView).toString();
            if (view == QLatin1String("fullscreen"))
                setWindowState(Qt::WindowFullScreen);
            else if (view == QLatin1String("maximized"))
                setWindowState(Qt::WindowMaximized);
        }
        updateScale();
        return;
    }

    // Mode 1: nothing happens while the strip is collapsed.
    if (!inner->isVisible())
        return;
    if (!isFullScreen()) {
        // A maximized window is remembered as such; a normal one has its geometry kept so leaving
        // full screen can restore it.
        if (isMaximized()) {
            m_previousState = QStringLiteral("maximized");
        } else {
            m_normalSize = size();
            m_normalPos = pos();
            m_previousState = QStringLiteral("normal");
        }
        setWindowState(Qt::WindowFullScreen);
        // Each switch writes the view to the settings, so the next start follows the user's last
        // choice.
        settings.setValue(NAppSettings::WndView, QStringLiteral("fullscreen"));
    } else if (m_previousState == QLatin1String("maximized")) {
        setWindowState(Qt::WindowMaximized);
        settings.setValue(NAppSettings::WndView, QStringLiteral("maximized"));
    } else {
        setWindowState(Qt::WindowNoState);
        settings.setValue(NAppSettings::WndView, QStringLiteral("normal"));
        if (m_normalSize.isValid())
            resize(m_normalSize);
        move(m_normalPos);
    }
    updateScale();
}

void MainWindow::startedSoundNumber(int number)
{
    // Each sound event is logged and passed on queued, so the link handles it in its own thread.
    qCWarning(lcApp).noquote() << "startedSoundNumber: " + QString::number(number);
    ControlerData *link = &NCoreApp::instance()->controler();
    QMetaObject::invokeMethod(link, [link, number] { link->SoundStarted(number); }, Qt::QueuedConnection);
}

void MainWindow::finishedSoundNumber(int number)
{
    qCWarning(lcApp).noquote() << "finishedSoundNumber: " + QString::number(number);
    ControlerData *link = &NCoreApp::instance()->controler();
    QMetaObject::invokeMethod(link, [link, number] { link->SoundStoped(number); }, Qt::QueuedConnection);
}

void MainWindow::notfoundSoundNumber(int number)
{
    qCWarning(lcApp).noquote() << "notfoundSoundNumber: " + QString::number(number);
    ControlerData *link = &NCoreApp::instance()->controler();
    QMetaObject::invokeMethod(link, [link, number] { link->SoundNotfound(number); }, Qt::QueuedConnection);
}

void MainWindow::controlerStateChanged(QAbstractSocket::SocketState socket_state, int ipaddress)
{
    // 2 marks the second address and selects the ip2 icons here and in readyToUpdateResVars.
    m_connectionNumber = ipaddress;
    // Connecting only sets the flag; the indicators change with the next status block. Any other
    // state shows "connecting" and the red alarm icon.
    if (socket_state == QAbstractSocket::ConnectedState) {
        m_connected = true;
        return;
    }
    m_connected = false;
    const NLocale &catalogue = NCoreApp::instance()->locale();
    m_content->setConnectionStatus(m_connectionNumber == 2 ? QStringLiteral("connecting_ip2.png")
                                                           : QStringLiteral("connecting_ip1.png"),
                                   catalogue.text(61011), true);
    m_content->setAlarmStatus(QStringLiteral("alert_red.png"), catalogue.text(61014), false);
}

void MainWindow::controlerAnswering(bool answering)
{
    m_answering = answering;
    // Nothing to show while the controller answers, or when the link is not connected, since
    // controlerStateChanged has already set the indicators.
    if (answering || !m_connected)
        return;
    // Connected but unanswered is shown as the lost connection it amounts to; the next good update shows
    // live again.
    const NLocale &catalogue = NCoreApp::instance()->locale();
    m_content->setConnectionStatus(m_connectionNumber == 2 ? QStringLiteral("connecting_ip2.png")
                                                           : QStringLiteral("connecting_ip1.png"),
                                   catalogue.text(61011), true);
}

void MainWindow::readyToUpdateResVars(ReservVariables value)
{
    // Status blocks arriving while not connected change nothing.
    if (!m_connected)
        return;
    NCoreApp *core = NCoreApp::instance();
    const NAppSettings &settings = core->settings();
    const NLocale &catalogue = core->locale();

    // The switches are read on every update: the settings page may change them at any time.
    m_logs.setOptions(m_archivePeriod, settings.value(NAppSettings::WriteArchive).toBool(),
                      settings.value(NAppSettings::WriteAlarm).toBool());
    m_logs.onAlerts(value, core->projectDir());

    // 1 to 254 shows the yellow icon with the value filled into text 61012, e.g. 3 gives text
    // 61012 with 3; 255 shows alert.png; anything else, 0 included, shows the red icon.
    if (value.alarmState >= 1 && value.alarmState <= 254)
        m_content->setAlarmStatus(QStringLiteral("alert_yellow.png"), catalogue.text(61012).arg(value.alarmState),
                                  true);
    else if (value.alarmState == 255)
        m_content->setAlarmStatus(QStringLiteral("alert.png"), catalogue.text(61013), false);
    else
        m_content->setAlarmStatus(QStringLiteral("alert_red.png"), catalogue.text(61014), false);

    const bool second = m_connectionNumber == 2;
    // An invalid controller time, or one before 1971, gets the bad-time icon instead of a drift
    // check.
    if (!value.controlerTime.isValid() || value.controlerTime.date().year() < 1971) {
        m_content->setConnectionStatus(second ? QStringLiteral("connected_ip2-badtime.png")
                                              : QStringLiteral("connected_ip1-badtime.png"),
                                       catalogue.text(61015), true);
    } else {
        // Both clocks in whole seconds, as the controller counts.
        const qint64 drift = qAbs(value.controlerTime.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch());
        // The last argument marks the clock: a drift of 700 seconds is over the 600-second
        // tolerance and is marked, exactly 600 is not.
        m_content->setConnectionStatus(
            second ? QStringLiteral("connected_ip2-ok.png") : QStringLiteral("connected_ip1-ok.png"),
            catalogue.text(61010).arg(clockLines(value.controlerTime)), drift > ClockToleranceSeconds);
    }

    // A sound is played only when the block says its sound number has changed.
    if (!value.soundUnchanged)
        core->playSound(value.soundNumber);

    // The request is followed only when nonzero, different from the last one followed and not
    // during an open, so a request repeated in every block moves the page once.
    if (value.pageRequest != 0 && value.pageRequest != m_lastPageRequest && !m_opening) {
        m_lastPageRequest = value.pageRequest;
        m_content->gotoRoom(value.pageRequest);
    }
}

qreal MainWindow::referenceHeight() const
{
    // "scale" uses the configured height and "auto" a fixed 768; any other mode returns the
    // window's own height.
    if (m_scaleMode == QLatin1String("scale"))
        return m_zoomHeight;
    if (m_scaleMode == QLatin1String("auto"))
        return 768.0;
    return height();
}

bool MainWindow::isScaled() const
{
    // updateScale may run while the constructor is still adding pages, before both pointers are
    // set.
    if (!m_pages || !m_content)
        return false;
    if (m_pages->currentIndex() == m_loadingIndex)
        return false;
    if (m_scaleMode != QLatin1String("auto") && m_scaleMode != QLatin1String("scale"))
        return false;
    // The collapsed strip is never scaled.
    return m_content->pageStack()->isVisible();
}

void MainWindow::storeGeometry()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    // A collapsed strip is no size to come back to: the size before collapsing is kept instead.
    const bool collapsed =
        m_content && !m_content->pageStack()->isVisible() && m_pages && m_pages->currentIndex() == m_contentIndex;
    // Maximized, full-screen, minimized or collapsed windows store the remembered normal geometry;
    // a normal window stores its current one and the view "normal".
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized) || collapsed) {
        settings.setValue(NAppSettings::PosX, m_normalPos.x());
        settings.setValue(NAppSettings::PosY, m_normalPos.y());
        settings.setValue(NAppSettings::Width, m_normalSize.width());
        settings.setValue(NAppSettings::Height, m_normalSize.height());
    } else {
        settings.setValue(NAppSettings::WndView, QStringLiteral("normal"));
        settings.setValue(NAppSettings::PosX, x());
        settings.setValue(NAppSettings::PosY, y());
        settings.setValue(NAppSettings::Width, width());
        settings.setValue(NAppSettings::Height, height());
    }
    // The view is then overwritten for a maximized or full-screen window.
    if (isMaximized())
        settings.setValue(NAppSettings::WndView, QStringLiteral("maximized"));
    else if (isFullScreen())
        settings.setValue(NAppSettings::WndView, QStringLiteral("fullscreen"));
    // A full-screen start is a way of running the panel, not a setting of the project.
    if (m_fullScreenStart && isFullScreen() && !m_storedView.isEmpty())
        settings.setValue(NAppSettings::WndView, m_storedView);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    NQuickView::resizeEvent(event);
    // The title carries the size, e.g. " (Size: 1024x768)" after the product and version.
    setWindowTitle(AppVersion::productAndVersion() + tr(" (Size: ") + QString::number(width()) + QLatin1Char('x') +
                   QString::number(height()) + QLatin1Char(')'));
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    NQuickView::paintEvent(event);
    // On the first paint a deferred project is opened through a 1 ms single shot, so the blocking
    // open runs outside this paint event.
    if (!m_painted) {
        m_painted = true;
        qCInfo(lcApp) << "first frame painted";
        if (!m_pendingProject.isEmpty()) {
            const QString path = m_pendingProject;
            m_pendingProject.clear();
            QTimer::singleShot(1, this, [this, path]() { openProject(path); });
        }
    }
    // Logged once per opened project; openProject clears the flag.
    if (!m_contentShownReported && m_pages && m_pages->currentIndex() == m_contentIndex) {
        m_contentShownReported = true;
        qCInfo(lcApp) << "project page painted";
    }
}
