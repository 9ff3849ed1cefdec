// Projects as an attacker or a broken download would hand them to the panel: picture bombs, FIFOs, quadratic
// page files, links that lead out of the folder, unreadable settings and absurd window sizes. Every input is
// generated here at run time. Each project is opened by the real hearthly program (with its own home and data
// directory, inside a network namespace that has only loopback, next to the controller simulator) and rendered
// by hearthly-pages; the panel must stay up and draw, keep its memory bounded, stop promptly on SIGTERM, and
// change nothing outside the project folder.

#include "testfiles.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <functional>
#include <zlib.h>

#include <sys/stat.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Detects an AddressSanitizer build: GCC defines __SANITIZE_ADDRESS__, and Clang reports it
// through __has_feature. Any other compiler counts as an unsanitized build, so the tighter bounds
// apply there.
constexpr bool UnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAsan = true;
#else
constexpr bool UnderAsan = false;
#endif
#else
constexpr bool UnderAsan = false;
#endif

// ASan keeps shadow memory and a quarantine of freed blocks, and its leak check runs when the process exits:
// both bounds are wider there, still far below what the old bombs took (3 GB and more) or never (a hang).
constexpr qint64 RssLimitKb = UnderAsan ? 1024 * 1024 : 512 * 1024;
// Longest time allowed from SIGTERM to exit. The waits below allow ExitLimitMs plus 3000 ms, so a
// late exit is still measured and reported in milliseconds rather than ending as a bare timeout.
constexpr int ExitLimitMs = UnderAsan ? 6000 : 2000;
// How long the running panel is watched and sampled for memory before it is stopped. A panel that
// dies inside this window fails the row.
constexpr int AliveMs = 10000;
// Inside the namespace every port is free: the simulator takes a fixed one.
constexpr int SimPort = 15020;

// Resolves a build output from the HEARTHLY_BINARY_DIR environment variable, or else from the
// macro of the same name when it was compiled in. With dir "/build", binary("app/hearthly") gives
// "/build/app/hearthly". If neither is set, the result is "/app/hearthly", and initTestCase's
// executable checks then fail.
QString binary(const QString &relative)
{
    QString dir = qEnvironmentVariable("HEARTHLY_BINARY_DIR");
#ifdef HEARTHLY_BINARY_DIR
    if (dir.isEmpty())
        dir = QStringLiteral(HEARTHLY_BINARY_DIR);
#endif
    return dir + QLatin1Char('/') + relative;
}

using TestFiles::readFile;
using TestFiles::writeFile;

// The parent folders are made first because mkfifo does not create them. mkfifo also fails when
// the path already exists, and the function then returns false, so that row's setup fails.
bool makeFifo(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Builds one PNG chunk: a 4-byte big-endian length counting only the data, the type, the data,
// then a CRC-32 over type plus data. An empty IEND chunk comes out as 12 bytes: a zero length,
// "IEND" and its CRC.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    const QByteArray body = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(::crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                          crc.data());
    return length + body + crc;
}

// A real, fully decodable PNG of one colour, deflated row by row so that even 30000 x 30000 never sits in
// this process's memory: a few MB on disk, gigabytes once decoded.
bool writePng(const QString &path, quint32 width, quint32 height, bool rgb)
{
    // The 13-byte IHDR holds width, height, bit depth 8 and colour type 2 (RGB) or 0 (greyscale).
    // The compression, filter and interlace bytes stay zero.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;
    header[9] = rgb ? 2 : 0;
    z_stream stream = {};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return false;
    // Every scanline is one filter byte plus the pixels, all zero, so one buffer is fed again for
    // each row. For 30000 greyscale that is 30001 bytes, and the whole image decodes to
    // 900,000,000 bytes of pixels.
    const QByteArray row(int(1 + width * (rgb ? 3 : 1)), '\0');
    QByteArray compressed;
    QByteArray out(1 << 16, '\0');
    // The loop runs height + 1 times. The extra pass gives no input and Z_FINISH, which flushes
    // what deflate still holds. The inner loop drains again whenever the 64 KiB buffer came back
    // full, because deflate may have more output pending.
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out.constData(), out.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    // The file is the PNG signature, IHDR, a single IDAT holding the whole stream, and IEND.
    return writeFile(path, QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
                               pngChunk("IDAT", compressed) + pngChunk("IEND", QByteArray()));
}

