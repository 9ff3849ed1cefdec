#pragma once

// The process's core object: owns the settings, catalogue, fonts, project model, sound player and controller
// link of the open project, and looks up images. Created on first use, destroyed when the application object
// goes away. GUI thread only (the controller link runs its own thread).

#include "controlerdata.h"
#include "nappsettings.h"
#include "naudioplayer.h"
#include "nfonts.h"
#include "nlocale.h"
#include "roomsv1.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QStringList>

class NCoreApp : public QObject
{
    Q_OBJECT

public:
    static NCoreApp *instance();
    // True once instance() has built the object and until it is destroyed.
    static bool exists();

    NAppSettings &settings() { return m_settings; }
    NLocale &locale() { return m_locale; }
    NFonts &fonts() { return m_fonts; }
    RoomsV1 &rooms() { return m_rooms; }
    NAudioPlayer &audioPlayer() { return m_audioPlayer; }
    ControlerData &controler() { return m_controler; }

    // The open project's folder with a trailing separator; empty before a project is opened.
    QString projectDir() const { return m_projectDir; }
    QString configurationPath() const { return m_configurationPath; }
    QStringList projectFiles() const { return m_projectFiles; }

    bool loadProject(const QString &folder);
    // True when the last loadProject read the project's own settings file; false when it had none or it
    // could not be read (the settings are then not the project's).
    bool settingsLoaded() const { return m_settingsLoaded; }
    // Writes the settings file and every changed page tree of the open project. Runs before another project
    // replaces it and when the core object goes away, so that nothing changed in a session is lost.
    bool saveProject();

    // ":/" names are resources, other names files of the project folder, both through the process's one image
    // cache (NImageCache): each file is decoded once and shared until it changes on disk.
    QImage loadImage(const QString &name, bool allowNull = false);
    void clearImageCache();
    int imageCacheSize() const;

    QString soundPath(int number) const;
    void playSound(int number);

    // Loads the catalogue of a language setting ("system", empty or a language name); a language without a
    // catalogue falls back to English so that screens never go blank.
    bool loadLanguage(const QString &language);

public slots:
    QFont font(int slot) const;

private:
    NCoreApp();
    ~NCoreApp() override;
    static void destroyInstance();

    QString m_projectDir;
    QString m_configurationPath;
    bool m_settingsLoaded = false;
    NFonts m_fonts;
    NLocale m_locale;
    NAppSettings m_settings;
    QStringList m_projectFiles;
    RoomsV1 m_rooms;
    NAudioPlayer m_audioPlayer;
    ControlerData m_controler;
};
