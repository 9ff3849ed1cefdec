#pragma once

// What the main window does with settings it cannot trust: a project without a readable settings file does not
// connect to the built-in controller address (the connection page opens and says why instead), and a stored
// window geometry is kept within the screens, so that no settings file can ask for a window of gigabytes.
// GUI thread.

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class MainContentForm;

class SettingsFallback
{
public:
    // Window side used where the platform knows no real screen (offscreen, minimal).
    static constexpr int UnknownScreenLimit = 8192;

    // Empty when the link may start; otherwise the text the connection page shows. hasConfiguration: the
    // folder holds a settings file; loaded: it was read.
    static QString reason(bool hasConfiguration, bool loaded);
    // Makes the connection page current and shows the text on it. Once the user leaves the page with changed
    // values (an address of their choosing), the text goes and addressChosen runs, once.
    static void showConnectionPage(MainContentForm *content, const QString &text,
                                   const std::function<void()> &addressChosen = std::function<void()>());
    // The rectangle with its size within [minimum, the screens' extent] and its position such that the window
    // lies on the screens. Without a real screen the extent is UnknownScreenLimit on each side.
    static QRect clampedGeometry(const QRect &stored, const QSize &minimum);
    static QRect clampedGeometry(const QRect &stored, const QSize &minimum, const QRect &screens);
};
