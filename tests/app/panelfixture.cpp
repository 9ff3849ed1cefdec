#include "panelfixture.h"

#include "maincontentform.h"
#include "mainwindow.h"
#include "ncoreapp.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "projectstorage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray configXml(quint16 port, const QString &extra)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<config version="2">
 <ipaddress value="127.0.0.1"/>
 <ipaddress2 value="127.0.0.1"/>
 <ipport value="%1"/>
 <timeout value="%2"/>
 <offset value="%3"/>
 <keyx value="%4"/>
 <passkey value="%5"/>
 <request value="%6"/>
 <lightstart value="330"/>
 <heatstart value="170"/>
 <language value="en_US"/>
 <wndview value="normal"/>
 <width value="1024"/>
 <height value="768"/>
 <show_settings value="false"/>
%7</config>
)")
        .arg(port)
        .arg(PanelFixture::PollMs)
        .arg(QString::number(PanelFixture::Offset, 16))
        .arg(PanelFixture::KeyX)
        .arg(PanelFixture::PassKey)
        .arg(PanelFixture::Request)
        .arg(extra)
        .toUtf8();
}

} // namespace

PanelFixture::PanelFixture() = default;

PanelFixture::~PanelFixture()
{
    stop();
}

bool PanelFixture::start(const QString &configExtra, const QMap<QString, QByteArray> &files,
                         const QStringList &simArguments)
{
    NResources::init();
    if (!m_documents.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    ProjectStorage::setDocumentsLocation(m_documents.path());
    m_folder = m_documents.path() + QStringLiteral("/hearthly/house.hrp");
    // Loopback and a port nobody listens on until the simulator has told its own.
    if (!writeFile(m_folder + QStringLiteral("/config.xml"), configXml(1, configExtra))) {
        m_error = QStringLiteral("cannot write the project");
        return false;
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!writeFile(m_folder + QLatin1Char('/') + it.key(), it.value())) {
            m_error = QStringLiteral("cannot write %1").arg(it.key());
            return false;
        }
    }
    if (!m_sim.start(m_folder, simArguments, 240)) {
        m_error = m_sim.errorText();
        return false;
    }
    if (!writeFile(m_folder + QStringLiteral("/config.xml"), configXml(m_sim.port(), configExtra))) {
        m_error = QStringLiteral("cannot write config.xml");
        return false;
    }
    m_window.reset(new MainWindow);
    QSignalSpy opened(m_window.data(), &MainWindow::projectOpened);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.data()) || !(opened.count() > 0 || opened.wait(15000))) {
        m_error = QStringLiteral("the project did not open");
        return false;
    }
    QDeadlineTimer deadline(15000);
    while (!NCoreApp::instance()->controler().isAuthorized() && !deadline.hasExpired())
        QTest::qWait(20);
    if (!NCoreApp::instance()->controler().isAuthorized()) {
        m_error = QStringLiteral("the controller never let the panel in");
        return false;
    }
    return true;
}

void PanelFixture::stop()
{
    m_window.reset();
    m_sim.stop();
}

void PanelFixture::showPage(int index)
{
    m_window->contentPage()->pageStack()->setCurrentIndex(index);
}

int PanelFixture::reg(int address)
{
    const QString reply = m_sim.command(QStringLiteral("get %1").arg(address));
    return reply.section(QLatin1Char('='), 1).trimmed().toInt();
}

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
    const QString reply = m_sim.command(QStringLiteral("writes %1").arg(address));
    return reply.section(QLatin1Char('='), 1).trimmed().toInt();
}

bool PanelFixture::command(const QString &line)
{
    return m_sim.command(line) == QLatin1String("ok");
}

QPointF PanelFixture::centre(const QGraphicsItem *item)
{
    return item->mapToScene(item->boundingRect().center());
}

bool PanelFixture::reaches(const QGraphicsItem *item) const
{
    QGraphicsItem *top = m_window->scene()->itemAt(centre(item), QTransform());
    while (top && top != item)
        top = top->parentItem();
    return top == item;
}

void PanelFixture::send(int type, const QPointF &scenePos, int button, int buttons)
{
    QWidget *viewport = m_window->viewport();
    const QPoint p = m_window->mapFromScene(scenePos);
    QMouseEvent event(QEvent::Type(type), p, viewport->mapToGlobal(p), Qt::MouseButton(button),
                      Qt::MouseButtons(buttons), Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void PanelFixture::click(const QPointF &p)
{
    send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void PanelFixture::clickItem(const QGraphicsItem *item)
{
    click(centre(item));
}
