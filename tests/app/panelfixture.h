#pragma once

// The whole panel against the controller simulator, for the page tests: writes a project into a temporary data
// directory, starts hearthly-sim on 127.0.0.1 with it, opens the main window on it and touches the scene through
// mouse events on the view. Controller memory is read back through the simulator's operator commands.

#include "simprocess.h"

#include <QMap>
#include <QPointF>
#include <QScopedPointer>
#include <QString>
#include <QTemporaryDir>

class MainWindow;
class NDeclarativeItem;
class QGraphicsItem;

class PanelFixture
{
public:
    // The settings every page test shares, all away from the defaults; extra elements go inside <config>.
    static constexpr int Offset = 0x40; // base register (hexadecimal "40" in config.xml)
    static constexpr int PollMs = 200;  // polling period
    static constexpr int KeyX = 4711;   // access words
    static constexpr int PassKey = 2718;
    static constexpr int Request = 31415;

    PanelFixture();
    ~PanelFixture();

    // files: name -> contents of the project folder besides config.xml. False with a reason in error().
    bool start(const QString &configExtra, const QMap<QString, QByteArray> &files,
               const QStringList &simArguments = QStringList());
    void stop();
    QString error() const { return m_error; }
    QString projectFolder() const { return m_folder; }

    MainWindow *window() const { return m_window.data(); }
    SimProcess &sim() { return m_sim; }
    // Shows the page at index of the content stack.
    void showPage(int index);

    // Controller memory: register address (absolute) and header image byte n.
    int reg(int address);
    int headerByte(int n);
    // The image byte n counted from the base register (n < 0 nothing).
    int imageByte(int n);
    QByteArray imageBytes(int first, int count);
    int writes(int address);
    bool command(const QString &line);

    void click(const QPointF &scenePos);
    void clickItem(const QGraphicsItem *item);
    // The touch at the item's centre reaches the item (or one of its children).
    bool reaches(const QGraphicsItem *item) const;
    static QPointF centre(const QGraphicsItem *item);

private:
    QTemporaryDir m_documents;
    QString m_folder;
    QString m_error;
    SimProcess m_sim;
    QScopedPointer<MainWindow> m_window;
};
