#include "ncoreapp.h"

#include "applogging.h"
#include "controladdressing.h"
#include "controlimages.h"
#include "controltexts.h"
#include "nfontprovider.h"
#include "nimagecache.h"
#include "nresources.h"
#include "projectstorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

NCoreApp *s_instance = nullptr;

} // namespace

NCoreApp::NCoreApp()
{
    m_locale.setLanguage(QStringLiteral("en_US"));
    NFontProvider::setProvider([this](int slot) { return m_fonts.font(slot); });
    // The control widgets know no application: they are handed its catalogue once, here, and the project folder
    // whenever a project is opened.
    ControlTexts::setCatalogue(&m_locale);
}

NCoreApp::~NCoreApp()
{
    saveProject();
    NFontProvider::setProvider(NFontProvider::Provider());
    ControlTexts::setCatalogue(nullptr);
    // The window stops the link thread at shutdown; a thread still running here (a window that was never
    // built) must not be destroyed while running.
    if (m_controler.isRunning()) {
        QMetaObject::invokeMethod(
            &m_controler, [link = &m_controler] { link->terminateMainThread(); }, Qt::QueuedConnection);
        m_controler.quit();
        m_controler.wait();
    }
}

NCoreApp *NCoreApp::instance()
{
    if (!s_instance) {
        s_instance = new NCoreApp();
        // Post routines run while the application object is destroyed: late enough for everything that uses
        // the core, early enough for the media player and fonts, which need the application object.
        qAddPostRoutine(&NCoreApp::destroyInstance);
    }
    return s_instance;
}

bool NCoreApp::exists()
{
    return s_instance != nullptr;
}

void NCoreApp::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

QFont NCoreApp::font(int slot) const
{
    return m_fonts.font(slot);
}

bool NCoreApp::loadLanguage(const QString &language)
{
    if (m_locale.setLanguage(language))
        return true;
    qCWarning(lcApp) << "no catalogue for language" << language << "- using en_US";
    return m_locale.setLanguage(QStringLiteral("en_US"));
}

bool NCoreApp::loadProject(const QString &folder)
{
    // What was changed in the open project is written before anything else is read.
    saveProject();
    const QString configuration = ProjectStorage::findFile(folder, QStringLiteral("config.xml"));
    m_projectDir = folder + QDir::separator();
    // Pictures of control records are found in the project folder first (the folder change empties the cache).
    ControlImages::setProjectFolder(m_projectDir);
    // A folder without settings is no project: the settings and pages that are loaded stay as they are.
    if (configuration.isEmpty()) {
        m_configurationPath.clear();
        m_settingsLoaded = false;
        return false;
    }

    m_configurationPath = QFileInfo(configuration).absoluteFilePath();
    clearImageCache();

    m_settingsLoaded = m_settings.load(m_configurationPath);
    loadLanguage(m_settings.value(NAppSettings::Language).toString());

    m_projectFiles = ProjectStorage::pageFiles(folder, QStringLiteral("config.xml"));
    // The link polls its own copy of the open page; the old project's page is dropped there.
    m_controler.closeRoom();
    // The settings come first: lamp and heating numbers become addresses from lightstart and heatstart.
    m_rooms.load(folder, m_projectFiles, ControlAddressing::fromSettings(m_settings));
    return true;
}

bool NCoreApp::saveProject()
{
    if (m_configurationPath.isEmpty())
        return false;
    // A project deleted from the menu while open is gone for good; nothing of it is written back.
    if (!QFileInfo(QDir::cleanPath(m_projectDir)).isDir())
        return false;
    bool ok = m_settings.save(m_configurationPath);
    if (!ok)
        qCWarning(lcApp) << "cannot write settings" << m_configurationPath;
    m_rooms.saveModified(QDir::cleanPath(m_projectDir));
    return ok;
}

QImage NCoreApp::loadImage(const QString &name, bool allowNull)
{
    QImage image;
    if (!name.isEmpty() && name != QLatin1String("none"))
        image = NImageCache::instance().image(name.startsWith(QLatin1String(":/")) ? name : m_projectDir + name);
    if (image.isNull() && !allowNull)
        return NImageCache::instance().image(QStringLiteral(":/resources/no_image.png"));
    return image;
}

void NCoreApp::clearImageCache()
{
    NImageCache::instance().clear();
}

int NCoreApp::imageCacheSize() const
{
    return NImageCache::instance().size();
}

QString NCoreApp::soundPath(int number) const
{
    const NAppSettings::NumberedList sounds = m_settings.sounds();
    for (const auto &entry : sounds) {
        if (entry.second == number)
            return m_projectDir + entry.first;
    }
    return QString();
}

void NCoreApp::playSound(int number)
{
    const QString path = soundPath(number);
    if (!path.isEmpty())
        m_audioPlayer.play(path, number);
}