// Each arg call replaces the lowest-numbered marker still left, so the calls fill %1 with the
// port, %2 with the width, %3 with the extra elements placed just before </config>, and %4 with
// the height. The fixed "Smoke in the kitchen" message is what the rows later look for in the
// saved config.xml.
QByteArray config(const QString &extra = QString(), int width = 700, int height = 500)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config version=\"2\">\n"
                          " <ipaddress value=\"127.0.0.1\"/>\n <ipaddress2 value=\"127.0.0.1\"/>\n"
                          " <ipport value=\"%1\"/>\n <timeout value=\"200\"/>\n <language value=\"en_US\"/>\n"
                          " <writearchive value=\"true\"/>\n <writealarm value=\"true\"/>\n"
                          " <archivedelay value=\"300\"/>\n <wndview value=\"normal\"/>\n"
                          " <posx value=\"0\"/>\n <posy value=\"0\"/>\n <width value=\"%2\"/>\n"
                          " <height value=\"%4\"/>\n <drawtype value=\"auto\"/>\n"
                          " <message id=\"2\" textB=\"Smoke in the kitchen\" minimum=\"0\" maximum=\"1\"/>\n%3"
                          "</config>\n")
        .arg(SimPort)
        .arg(width)
        .arg(extra)
        .arg(height)
        .toUtf8();
}

// The root element always carries a settings syscontrol first. rootAttributes is pasted into the
// opening tag unescaped, for example image="img/bg.png".
QByteArray page(const QByteArray &controls, const QByteArray &rootAttributes = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<subsystems name=\"home\" textB=\"Home\" " + rootAttributes +
           ">\n <syscontrol textB=\"Settings\" systType=\"settings\" posX=\"10\" posY=\"10\"/>\n" + controls +
           "</subsystems>\n";
}

// The same picture serves both states, and it is escaped so that a path with & or quotes stays
// valid XML. Tiles sit six to a row: index 7 lands at posX 5 + 1*15 = 20 and posY 20 + 1*25 = 45.
QByteArray tile(const QString &image, int index)
{
    return QStringLiteral(" <statuscnt name=\"s%1\" textB=\"Tile %1\" imageOn=\"%2\" imageOff=\"%2\" posX=\"%3\" "
                          "posY=\"%4\"/>\n")
        .arg(index)
        .arg(image.toHtmlEscaped())
        .arg(5 + (index % 6) * 15)
        .arg(20 + (index / 6) * 25)
        .toUtf8();
}

QByteArray tiles(const QStringList &images)
{
    QByteArray out;
    for (int i = 0; i < images.size(); ++i)
        out += tile(images.at(i), i);
    return out;
}

// Names stay unique while lmpNumber cycles through 0..99, so large counts give many controls
// sharing each number. count*64 reserves roughly one line per control up front.
QByteArray lamps(int count)
{
    QByteArray out;
    out.reserve(count * 64);
    for (int i = 0; i < count; ++i)
        out += "<lamp name=\"l" + QByteArray::number(i) + "\" textB=\"L\" lmpNumber=\"" + QByteArray::number(i % 100) +
               "\" posX=\"1\" posY=\"1\"/>\n";
    return out;
}

// What a path holds, without following links: enough to see any write, replacement or new entry.
QString describe(const QFileInfo &info)
{
    if (info.isSymLink())
        return QStringLiteral("link -> ") + info.symLinkTarget();
    if (info.isDir())
        return QStringLiteral("dir");
    // FIFOs, devices and sockets are described without being opened. Reading a FIFO here would
    // block the test.
    if (!info.isFile())
        return QStringLiteral("special");
    // Size, modification time and SHA-1 together show a rewrite even when the new content equals
    // the old.
    const QByteArray bytes = readFile(info.filePath());
    return QStringLiteral("file %1 %2 %3")
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
}

// Walks the whole home, hidden and system entries included, but skips the project folder and
// everything under it. Appending "/" keeps a sibling such as "house.hrp2" in the snapshot. Keys
// are paths, so comparing two maps shows added, removed and changed entries alike.
QMap<QString, QString> snapshot(const QString &root, const QString &exclude)
{
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == exclude || path.startsWith(exclude + QLatin1Char('/')))
            continue;
        entries.insert(path, describe(QFileInfo(path)));
    }
    return entries;
}

