// bench_screens: the alarm table and the scenes page.
//   bench_screens alerts [rounds]  GUI-thread CPU time of one alarm table refresh with 255 messages that all changed
//                                  (values, flags, times; target < 2 ms); baseline: formatting the same 255 rows into
//                                  strings without any widget.
//   bench_screens save [taps]      the whole panel on a small project against hearthly-sim on 127.0.0.1 through a
//                                  loopback relay that timestamps the frames: from a tap on the scenes page's Save to
//                                  the last of its write frames on the wire (target: at most one poll period); the
//                                  ratio is against the poll period of the same run.
#include "alertform.h"
#include "maincontentform.h"
#include "mainwindow.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "projectstorage.h"
#include "roomconstantsv1.h"
#include "sceneform.h"
#include "simprocess.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// A single buffered stdout stream for the reports. alerts() and save() flush it explicitly.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// CPU time of this thread in nanoseconds. Only work done on the GUI thread is counted.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Sorts a copy of the samples and returns the element at size/2 (the upper middle for even
// counts), or 0 when there are none.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One message per table row, with ids starting at 1. Round 1, row 0 gives value 37 and flags
// 0x04|0x10|0xA0 = 0xB4. Each round moves every row's time forward by 60 seconds.
QList<AlertStruct> messages(int round)
{
    QList<AlertStruct> list;
    for (int i = 0; i < AlertForm::MaxRows; ++i) {
        AlertStruct m;
        m.id = quint8(i + 1);
        m.text = QStringLiteral("Message %1 of the house").arg(i + 1);
        m.minimum = -20;
        m.maximum = 30 + i % 7;
        m.active = true;
        // Every round changes every row: value, time and the flag bits, so that all cells are touched.
        m.value = quint8((round * 37 + i) % 256);
        m.flags = quint8(((round + i) % 2 ? 0x04 : 0x0C) | ((round + i) % 3 ? 0x10 : 0) | (round % 2 ? 0xA0 : 0));
        m.time = quint32(1767225600 + round * 60 + i);
        list.append(m);
    }
    return list;
}

int alerts(int rounds)
{
    AlertForm form;
    form.setGeometry(0, 0, 1024, 690);
    form.setRefreshInterval(0);
    QGraphicsScene scene;
    scene.addItem(&form);
    ReservVariables value;
    value.messages = messages(0);
    // The first refresh happens before timing, so the rounds measure refreshing existing rows and
    // not creating them.
    form.readyToUpdateResVars(value); // rows created
    std::vector<double> table;
    std::vector<double> baseline;
    for (int round = 1; round <= rounds; ++round) {
        value.messages = messages(round);
        // The message id also changes each round, along with every row's contents.
        value.messageId = quint8(round);
        qint64 start = threadCpuNs();
        form.readyToUpdateResVars(value);
        table.push_back((threadCpuNs() - start) / 1e6);

        start = threadCpuNs();
        // The baseline does only the string work of three cells per row (time, scaled value, id),
        // with no widget involved.
        QStringList cells;
        cells.reserve(value.messages.size() * 3);
        for (const AlertStruct &m : qAsConst(value.messages)) {
            cells.append(QDateTime::fromSecsSinceEpoch(m.time).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
            cells.append(AlertForm::scaledText(m));
            cells.append(QString::number(m.id));
        }
        baseline.push_back((threadCpuNs() - start) / 1e6);
    }
    const double t = median(table);
    const double b = median(baseline);
    out() << "alerts: 255-message table refresh, median of " << rounds << " rounds\n";
    out() << QStringLiteral("  table refresh      %1 ms GUI CPU (target < 2 ms: %2)\n")
                 .arg(t, 0, 'f', 3)
                 .arg(t < 2.0 ? QStringLiteral("met") : QStringLiteral("missed"));
    out() << QStringLiteral("  baseline (format)  %1 ms\n").arg(b, 0, 'f', 3);
    out() << QStringLiteral("  ratio              %1 x baseline\n").arg(b > 0 ? t / b : 0, 0, 'f', 2);
    out().flush();
    // form is a stack object declared before scene, so the scene is destroyed first. Removing the
    // form keeps the scene's destructor from deleting it.
    scene.removeItem(&form);
    return 0;
}

// Passes bytes both ways between the panel and the simulator and notes when each write frame of the panel passed.
class Relay : public QObject
{
public:
    // Each accepted panel socket gets its own simulator socket as a child, so both go away when
    // the panel socket is deleted after it disconnects. The per-connection frame buffer is freed
    // when the panel socket is destroyed.
    bool listen(quint16 target)
    {
        m_target = target;
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *panel = m_server.nextPendingConnection()) {
                auto *sim = new QTcpSocket(panel);
                sim->connectToHost(QHostAddress::LocalHost, m_target);
                auto *pending = new QByteArray;
                connect(panel, &QObject::destroyed, [pending] { delete pending; });
                connect(panel, &QTcpSocket::readyRead, this, [this, panel, sim, pending] {
                    const QByteArray bytes = panel->readAll();
                    pending->append(bytes);
                    // Modbus TCP: a frame is the 6-byte header plus the length it announces.
                    while (pending->size() >= 8) {
                        const int length = 6 + (quint8(pending->at(4)) << 8 | quint8(pending->at(5)));
                        if (pending->size() < length)
                            break;
                        if (quint8(pending->at(7)) == 16)
                            m_writes.append(m_clock.nsecsElapsed());
                        pending->remove(0, length);
                    }
                    // The raw chunk is forwarded as it arrived. The parsing above only tracks
                    // frame boundaries and never alters or delays the bytes.
                    sim->write(bytes);
                });
                connect(sim, &QTcpSocket::readyRead, panel, [panel, sim] { panel->write(sim->readAll()); });
                connect(panel, &QTcpSocket::disconnected, panel, &QObject::deleteLater);
            }
        });
        // Started before listening, so now() and the write timestamps share one time base.
        m_clock.start();
        // Port 0 lets the system pick a free loopback port; port() reports it.
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    // Returns a copy, so callers compare sizes against a snapshot.
    QList<qint64> writes() const { return m_writes; }

