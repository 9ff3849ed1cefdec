/*
 * Writes a project into a temporary documents folder, starts the simulator on that folder, then
 * opens the main window; after that the tests read controller memory and click the scene through
 * it. start() keeps a fixed order: the project is written with port 1, the simulator is started
 * from the folder, and only then are the simulator's real port written and the window opened. The
 * other methods go straight to the window or the simulator, so they need a successful start first.
 */
#include "panelfixture.h"

#include "maincontentform.h"
#include "mainwindow.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "panelwindow.h"
#include "projectbuilder.h"
#include "projectstorage.h"

#include <QGraphicsItem>
#include <QtTest>

namespace {

// The shared settings, with the port filled in by the caller; start() first passes 1 and later
// replaces only ipport.
ProjectBuilder::Settings settings(quint16 port)
{
    const ProjectBuilder::Settings own{
        {QStringLiteral("timeout"), QString::number(PanelFixture::PollMs)},
        {QStringLiteral("offset"), QString::number(PanelFixture::Offset, 16)},
        {QStringLiteral("keyx"), QString::number(PanelFixture::KeyX)},
        {QStringLiteral("passkey"), QString::number(PanelFixture::PassKey)},
        {QStringLiteral("request"), QString::number(PanelFixture::Request)},
        {QStringLiteral("lightstart"), QStringLiteral("330")},
        {QStringLiteral("heatstart"), QStringLiteral("170")},
        {QStringLiteral("language"), QStringLiteral("en_US")},
        {QStringLiteral("wndview"), QStringLiteral("normal")},
        {QStringLiteral("width"), QStringLiteral("1024")},
        {QStringLiteral("height"), QStringLiteral("768")},
        {QStringLiteral("show_settings"), QStringLiteral("false")},
    };
    return ProjectBuilder::loopback(port) + own;
}

} // namespace

PanelFixture::PanelFixture() = default;

PanelFixture::~PanelFixture()
{
    // Closes the window and stops the simulator even when a test never called stop().
    stop();
}

bool PanelFixture::start(const QString &configExtra, const QMap<QString, QByteArray> &files,
                         const QStringList &simArguments)
{
    // Sets up the panel's resources before anything opens a window or loads an image.
    NResources::init();
    if (!m_documents.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // Points the application at the temporary folder, so the window opened below finds this
    // project.
    ProjectStorage::setDocumentsLocation(m_documents.path());
    ProjectBuilder project(m_documents.path() + QStringLiteral("/hearthly/house.hrp"));
    m_folder = project.folder();
    // Loopback and a port nobody listens on until the simulator has told its own.
    project.config(settings(1), configExtra);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        project.file(it.key(), it.value());
    if (!project.isValid()) {
        m_error = QStringLiteral("cannot write the project");
        return false;
    }
    // The project must already be on disk here, because the simulator starts from m_folder.
    if (!m_sim.start(m_folder, simArguments, 240)) {
        m_error = m_sim.errorText();
        return false;
    }
    // When this fails the simulator is left running; stop() and the destructor still end it.
    if (!project.setting(QStringLiteral("ipport"), QString::number(m_sim.port())).isValid()) {
        m_error = QStringLiteral("cannot write config.xml");
        return false;
    }
    // PanelWindow::open reports failure as text; an empty string means the window is open.
    m_error = PanelWindow::open(m_window);
    return m_error.isEmpty();
}

void PanelFixture::stop()
{
    // The window goes first, while the simulator it talks to is still running.
    m_window.reset();
    m_sim.stop();
}

void PanelFixture::showPage(int index)
{
    m_window->contentPage()->pageStack()->setCurrentIndex(index);
}

int PanelFixture::reg(int address)
{
    return m_sim.reg(address);
}

// Two image bytes share one register, low byte first: n = 5 reads register Offset + 2 = 0x42 and
// returns bits 8 to 15.
int PanelFixture::imageByte(int n)
{
    if (n < 0)
        return -1;
    const int word = reg(Offset + n / 2);
    return n % 2 ? (word >> 8) & 0xFF : word & 0xFF;
}

int PanelFixture::headerByte(int n)
{
    return imageByte(n);
}

QByteArray PanelFixture::imageBytes(int first, int count)
{
    QByteArray bytes;
    for (int i = first; i < first + count; ++i)
        bytes.append(char(imageByte(i)));
    return bytes;
}

int PanelFixture::writes(int address)
{
    return m_sim.writes(address);
}

bool PanelFixture::command(const QString &line)
{
    // Only the exact reply "ok" counts as success.
    return m_sim.command(line) == QLatin1String("ok");
}

QPointF PanelFixture::centre(const QGraphicsItem *item)
{
    return item->mapToScene(item->boundingRect().center());
}

bool PanelFixture::reaches(const QGraphicsItem *item) const
{
    // Takes the topmost item under the centre and walks up its parents; the result is true only if
    // the walk meets item, and false when nothing lies there or another item covers it.
    QGraphicsItem *top = m_window->scene()->itemAt(centre(item), QTransform());
    while (top && top != item)
        top = top->parentItem();
    return top == item;
}

void PanelFixture::click(const QPointF &p)
{
    PanelWindow::click(m_window.data(), p);
}

void PanelFixture::clickItem(const QGraphicsItem *item)
{
    click(centre(item));
}