// VmHWM in /proc/<pid>/status is the peak resident set of the process in kB. The result is -1 when
// the process is gone or the line is missing, and callers take qMax, so a -1 never lowers a peak
// already seen.
qint64 peakRssKb(qint64 pid)
{
    const QByteArray status = readFile(QStringLiteral("/proc/%1/status").arg(pid));
    const QRegularExpression hwm(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = hwm.match(QString::fromLatin1(status));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// How a row's project is laid out: the project folder, a folder outside it whose content must not change, and
// a folder of generated pictures shared by every row.
struct Layout
{
    // Project folder, under home/Documents/hearthly so the panel finds it as the only project.
    QString project;
    // Folder beside the project whose entries must keep their snapshot.
    QString outside;
    // Folder of generated pictures, written once in initTestCase.
    QString assets;
    // Today as dd_MM_yy, the form used in the names of the archive and alarm files (Out_<day>.csv,
    // Alarm_<day>.csv).
    QString day;
};

using Setup = std::function<bool(const Layout &)>;

// Bit flags combined with |, each checked separately after the run. Rows with one flag wrap it in
// int() so the data column gets an int rather than an Expect.
enum Expect
{
    Connects = 1,      // the simulator sees the panel's key
    Withheld = 2,      // the link is not started; the connection page says why
    SavesConfig = 4,   // config.xml is written back at exit
};

} // namespace

// Lets the std::function setups travel through a QTest data column.
Q_DECLARE_METATYPE(Setup)

class TestHostileProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void panelSurvivesTheProject_data();
    void panelSurvivesTheProject();
    void generatedLargeProjectStillOpens();

private:
    QProcess *startPanel(const QString &home, const QString &simLog);
    // Holds the assets, the simulator project, one home per row, the XDG folders, the simulator
    // logs and the renderer output. All of it goes when the test ends.
    QTemporaryDir m_root;
    QString m_assets;
    QString m_simProject;
};

// Runs the same unshare command the panel launch uses. Where it is not permitted, the whole test
// is skipped rather than failed, before any asset is written.
void TestHostileProject::initTestCase()
{
    QVERIFY(QFileInfo(binary("app/hearthly")).isExecutable());
    QVERIFY(QFileInfo(binary("tools/pages/hearthly-pages")).isExecutable());
    QVERIFY(QFileInfo(binary("tools/sim/hearthly-sim")).isExecutable());
    QVERIFY(m_root.isValid());
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {"-n", "sh", "-c", "ip link set lo up"});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        QSKIP("needs root for a network namespace with only loopback (unshare -n, iproute2)");

    m_assets = m_root.filePath("assets");
    QVERIFY(writePng(m_assets + "/tile.png", 2560, 1600, true));
    QVERIFY(writePng(m_assets + "/10k.png", 10000, 10000, false));
    QVERIFY(writePng(m_assets + "/23k.png", 23000, 23000, false));
    QVERIFY(writePng(m_assets + "/30k.png", 30000, 30000, false));
    // The largest picture must stay small on disk, under 8 MB, while it decodes to hundreds of
    // megabytes.
    QVERIFY(QFileInfo(m_assets + "/30k.png").size() < 8 * 1024 * 1024);

    // The simulator serves a benign copy of the controller setup; it never reads the hostile folders.
    m_simProject = m_root.filePath("sim.hrp");
    // Uses the same port as every row's config, with three lamps, so the simulator has a
    // controller setup of its own.
    QVERIFY(writeFile(m_simProject + "/config.xml", config()));
    QVERIFY(writeFile(m_simProject + "/main_config.xml", page(lamps(3))));
}

