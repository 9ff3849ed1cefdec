/*
 * Locates the built panel program and prepares an environment that keeps each run apart from the
 * user's own.
 */
#include "panelprocess.h"

const char *const PanelProcess::HomePage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<subsystems name=\"home\" textB=\"Home\">\n"
    " <syscontrol textB=\"Settings\" systType=\"settings\" posX=\"10\" posY=\"10\"/>\n"
    "</subsystems>\n";

QString PanelProcess::program()
{
    // The environment variable, when set, takes precedence over the compile-time
    // HEARTHLY_BINARY_DIR.
    QString dir = qEnvironmentVariable("HEARTHLY_BINARY_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(HEARTHLY_BINARY_DIR);
    return dir + QStringLiteral("/app/hearthly");
}

QProcessEnvironment PanelProcess::environment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_CONFIG_HOME both point inside the given home, so settings are read and written
    // there.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    // The offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}
