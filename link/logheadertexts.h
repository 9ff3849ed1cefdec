#pragma once

// The column titles of the alarm log and the parameter archive, in the panel's current language. The link
// knows no catalogue: the owner fills these from it (fromCatalogue) whenever the language changes. Any thread.

#include <QString>
#include <functional>

struct LogHeaderTexts
{
    // Catalogue ids of the titles.
    enum Id
    {
        ProgramTimeId = 61111,
        ControllerTimeId = 61112,
        DataId = 61113,
        NumberId = 61114,
        AlertTimeId = 61115,
        DescriptionId = 61116,
        ParameterId = 61117,
        ActiveId = 61118,
        TypeId = 61119,
        SmsId = 61120,
        SirenId = 61121,
        NotifiedId = 61122,
    };

    // Until the owner hands over its catalogue the English titles are used, so a log is never headless.
    QString programTime = QStringLiteral("Program time");
    QString controllerTime = QStringLiteral("Controller time");
    QString data = QStringLiteral("Data");
    QString number = QStringLiteral("Number");
    QString alertTime = QStringLiteral("Alert time");
    QString description = QStringLiteral("Description");
    QString parameter = QStringLiteral("Parameter");
    QString active = QStringLiteral("Active");
    QString type = QStringLiteral("Type");
    QString sms = QStringLiteral("SMS");
    QString siren = QStringLiteral("Siren");
    QString notified = QStringLiteral("Notified");

    // Every title from a catalogue lookup by id; a title the catalogue lacks keeps its English default.
    static LogHeaderTexts fromCatalogue(const std::function<QString(int)> &text);

    bool operator==(const LogHeaderTexts &other) const;
    bool operator!=(const LogHeaderTexts &other) const { return !(*this == other); }
};