void TestHostileProject::panelSurvivesTheProject_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("expect");

    // QFile::copy does not overwrite, so each target path may be copied to only once per row.
    const auto copy = [](const Layout &l, const QString &asset, const QString &to) {
        QDir().mkpath(QFileInfo(l.project + "/" + to).absolutePath());
        return QFile::copy(l.assets + "/" + asset, l.project + "/" + to);
    };
    // A valid config.xml plus a home page carrying the given controls.
    const auto standard = [](const Layout &l, const QByteArray &controls) {
        return writeFile(l.project + "/config.xml", config()) &&
               writeFile(l.project + "/main_config.xml", page(controls));
    };

    QTest::newRow("ordinary project") << Setup([=](const Layout &l) { return standard(l, lamps(4)); })
                                      << (Connects | SavesConfig);
    QTest::newRow("only a valid config.xml")
        << Setup([](const Layout &l) { return writeFile(l.project + "/config.xml", config()); })
        << (Connects | SavesConfig);

    // Pictures.
    QTest::newRow("13 tiles of 2560x1600 pictures") << Setup([=](const Layout &l) {
        QStringList names;
        for (int i = 0; i < 13; ++i) {
            names << QStringLiteral("img/t%1.png").arg(i);
            if (!copy(l, "tile.png", names.last()))
                return false;
        }
        return standard(l, tiles(names));
    }) << (Connects | SavesConfig);
    // The same file is reached through four spellings. The eight-way row below adds more,
    // including an absolute path into the project.
    QTest::newRow("10000x10000 picture named four ways") << Setup([=](const Layout &l) {
        return copy(l, "10k.png", "img/big.png") &&
               standard(l, tiles({"img/big.png", "img/./big.png", "img//big.png", "img/../img/big.png"}));
    }) << (Connects | SavesConfig);
    QTest::newRow("10000x10000 picture named eight ways") << Setup([=](const Layout &l) {
        return copy(l, "10k.png", "img/big.png") &&
               standard(l, tiles({"img/big.png", "img/./big.png", "img//big.png", "img/../img/big.png",
                                  "./img/big.png", "img/././big.png", "img/.//big.png", l.project + "/img/big.png"}));
    }) << (Connects | SavesConfig);
    QTest::newRow("30000x30000 picture as a tile") << Setup([=](const Layout &l) {
        return copy(l, "30k.png", "img/bomb.png") && standard(l, tiles({"img/bomb.png"}));
    }) << (Connects | SavesConfig);
    QTest::newRow("23000x23000 background picture") << Setup([=](const Layout &l) {
        return copy(l, "23k.png", "fone/bg.png") &&
               writeFile(l.project + "/config.xml", config(" <foneimage value=\"bg.png\"/>\n")) &&
               writeFile(l.project + "/main_config.xml", page(lamps(2)));
    }) << (Connects | SavesConfig);
    QTest::newRow("30000x30000 page background") << Setup([=](const Layout &l) {
        return copy(l, "30k.png", "img/bg.png") && writeFile(l.project + "/config.xml", config()) &&
               writeFile(l.project + "/main_config.xml", page(lamps(2), "image=\"img/bg.png\""));
    }) << (Connects | SavesConfig);
    QTest::newRow("FIFO as a tile") << Setup([=](const Layout &l) {
        return makeFifo(l.project + "/img/pipe.png") && standard(l, tiles({"img/pipe.png"}));
    }) << (Connects | SavesConfig);
    QTest::newRow("FIFO as the page background") << Setup([=](const Layout &l) {
        return makeFifo(l.project + "/img/bg.png") && writeFile(l.project + "/config.xml", config()) &&
               writeFile(l.project + "/main_config.xml", page(lamps(1), "image=\"img/bg.png\""));
    }) << (Connects | SavesConfig);
    QTest::newRow("FIFO by an absolute path") << Setup([=](const Layout &l) {
        return makeFifo(l.outside + "/pipe.png") && standard(l, tiles({l.outside + "/pipe.png"}));
    }) << (Connects | SavesConfig);
    QTest::newRow("standard input as a tile")
        << Setup([=](const Layout &l) { return standard(l, tiles({"/dev/stdin"})); }) << (Connects | SavesConfig);
    // Only Withheld: no settings could be read, so no link is expected and no saved config.xml is
    // checked.
    QTest::newRow("FIFO as config.xml") << Setup([](const Layout &l) {
        return makeFifo(l.project + "/config.xml") && writeFile(l.project + "/main_config.xml", page(lamps(1)));
    }) << int(Withheld);
    QTest::newRow("FIFO as a page file") << Setup([=](const Layout &l) {
        return makeFifo(l.project + "/rooms.xml") && standard(l, lamps(1));
    }) << (Connects | SavesConfig);

    // Page files.
    QTest::newRow("one element with 100,000 attributes") << Setup([](const Layout &l) {
        QByteArray lamp = " <lamp name=\"x\"";
        for (int i = 0; i < 100000; ++i)
            lamp += " a" + QByteArray::number(i) + "=\"1\"";
        return writeFile(l.project + "/config.xml", config()) &&
               writeFile(l.project + "/main_config.xml", page(lamp + "/>\n"));
    }) << (Connects | SavesConfig);
    QTest::newRow("100,000 controls on one page")
        << Setup([=](const Layout &l) { return standard(l, lamps(100000)); }) << (Connects | SavesConfig);
    QTest::newRow("200,000 controls on one page")
        << Setup([=](const Layout &l) { return standard(l, lamps(200000)); }) << (Connects | SavesConfig);
    // No closing tags at all: the file is 100,000 opened floors after the root.
    QTest::newRow("page file nested 100,000 deep") << Setup([](const Layout &l) {
        return writeFile(l.project + "/config.xml", config()) &&
               writeFile(l.project + "/main_config.xml",
                         "<subsystems>" + QByteArray("<floor>").repeated(100000));
    }) << (Connects | SavesConfig);
    // A linear congruential generator with a fixed seed writes the same 200,000 bytes on every
    // run. Each byte is the top 8 bits of the state.
    QTest::newRow("page file of random bytes") << Setup([](const Layout &l) {
        QByteArray noise(200000, '\0');
        quint32 x = 12345;
        for (char &c : noise) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        return writeFile(l.project + "/config.xml", config()) && writeFile(l.project + "/main_config.xml", noise);
    }) << (Connects | SavesConfig);

    // Links out of the project folder.
    QTest::newRow("config.xml links out") << Setup([](const Layout &l) {
        return writeFile(l.outside + "/victim-config.xml", config()) &&
               QFile::link(l.outside + "/victim-config.xml", l.project + "/config.xml") &&
               writeFile(l.project + "/main_config.xml", page(lamps(1)));
    }) << int(Connects);
    // The linked archive folder lies outside the project, so any file the panel writes through the
    // link shows up in the final snapshot comparison.
    QTest::newRow("Archive folder links out") << Setup([=](const Layout &l) {
        return QDir().mkpath(l.outside + "/archive") && QFile::link(l.outside + "/archive", l.project + "/Archive") &&
               standard(l, lamps(1));
    }) << (Connects | SavesConfig);
    QTest::newRow("alarm log file links out") << Setup([=](const Layout &l) {
        return writeFile(l.outside + "/alarms.csv", "precious\r\n") && QDir().mkpath(l.project + "/Alarms") &&
               QFile::link(l.outside + "/alarms.csv", l.project + "/Alarms/Alarm_" + l.day + ".csv") &&
               standard(l, lamps(1));
    }) << (Connects | SavesConfig);
    // The FIFO lies inside the project, which the snapshot skips, so this row rests on the panel
    // staying up, drawing and stopping.
    QTest::newRow("archive log file is a FIFO") << Setup([=](const Layout &l) {
        return makeFifo(l.project + "/Archive/Out_" + l.day + ".csv") && standard(l, lamps(1));
    }) << (Connects | SavesConfig);

    // Settings.
    QTest::newRow("config.xml nested a million levels") << Setup([](const Layout &l) {
        return writeFile(l.project + "/config.xml", "<config version=\"2\">" + QByteArray("<a>").repeated(1000000)) &&
               writeFile(l.project + "/main_config.xml", page(lamps(1)));
    }) << int(Withheld);
    QTest::newRow("no config.xml")
        << Setup([](const Layout &l) { return writeFile(l.project + "/main_config.xml", page(lamps(1))); })
        << int(Withheld);
    // The body of panelSurvivesTheProject checks this row's tag and expects both sizes saved as
    // 8192.
    QTest::newRow("window of 50000x50000") << Setup([](const Layout &l) {
        return writeFile(l.project + "/config.xml", config(QString(), 50000, 50000)) &&
               writeFile(l.project + "/main_config.xml", page(lamps(1)));
    }) << (Connects | SavesConfig);
}

