#pragma once

// Writes the day-by-day CSV logs of what the controller reports: the alarm log (one row per change of a
// configured message) and the parameter archive (one row per call). Files live in the project folder under
// "Alarms" and "Archive". GUI thread; owned by the main window.

#include "controlerdatatypes.h"
#include "logheadertexts.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class LogWriter
{
public:
    LogWriter();

    // Column titles in the current language; call again after every language change.
    void setHeaderTexts(const LogHeaderTexts &texts) { m_headerTexts = texts; }
    const LogHeaderTexts &getHeaderTexts() const { return m_headerTexts; }

    // One archive row with the 16 archive parameters, stamped with the panel's clock (now).
    // Returns true when the row reached the file.
    bool writeArchive(const ReservVariables &value, const QString &projectDir);
    bool writeArchive(const ReservVariables &value, const QString &projectDir, const QDateTime &now);

    // One row per configured message whose flags or time changed since the last call. The first call, and
    // the first after the message list changed length, only takes a copy. Returns false when rows or a
    // header line were due but could not be written; they are written by a later call.
    bool writeAlarms(const ReservVariables &value, const QString &projectDir);
    bool writeAlarms(const ReservVariables &value, const QString &projectDir, const QDateTime &now);

    // The whole per-update rule in one call, for an owner that keeps no schedule of its own: an archive row
    // on the first update once archiveDelayMs have passed since the last one (when enabled), then the alarm
    // log (when enabled). A clock set back restarts the period instead of pausing the archive.
    void setOptions(int archiveDelayMs, bool writeArchiveRows, bool writeAlarmRows);
    void onAlerts(const ReservVariables &value, const QString &projectDir);
    void onAlerts(const ReservVariables &value, const QString &projectDir, const QDateTime &now);
    qint64 getLastArchiveTime() const { return m_lastArchiveTime; }

    bool isHeaderPending() const { return m_headerPending; }
    const QList<AlertStruct> &getKeptMessages() const { return m_keptMessages; }

    // Where the logs of a day go.
    static QString alarmFolder(const QString &projectDir);
    static QString archiveFolder(const QString &projectDir);
    static QString alarmFileName(const QDate &day);   // "Alarm_dd_MM_yy.csv"
    static QString archiveFileName(const QDate &day); // "Out_dd_MM_yy.csv"

    // Field formats: "dd.MM.yyyy hh:mm:ss" local time, and 6 significant digits with a decimal comma.
    static QString formatTime(const QDateTime &time);
    static QString formatValue(double value);

    // The lines as written, without the encoding: fields each followed by ";", lines ended by CR LF.
    QString archiveHeaderLine(const ReservVariables &value) const;
    QString archiveRowLine(const ReservVariables &value, const QDateTime &now) const;
    QString alarmHeaderLine() const;
    static QString alarmRowLine(const AlertStruct &message, const QDateTime &now);

private:
    static bool prepareFolder(const QString &projectDir, const QString &folderName);
    static bool appendToFile(const QString &path, const QByteArray &bytes);

    LogHeaderTexts m_headerTexts;
    bool m_headerPending = true;
    QList<AlertStruct> m_keptMessages;
    int m_archiveDelay = 10000;
    bool m_archiveEnabled = false;
    bool m_alarmsEnabled = false;
    qint64 m_lastArchiveTime = 0; // ms since 1970
};
