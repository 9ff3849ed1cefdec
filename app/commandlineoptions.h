#pragma once

// The panel's own command-line options, read before the application object exists so that --help,
// --version and mistakes are answered without a display. Qt's own options are recognised and left in place
// for the application object. Any thread.

#include <QString>
#include <QStringList>

class CommandLineOptions
{
public:
    enum Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        Fail
    };

    // Exit status for a mistake in the arguments, as the usual command-line tools use it.
    static constexpr int UsageErrorStatus = 2;

    // arguments as the process got them, the program name first.
    static CommandLineOptions parse(const QStringList &arguments);
    static CommandLineOptions parse(int argc, char *argv[]);

    Action action() const { return m_action; }
    // Absolute path, or empty when the usual data directory applies.
    QString dataDirectory() const { return m_dataDirectory; }
    bool fullScreen() const { return m_fullScreen; }
    QString errorText() const { return m_error; }

    static QString helpText();
    // Prints help, version or the mistake; returns the exit status for those actions.
    int report() const;

private:
    static CommandLineOptions failed(const QString &text);

    Action m_action = Run;
    QString m_dataDirectory;
    bool m_fullScreen = false;
    QString m_error;
};