private:
    QTcpServer m_server;
    quint16 m_target = 0;
    QElapsedTimer m_clock;
    QList<qint64> m_writes;
};

// Creates missing parent folders. Returns true only when the file opened and the whole buffer was
// written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The port goes into ipport and the poll period into timeout.
QByteArray config(int port, int period)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<config version="2">
 <ipaddress value="127.0.0.1"/>
 <ipaddress2 value="127.0.0.1"/>
 <ipport value="%1"/>
 <timeout value="%2"/>
 <language value="en_US"/>
 <glscene id="1" textB="Morning"/>
 <glscene id="2" textB="Evening"/>
</config>
)")
        .arg(port)
        .arg(period)
        .toUtf8();
}

// Maps the centre of the item's bounding rect to viewport coordinates and sends a press and then a
// release there. The release reports no buttons held.
void tap(MainWindow &window, const QGraphicsItem *item)
{
    QWidget *viewport = window.viewport();
    const QPoint p = window.mapFromScene(item->mapToScene(item->boundingRect().center()));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, p, viewport->mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// Polls done() while handling events for up to 5 ms at a time, until it holds or ms elapses. It
// returns done()'s final value, so with an always-false predicate it is a wait that keeps the
// event loop running.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

int save(int taps)
{
    constexpr int Period = 500;
    QTemporaryDir documents;
    // Points the document location at the temporary directory, so the project folder below is the
    // one the panel's storage sees.
    ProjectStorage::setDocumentsLocation(documents.path());
    const QString folder = documents.path() + QStringLiteral("/hearthly/bench.hrp");
    const QByteArray home = R"(<?xml version="1.0" encoding="UTF-8"?>
<subsystems name="home" textB="Home"/>
)";
    // config.xml is first written with port 1 before the simulator starts on the folder. It is
    // rewritten below with the relay's port, so the panel connects to the relay, which forwards to
    // sim.port().
    if (!writeFile(folder + QStringLiteral("/config.xml"), config(1, Period)) ||
        !writeFile(folder + QStringLiteral("/main_config.xml"), home))
        return 2;
    SimProcess sim;
    if (!sim.start(folder, {QStringLiteral("--no-rotation")}, 300)) {
        QTextStream(stderr) << "bench_screens: " << sim.errorText() << "\n";
        return 2;
    }
    Relay relay;
    if (!relay.listen(sim.port()) || !writeFile(folder + QStringLiteral("/config.xml"), config(relay.port(), Period)))
        return 2;
    MainWindow window;
    window.show();
    // The panel connects on its own once shown. Waits up to 20 s for the simulator to authorize
    // it.
    if (!waitFor([] { return NCoreApp::instance()->controler().isAuthorized(); }, 20000)) {
        QTextStream(stderr) << "bench_screens: the simulator never let the panel in\n";
        return 2;
    }
    window.contentPage()->pageStack()->setCurrentIndex(RoomConstantsV1::scenes);
    auto *form = qobject_cast<SceneForm *>(window.contentPage()->pageStack()->currentWidget());
    if (!form || !waitFor([form] { return form->hasFreshBlock(); }, 10000))
        return 2;
    form->globalCombo()->setValue(1);
    form->SelectGlobalScene(1);
    std::vector<double> latencies;
    for (int i = 0; i < taps; ++i) {
        // Taps land at every phase of the poll period.
        waitFor([] { return false; }, Period / 3 + 37 * (i % 7));
        // The write count and the time are taken just before the tap, so the latency runs from the
        // tap to the second new write frame.
        const int before = relay.writes().size();
        const qint64 start = relay.now();
        tap(window, form->saveButton());
        // SMS and record: two write frames.
        if (!waitFor([&] { return relay.writes().size() >= before + 2; }, 5 * Period)) {
            QTextStream(stderr) << "bench_screens: no write frames after a tap\n";
            return 1;
        }
        // Both timestamps come from the relay clock and are divided by 1e6 to give milliseconds.
        latencies.push_back((relay.writes().at(before + 1) - start) / 1e6);
    }
    // main() always passes a positive tap count, so latencies is never empty here.
    const double worst = *std::max_element(latencies.begin(), latencies.end());
    const double typical = median(latencies);
    out() << "save: tap on Save to the last write frame on the wire, " << taps << " taps, poll period " << Period
          << " ms\n";
    out() << QStringLiteral("  median %1 ms, worst %2 ms\n").arg(typical, 0, 'f', 2).arg(worst, 0, 'f', 2);
    out() << QStringLiteral("  ratio (worst / poll period) %1 (target <= 1: %2)\n")
                 .arg(worst / Period, 0, 'f', 3)
                 .arg(worst <= Period ? QStringLiteral("met") : QStringLiteral("missed"));
    out().flush();
    window.close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is set, so the window and scene need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NResources::init();
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    // A count that is not a positive number falls back to each mode's default. An unknown mode
    // prints usage and exits with 2.
    const int count = args.value(2).toInt();
    if (mode == QLatin1String("alerts"))
        return alerts(count > 0 ? count : 200);
    if (mode == QLatin1String("save"))
        return save(count > 0 ? count : 20);
    QTextStream(stderr) << "usage: bench_screens alerts [rounds] | save [taps]\n";
    return 2;
}
