#pragma once

// The main window as the page tests open it: shown on the project the documents location holds, the project
// open, and, where a controller answers, the panel let in by it; then touched through its view. Test thread only.

#include <QEvent>
#include <QPointF>
#include <QScopedPointer>
#include <QString>

class MainWindow;

namespace PanelWindow {

enum class Until
{
    ProjectOpen, // no controller behind the project, or one that must not let the panel in
    Authorised,  // the controller has accepted the panel's access words
};

// Makes a new main window in window, shows it and waits (up to 15 s a step) until it is as far as asked. Empty when
// it got there, else what did not happen.
QString open(QScopedPointer<MainWindow> &window, Until until = Until::Authorised);

// A mouse event at a point of the window's scene, sent through the viewport as a touch panel delivers it.
void send(MainWindow *window, QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button,
          Qt::MouseButtons buttons);
// A press and a release with the left button at a point of the scene.
void click(MainWindow *window, const QPointF &scenePos);

} // namespace PanelWindow
