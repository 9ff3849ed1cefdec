#include "logwriter.h"

#include "linklogging.h"

#include "pathguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QLatin1String AlarmsFolderName("Alarms");
const QLatin1String ArchiveFolderName("Archive");
constexpr int ArchiveBytes = 16;

// Every field is followed by the separator, the last one included.
void addField(QString &line, const QString &field)
{
    line += field;
    line += QLatin1Char(';');
}

void endLine(QString &line)
{
    line += QLatin1String("\r\n");
}

QString yesNo(quint8 flags, int bit)
{
    return (flags & (1u << bit)) ? QStringLiteral("Да") : QStringLiteral("Нет");
}

// A CSV field may not carry the separator or a line break of its own: it would shift every later column.
QString plainField(QString text)
{
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

const ArchiveStruct *parameterWithId(const QList<ArchiveStruct> &parameters, int id)
{
    for (const ArchiveStruct &p : parameters) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

QString dayFilePath(const QString &folder, const QString &fileName)
{
    return folder + QDir::separator() + fileName;
}

// A file that exists but holds nothing (a write that failed after creating it) still needs its header.
bool holdsData(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.size() > 0;
}

} // namespace

LogWriter::LogWriter() = default;

QString LogWriter::alarmFolder(const QString &projectDir)
{
    return QDir::toNativeSeparators(projectDir) + QDir::separator() + AlarmsFolderName;
}

QString LogWriter::archiveFolder(const QString &projectDir)
{
    return QDir::toNativeSeparators(projectDir) + QDir::separator() + ArchiveFolderName;
}

QString LogWriter::alarmFileName(const QDate &day)
{
    return QLatin1String("Alarm_") + day.toString(QStringLiteral("dd_MM_yy")) + QLatin1String(".csv");
}

QString LogWriter::archiveFileName(const QDate &day)
{
    return QLatin1String("Out_") + day.toString(QStringLiteral("dd_MM_yy")) + QLatin1String(".csv");
}

QString LogWriter::formatTime(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString LogWriter::formatValue(double value)
{
    return QString::number(value, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString LogWriter::archiveHeaderLine(const ReservVariables &value) const
{
    QString line;
    addField(line, plainField(m_headerTexts.programTime));
    addField(line, plainField(m_headerTexts.controllerTime));
    for (int i = 1; i <= ArchiveBytes; ++i) {
        const ArchiveStruct *p = parameterWithId(value.parameters, i);
        addField(line, plainField(p ? p->text : m_headerTexts.data + QLatin1Char(' ') + QString::number(i)));
    }
    endLine(line);
    return line;
}

QString LogWriter::archiveRowLine(const ReservVariables &value, const QDateTime &now) const
{
    QString line;
    addField(line, formatTime(now));
    addField(line, formatTime(value.controlerTime));
    for (int i = 1; i <= ArchiveBytes; ++i) {
        // A short archive block (never from a whole header) leaves its missing columns empty.
        if (i > value.archiveValues.size()) {
            addField(line, QString());
            continue;
        }
        const quint8 byte = quint8(value.archiveValues.at(i - 1));
        if (const ArchiveStruct *p = parameterWithId(value.parameters, i)) {
            ArchiveStruct scaled = *p;
            scaled.value = byte;
            addField(line, formatValue(scaled.scaledValue()));
        } else {
            addField(line, QString::number(byte));
        }
    }
    endLine(line);
    return line;
}

QString LogWriter::alarmHeaderLine() const
{
    QString line;
    for (const QString *title :
         {&m_headerTexts.number, &m_headerTexts.programTime, &m_headerTexts.alertTime, &m_headerTexts.description,
          &m_headerTexts.parameter, &m_headerTexts.active, &m_headerTexts.type, &m_headerTexts.sms,
          &m_headerTexts.siren, &m_headerTexts.notified})
        addField(line, plainField(*title));
    endLine(line);
    return line;
}

QString LogWriter::alarmRowLine(const AlertStruct &message, const QDateTime &now)
{
    QString line;
    addField(line, QString::number(message.id));
    addField(line, formatTime(now));
    addField(line, formatTime(QDateTime::fromSecsSinceEpoch(qint64(message.time))));
    addField(line, plainField(message.text));
    addField(line, formatValue(message.scaledValue()));
    addField(line, yesNo(message.flags, 2));
    addField(line, (message.flags & (1u << 3)) ? QStringLiteral("авария") : QStringLiteral("сообшение"));
    addField(line, yesNo(message.flags, 4));
    addField(line, yesNo(message.flags, 5));
    addField(line, yesNo(message.flags, 7));
    endLine(line);
    return line;
}

bool LogWriter::prepareFolder(const QString &projectDir, const QString &folderName)
{
    // Without a project there is nowhere to log; an empty directory would put the folder at the file
    // system root.
    if (projectDir.isEmpty() || !QFileInfo(projectDir).isDir())
        return false;
    QDir dir(projectDir);
    const QString folder = dir.filePath(folderName);
    // A project may arrive with the log folder planted as a link elsewhere; rows never leave the project.
    if (!PathGuard::staysInside(projectDir, folder)) {
        qCWarning(lcLink) << "not logging into" << folder << "- it is a link that leads out of the project folder";
        return false;
    }
    if (QFileInfo(folder).isDir())
        return true;
    if (!dir.mkdir(folderName)) {
        qCWarning(lcLink) << "cannot create log folder" << folder;
        return false;
    }
    return true;
}

bool LogWriter::appendToFile(const QString &path, const QByteArray &bytes)
{
    // The file is below a folder checked to stay inside the project; a link or FIFO planted under the day's
    // name is refused rather than followed (a FIFO would also block the GUI thread on open).
    QFile file;
    const PathGuard::Open opened = PathGuard::openForAppend(file, path);
    if (opened == PathGuard::Open::NotRegular) {
        qCWarning(lcLink) << "not logging into" << path << "- it is a link or not a regular file";
        return false;
    }
    if (opened != PathGuard::Open::Opened) {
        qCWarning(lcLink) << "cannot open log" << path;
        return false;
    }
    // One write of the whole buffer: another writer appending to the same file cannot split our lines.
    const qint64 written = file.write(bytes);
    const bool flushed = file.flush();
    file.close();
    if (written != bytes.size() || !flushed) {
        qCWarning(lcLink) << "cannot write log" << path << file.errorString();
        return false;
    }
    return true;
}

void LogWriter::setOptions(int archiveDelayMs, bool writeArchiveRows, bool writeAlarmRows)
{
    m_archiveDelay = archiveDelayMs;
    m_archiveEnabled = writeArchiveRows;
    m_alarmsEnabled = writeAlarmRows;
}

void LogWriter::onAlerts(const ReservVariables &value, const QString &projectDir)
{
    onAlerts(value, projectDir, QDateTime::currentDateTime());
}

void LogWriter::onAlerts(const ReservVariables &value, const QString &projectDir, const QDateTime &now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (nowMs - m_lastArchiveTime >= m_archiveDelay || nowMs < m_lastArchiveTime) {
        m_lastArchiveTime = nowMs;
        if (m_archiveEnabled)
            writeArchive(value, projectDir, now);
    }
    if (m_alarmsEnabled)
        writeAlarms(value, projectDir, now);
}

bool LogWriter::writeArchive(const ReservVariables &value, const QString &projectDir)
{
    return writeArchive(value, projectDir, QDateTime::currentDateTime());
}

bool LogWriter::writeArchive(const ReservVariables &value, const QString &projectDir, const QDateTime &now)
{
    if (!prepareFolder(projectDir, ArchiveFolderName))
        return false;
    const QString path = dayFilePath(archiveFolder(projectDir), archiveFileName(now.date()));
    QString buffer;
    if (!holdsData(path))
        buffer += archiveHeaderLine(value);
    buffer += archiveRowLine(value, now);
    return appendToFile(path, buffer.toLocal8Bit());
}

bool LogWriter::writeAlarms(const ReservVariables &value, const QString &projectDir)
{
    return writeAlarms(value, projectDir, QDateTime::currentDateTime());
}

bool LogWriter::writeAlarms(const ReservVariables &value, const QString &projectDir, const QDateTime &now)
{
    const QList<AlertStruct> &messages = value.messages;
    if (m_keptMessages.size() != messages.size()) {
        m_keptMessages = messages;
        return true;
    }
    if (!prepareFolder(projectDir, AlarmsFolderName))
        return false;
    const QString path = dayFilePath(alarmFolder(projectDir), alarmFileName(now.date()));

    QString buffer;
    if (!holdsData(path) || m_headerPending)
        buffer += alarmHeaderLine();
    // The kept copy is updated only once the rows are on disk, so rows that could not be written are
    // written by the next call instead of being lost.
    QList<AlertStruct> kept = m_keptMessages;
    for (int i = 0; i < messages.size(); ++i) {
        const AlertStruct &current = messages.at(i);
        // Compared with the copy of the same message; a list reconfigured to the same length compares
        // with an empty message.
        const AlertStruct previous = kept.at(i).id == current.id ? kept.at(i) : AlertStruct();
        if (previous.flags != current.flags || previous.time != current.time) {
            buffer += alarmRowLine(current, now);
            kept[i] = current;
        }
    }
    if (buffer.isEmpty())
        return true;
    if (!appendToFile(path, buffer.toLocal8Bit()))
        return false;
    m_headerPending = false;
    m_keptMessages = kept;
    return true;
}