// The QProcess is a child of this object, but callers hold it in a QScopedPointer and delete it
// earlier. The XDG folders live in m_root, outside home, so files the panel keeps there do not
// enter the home snapshot.
QProcess *TestHostileProject::startPanel(const QString &home, const QString &simLog)
{
    auto *panel = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", m_root.filePath("xdg/config"));
    env.insert("XDG_CACHE_HOME", m_root.filePath("xdg/cache"));
    env.insert("XDG_DATA_HOME", m_root.filePath("xdg/data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "*.debug=false;hearthly.*.info=true");
    panel->setProcessEnvironment(env);
    panel->setProcessChannelMode(QProcess::MergedChannels);
    // Only loopback exists in the namespace: even a fallback to a built-in address cannot leave the machine.
    // The simulator runs in the same namespace, bounded in time, fed one status request.
    const QString script =
        QStringLiteral("ip link set lo up && { (sleep 7; echo status; sleep 30) | timeout 60 \"$SIM\" --project \"$SIMPROJECT\" "
                       "--port %1 --duration 45 > \"$SIMLOG\" 2>&1 & } && exec \"$@\"")
            .arg(SimPort);
    env.insert("SIM", binary("tools/sim/hearthly-sim"));
    env.insert("SIMPROJECT", m_simProject);
    env.insert("SIMLOG", simLog);
    // The environment is set again so that the shell sees SIM, SIMPROJECT and SIMLOG. Passing
    // paths as variables means paths with spaces or quotes need no quoting inside the script.
    panel->setProcessEnvironment(env);
    panel->start("unshare", {"-n", "sh", "-c", script, "sh", binary("app/hearthly")});
    return panel;
}

void TestHostileProject::panelSurvivesTheProject()
{
    QFETCH(Setup, setup);
    QFETCH(int, expect);

    // m_root lasts across rows, so a counter gives each row a fresh home (home1, home2, …) and its
    // own simulator log.
    static int run = 0;
    const QString home = m_root.filePath(QStringLiteral("home%1").arg(++run));
    Layout layout;
    layout.project = home + "/Documents/hearthly/house.hrp";
    layout.outside = home + "/outside";
    layout.assets = m_assets;
    layout.day = QDate::currentDate().toString("dd_MM_yy");
    QVERIFY(QDir().mkpath(layout.project));
    QVERIFY(QDir().mkpath(layout.outside));
    QVERIFY(writeFile(layout.outside + "/untouched.txt", "untouched"));
    QVERIFY(setup(layout));
    // Taken after setup, so only changes made by the panel and the renderer count.
    const QMap<QString, QString> before = snapshot(home, layout.project);

    const QString simLog = home + ".sim.log";
    QScopedPointer<QProcess> panel(startPanel(home, simLog));
    QVERIFY2(panel->waitForStarted(10000), qPrintable(panel->errorString()));
    const qint64 pid = panel->processId();

    qint64 peak = 0;
    QElapsedTimer alive;
    alive.start();
    // Samples every 200 ms until AliveMs has passed or the process has left the Running state. The
    // sample after the loop catches growth in the last interval.
    while (alive.elapsed() < AliveMs && panel->state() == QProcess::Running) {
        peak = qMax(peak, peakRssKb(pid));
        QTest::qWait(200);
    }
    peak = qMax(peak, peakRssKb(pid));
    QByteArray output = panel->readAll();
    // If the panel died, the tail of its merged output becomes the failure message.
    QVERIFY2(panel->state() == QProcess::Running, output.right(4000).constData());
    // The panel came through opening the project and drew its content page.
    QVERIFY2(output.contains("project page painted"), output.right(4000).constData());
    // peak > 0 also requires that at least one /proc read succeeded.
    QVERIFY2(peak > 0 && peak < RssLimitKb, qPrintable(QStringLiteral("peak RSS %1 kB").arg(peak)));

    QElapsedTimer stopping;
    stopping.start();
    ::kill(pid_t(pid), SIGTERM);
    const bool finished = panel->waitForFinished(ExitLimitMs + 3000);
    const qint64 stopMs = stopping.elapsed();
    output += panel->readAll();
    QVERIFY2(finished, "no exit after SIGTERM");
    qInfo("%s: panel peak RSS %lld kB, exit %lld ms after SIGTERM", QTest::currentDataTag(), peak, stopMs);
    QVERIFY2(stopMs <= ExitLimitMs, qPrintable(QStringLiteral("exit took %1 ms").arg(stopMs)));
    QCOMPARE(panel->exitStatus(), QProcess::NormalExit);
    // A clean shutdown, not the watchdog's.
    QVERIFY2(panel->exitCode() == 0, output.right(4000).constData());

    const QByteArray sim = readFile(simLog);
    if (expect & Connects)
        QVERIFY2(sim.contains("authorized 1"), sim.constData());
    if (expect & Withheld) {
        QVERIFY2(output.contains("controller link not started"), output.right(4000).constData());
        QVERIFY2(!sim.contains("authorized 1"), sim.constData());
    }
    if (expect & SavesConfig) {
        const QByteArray saved = readFile(layout.project + "/config.xml");
        QVERIFY2(saved.contains("<wndview value=\"normal\"/>"), saved.left(2000).constData());
        QVERIFY2(saved.contains("Smoke in the kitchen"), saved.left(2000).constData());
    }
    // This row expects the oversized window saved clamped to 8192 on each side.
    if (QTest::currentDataTag() == QLatin1String("window of 50000x50000")) {
        const QByteArray saved = readFile(layout.project + "/config.xml");
        QVERIFY2(saved.contains("<width value=\"8192\"/>") && saved.contains("<height value=\"8192\"/>"),
                 saved.constData());
    }
    // Home outside the project must match the snapshot taken before the panel started.
    QCOMPARE(snapshot(home, layout.project), before);

    // The page renderer reads the same project the same way and writes back what the panel would.
    QProcess pages;
    // The renderer gets the panel's environment, with the same HOME and XDG folders, but runs
    // outside the namespace. Its output goes to pagesN under m_root, outside the snapshot.
    QProcessEnvironment env = panel->processEnvironment();
    pages.setProcessEnvironment(env);
    pages.setProcessChannelMode(QProcess::MergedChannels);
    pages.start(binary("tools/pages/hearthly-pages"), {layout.project, m_root.filePath(QStringLiteral("pages%1").arg(run))});
    QVERIFY(pages.waitForStarted(10000));
    qint64 pagesPeak = 0;
    QElapsedTimer rendering;
    rendering.start();
    // Polls every 100 ms for up to 120 s, sampling the renderer's peak memory while it runs.
    while (pages.state() == QProcess::Running && rendering.elapsed() < 120000) {
        pagesPeak = qMax(pagesPeak, peakRssKb(pages.processId()));
        pages.waitForFinished(100);
    }
    const QByteArray pagesOutput = pages.readAll();
    qInfo("%s: hearthly-pages peak RSS %lld kB, %lld ms", QTest::currentDataTag(), pagesPeak, rendering.elapsed());
    QVERIFY2(pages.state() == QProcess::NotRunning, "hearthly-pages did not finish within 120 s");
    QVERIFY2(pages.exitStatus() == QProcess::NormalExit, pagesOutput.right(4000).constData());
    // Exit code 1 is accepted alongside 0, so for these projects only the normal exit, the time
    // and the memory bound are enforced.
    QVERIFY2(pages.exitCode() == 0 || pages.exitCode() == 1, pagesOutput.right(4000).constData());
    QVERIFY2(pagesPeak < RssLimitKb, qPrintable(QStringLiteral("hearthly-pages peak RSS %1 kB").arg(pagesPeak)));
    // A third snapshot proves that the renderer also wrote nothing outside the project.
    QCOMPARE(snapshot(home, layout.project), before);
}

void TestHostileProject::generatedLargeProjectStillOpens()
{
    // The generator's default project (500 pages of 40 controls) stays well inside every bound.
    const QString home = m_root.filePath("generated");
    const QString project = home + "/Documents/hearthly/big.hrp";
    QProcess gen;
    // The generator creates the project under a home of its own; any Documents path the panel
    // needs comes from the project path given.
    gen.start(binary("tools/gen/hearthly-gen"), {project});
    QVERIFY(gen.waitForFinished(120000));
    QCOMPARE(gen.exitCode(), 0);

    QScopedPointer<QProcess> panel(startPanel(home, home + ".sim.log"));
    QVERIFY(panel->waitForStarted(10000));
    QByteArray output;
    // QTRY re-evaluates the expression on every poll, appending whatever output has arrived, so
    // the search covers the whole log so far.
    QTRY_VERIFY_WITH_TIMEOUT((output += panel->readAll()).contains("project page painted"), 120000);
    QVERIFY(panel->state() == QProcess::Running);
    ::kill(pid_t(panel->processId()), SIGTERM);
    QVERIFY(panel->waitForFinished(ExitLimitMs + 3000));
    output += panel->readAll();
    QVERIFY2(panel->exitCode() == 0, output.right(4000).constData());
    // The log of a generated project of this size must not contain "refused".
    QVERIFY2(!output.contains("refused"), output.right(4000).constData());
}

QTEST_GUILESS_MAIN(TestHostileProject)
#include "tst_hostileproject.moc"
