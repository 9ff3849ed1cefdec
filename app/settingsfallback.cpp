/*
 * Covers startup without usable settings. reason builds and logs the warning text for a missing or
 * unreadable settings file. showConnectionPage puts that text on the connection page, switches to
 * it and runs a callback once the user changes the settings. clampedGeometry fits a stored window
 * rectangle inside the screen area, or inside a fixed square when no real screen is known.
 */
#include "settingsfallback.h"

#include "applogging.h"
#include "connsettform.h"
#include "maincontentform.h"
#include "nstackwidget.h"
#include "roomconstantsv1.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

QString SettingsFallback::reason(bool hasConfiguration, bool loaded)
{
    // A missing file takes precedence over the loaded flag. The text is empty, and nothing is
    // logged, only when both are true.
    QString text;
    if (!hasConfiguration)
        text = QStringLiteral("The project has no settings file (config.xml). The panel does not connect to any "
                              "controller until its address is set here.");
    else if (!loaded)
        text = QStringLiteral("The project's settings file (config.xml) cannot be read. The panel does not "
                              "connect to any controller until its address is set here.");
    if (!text.isEmpty())
        qCWarning(lcApp).noquote() << "controller link not started:" << text;
    return text;
}

void SettingsFallback::showConnectionPage(MainContentForm *content, const QString &text,
                                          const std::function<void()> &addressChosen)
{
    // Without a content form, or when the page at the connection index is not a ConnSettForm,
    // nothing is shown.
    if (!content)
        return;
    NStackWidget *stack = content->pageStack();
    auto *page = qobject_cast<ConnSettForm *>(stack->widget(RoomConstantsV1::connection));
    if (!page)
        return;
    page->setNotice(text);
    // The lambda holds its own connection handle through the shared pointer and disconnects itself
    // on the first settingsChanged. The notice clears and addressChosen runs only once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(page, &ConnSettForm::settingsChanged, page, [page, connection, addressChosen]() {
        QObject::disconnect(*connection);
        page->setNotice(QString());
        qCInfo(lcApp) << "connection settings chosen on the connection page";
        if (addressChosen)
            addressChosen();
    });
    stack->setCurrentIndex(RoomConstantsV1::connection);
}

QRect SettingsFallback::clampedGeometry(const QRect &stored, const QSize &minimum)
{
    QRect screens;
    const QString platform = QGuiApplication::platformName();
    // The offscreen and minimal platforms report a nominal screen that limits nothing real.
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        // With no primary screen, screens stays an invalid rectangle and the fixed limit applies.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            screens = screen->virtualGeometry();
    }
    return clampedGeometry(stored, minimum, screens);
}

QRect SettingsFallback::clampedGeometry(const QRect &stored, const QSize &minimum, const QRect &screens)
{
    const QRect extent =
        screens.isValid() ? screens : QRect(-UnknownScreenLimit, -UnknownScreenLimit, 2 * UnknownScreenLimit,
                                            2 * UnknownScreenLimit);
    const QSize limit = screens.isValid() ? screens.size() : QSize(UnknownScreenLimit, UnknownScreenLimit);
    // Size is kept between the minimum and the screen size, and a minimum larger than the screens
    // is cut to them. Example on 1920x1080 at 0,0, stored (1800,900,400,300), minimum 320x240: the
    // size stays 400x300, x is bounded to 0..1520 giving 1520, and y to 0..780 giving 780.
    const int width = qBound(qMin(minimum.width(), limit.width()), stored.width(), limit.width());
    const int height = qBound(qMin(minimum.height(), limit.height()), stored.height(), limit.height());
    const int x = qBound(extent.left(), stored.x(), extent.left() + extent.width() - width);
    const int y = qBound(extent.top(), stored.y(), extent.top() + extent.height() - height);
    const QRect result(x, y, width, height);
    // A warning is logged only when the rectangle had to move or resize.
    if (result != stored)
        qCWarning(lcApp) << "stored window geometry" << stored << "kept within the screens as" << result;
    return result;
}
