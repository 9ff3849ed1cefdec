#pragma once

// The settings of the open project, addressed by key number and kept in the project's "config.xml".
// Elements the panel does not know are kept and written back unchanged. Lives in the GUI thread.

#include "alertstruct.h"
#include "uncopyable.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

class NAppSettingsPrivate;

class NAppSettings : public Uncopyable
{
public:
    // Key numbers; the element names are those keyName() returns (readtransactionid, lightstart ...).
    enum Key
    {
        ReadTransactionId = 0,
        WriteTransactionId = 1,
        LightStart = 2,
        HeatStart = 3,
        Language = 4,
        TimeAutoClose = 5,
        FontName = 6,
        ShowSettings = 7,
        FullLevelImage = 8,
        ArchiveDelay = 9,
        WriteArchive = 10,
        WriteAlarm = 11,
        SaveState = 12,
        WndView = 13,
        FoneImage = 14,
        IpAddress = 15,
        IpAddress2 = 16,
        IpPort = 17,
        Timeout = 18,
        Offset = 19,
        ReconnectTime = 20,
        KeyX = 21,
        PassKey = 22,
        Request = 23,
        Closable = 24,
        PosX = 25,
        PosY = 26,
        Width = 27,
        Height = 28,
        DrawType = 29,
        ZoomWidth = 30,
        ZoomHeight = 31,
        IsHideAlertColumns = 32,
        ShwInGen = 33,
        ShwMedia = 34,
        ReadFunctionMb = 35,
        HideNavigationBar = 36,
        AlertBackground = 37,
        ScenesBackground = 38,
        KeyCount = 39
    };

    using SceneList = QList<QPair<quint8, QString>>; // (id, text) sorted by id
    using NumberedList = QList<QPair<QString, int>>; // (text, number) in file order

    NAppSettings();
    virtual ~NAppSettings();

    // The element name of a key; empty for a number outside the table.
    static QString keyName(int key);
    // The built-in default of a key; invalid for a number outside the table.
    static QVariant defaultValue(int key);

    bool load(const QString &path);
    bool save(const QString &path) const;
    bool isLoaded() const;

    QVariant value(int key) const;
    void setValue(int key, const QVariant &value);

    SceneList globalScenes() const;
    // Renames the global scene at position (in globalScenes() order); false when there is none.
    bool setGlobalSceneName(int position, const QString &text);
    SceneList ingScenes() const;
    SceneList medScenes() const;
    SceneList dopSettings() const;
    QList<ArchiveStruct> parameters() const;
    QList<AlertStruct> messages() const;
    NumberedList secureTexts() const;
    NumberedList sounds() const;

    // The weather informer's base address, from an element of its own (weatherurl value="..."); empty when the
    // project names none. Not one of the numbered keys: their table is the one every project file shares.
    static QString weatherUrlElement();
    QString weatherUrl() const;
    void setWeatherUrl(const QString &url);

private:
    const std::unique_ptr<NAppSettingsPrivate> d;
};
