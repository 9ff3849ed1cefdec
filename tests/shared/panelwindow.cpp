/*
 * Opens the main window for a test and drives it with mouse events given in scene coordinates.
 * open waits in stages: first the window is exposed, then projectOpened is emitted, then, for
 * Until::Authorised, the controller connection reports that it is authorized.
 */
#include "panelwindow.h"

#include "mainwindow.h"
#include "ncoreapp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace PanelWindow {

QString open(QScopedPointer<MainWindow> &window, Until until)
{
    // Each stage gets its own 15 s, so a full open can take about 30 s after the window is
    // exposed.
    constexpr int StepMs = 15000;
    window.reset(new MainWindow);
    // The project opens once the window has painted, so the spy is in place before the window is shown.
    QSignalSpy opened(window.data(), &MainWindow::projectOpened);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.data()))
        return QStringLiteral("the main window was never exposed");
    // The signal may already have been caught while waiting for exposure, so the wait happens only
    // when the spy is still empty.
    if (opened.isEmpty() && !opened.wait(StepMs))
        return QStringLiteral("the project did not open");
    if (until == Until::ProjectOpen)
        return QString();
    // Polled in QTRY_'s steps of 50 ms.
    const QDeadlineTimer deadline(StepMs);
    while (!NCoreApp::instance()->controler().isAuthorized() && !deadline.hasExpired())
        QTest::qWait(50);
    // Checked once more after the loop, to tell success apart from an expired deadline.
    if (!NCoreApp::instance()->controler().isAuthorized())
        return QStringLiteral("the controller never let the panel in");
    return QString();
}

void send(MainWindow *window, QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QWidget *viewport = window->viewport();
    // mapFromScene gives viewport coordinates, and the global position is derived from the
    // viewport.
    const QPoint p = window->mapFromScene(scenePos);
    QMouseEvent event(type, p, viewport->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void click(MainWindow *window, const QPointF &scenePos)
{
    send(window, QEvent::MouseButtonPress, scenePos, Qt::LeftButton, Qt::LeftButton);
    // The release carries no held buttons, as a real release does.
    send(window, QEvent::MouseButtonRelease, scenePos, Qt::LeftButton, Qt::NoButton);
}

} // namespace PanelWindow
