/*
 * Tests LogWriter, which writes two day-file CSV logs under a project folder: an archive of 16
 * data bytes per row and an alarm log of message changes. The static helpers for folder names,
 * file names and number formatting are tested on their own. writeArchive appends a row and adds a
 * header only to a new file. writeAlarms first takes a copy of the message list and from then on
 * writes a row for each message whose flags or event time differ from that copy. onAlerts drives
 * both logs and spaces archive rows by a period. Each test gets an empty temporary folder from
 * init(), and the helpers read the files back.
 */
#include "logwriter.h"
#include "nlocale.h"
#include "nresources.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Fixed clock for every test, so the expected file names and the program-time column (14:07:09)
// are constants.
const QDateTime Now(QDate(2026, 3, 5), QTime(14, 7, 9));

// Seconds since 1970 of a local date and time, as the controller reports event times.
quint32 secs(const QDate &date, const QTime &time)
{
    // Built in local time, and the expected rows show the same wall-clock time back (e.g.
    // 14:00:00), so these checks hold in any time zone.
    return quint32(QDateTime(date, time).toSecsSinceEpoch());
}

// Parameters or messages from "id:text:minimum:maximum" items separated by "|".
QList<AlertStruct> records(const QString &spec)
{
    QList<AlertStruct> out;
    // SkipEmptyParts makes an empty spec an empty list, which the "no parameters" rows rely on.
    for (const QString &item : spec.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(':'));
        AlertStruct a;
        // QStringList::value gives an empty string for a missing field, so a short item yields 0
        // and empty text instead of failing; ids are cut to 8 bits.
        a.id = quint8(f.value(0).toInt());
        a.text = f.value(1);
        // Across the tested rows a byte b shows as minimum + (maximum - minimum) * b / 255, e.g.
        // 0:25.5 with byte 125 gives 12.5.
        a.minimum = f.value(2).toDouble();
        a.maximum = f.value(3).toDouble();
        out.append(a);
    }
    return out;
}

QString archiveHeader(const QStringList &dataTitles)
{
    // Every field, the last one included, ends in ';'. Two time columns plus 16 titles therefore
    // split into 19 parts, the last one empty.
    return QStringLiteral("Program time;Controller time;") + dataTitles.join(QLatin1Char(';')) + QLatin1Char(';');
}

QStringList dataTitles()
{
    // Default column titles "Data 1" to "Data 16", one per archive byte.
    QStringList t;
    for (int i = 1; i <= 16; ++i)
        t << QStringLiteral("Data %1").arg(i);
    return t;
}

// Ten columns in row order: id, program time, event time, text, scaled value, active, type, then
// three flag columns.
const QString AlarmHeader =
    QStringLiteral("Number;Program time;Alert time;Description;Parameter;Active;Type;SMS;Siren;Notified;");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, which lines() turns into no lines at all.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a log; every line must end in CR LF.
QStringList lines(const QString &path)
{
    const QByteArray bytes = readAll(path);
    if (bytes.isEmpty())
        return QStringList();
    const QString text = QString::fromLocal8Bit(bytes);
    // A final line without CR LF, or any bare LF, replaces the result with one marker line, so the
    // comparison fails and shows why.
    if (!text.endsWith(QLatin1String("\r\n")) || text.count(QLatin1Char('\n')) != text.count(QLatin1String("\r\n")))
        return QStringList{QStringLiteral("<line ends are not CR LF>")};
    QStringList out = text.split(QStringLiteral("\r\n"));
    // Splitting "a\r\nb\r\n" gives a, b and an empty string after the last CR LF; dropping it
    // leaves exactly the written lines.
    out.removeLast();
    return out;
}

ReservVariables withMessages(const QList<AlertStruct> &messages)
{
    // Only the message list is set; archive bytes, parameters and controller time stay default.
    ReservVariables v;
    v.messages = messages;
    return v;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestLogWriter : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every data row, so no log survives from one
    // case into the next.
    void init();

    void fileNamesFollowTheDay_data();
    void fileNamesFollowTheDay();
    void valuesUseSixDigitsAndADecimalComma_data();
    void valuesUseSixDigitsAndADecimalComma();

    void archiveLinesFollowTheConfiguredParameters_data();
    void archiveLinesFollowTheConfiguredParameters();
    void archiveGetsAHeaderOnlyInANewDayFile();
    void archiveAppendsToAnExistingDayFileWithoutHeader();

    void firstUpdateOnlyTakesTheCopy();
    void alarmRowsFollowChangesOfFlagsOrTime_data();
    void alarmRowsFollowChangesOfFlagsOrTime();
    void alarmHeaderStartsEveryRunEvenInAnExistingFile();
    void alarmDayChangeStartsANewFileWithHeader();
    void messagesAreComparedWithTheirOwnCopy();
    void reconfiguredMessageListIsCopiedAgain();
    void separatorsInsideTextsDoNotShiftColumns();

    void folderThatCannotBeCreatedLosesNoLaterRows();
    void dayFileThatCannotBeOpenedIsRetried();
    void noProjectFolderWritesNothing_data();
    void noProjectFolderWritesNothing();
    void logsNeverLeaveTheProjectFolder_data();
    void logsNeverLeaveTheProjectFolder();

    void headerTextsComeFromTheCatalogue_data();
    void headerTextsComeFromTheCatalogue();

    void archiveRowsArePeriodApartOnPollingTicks_data();
    void archiveRowsArePeriodApartOnPollingTicks();
    void disabledLogsWriteNothing();
    void clockSetBackRestartsTheArchivePeriod();

private:
    // Built from the writer's own static folder and name functions, so the tests look exactly
    // where the writer writes.
    QString alarmPath(const QDate &day = Now.date()) const
    {
        return LogWriter::alarmFolder(dir->path()) + QDir::separator() + LogWriter::alarmFileName(day);
    }
    QString archivePath(const QDate &day = Now.date()) const
    {
        return LogWriter::archiveFolder(dir->path()) + QDir::separator() + LogWriter::archiveFileName(day);
    }

    // reset() in init() deletes the previous QTemporaryDir, which removes its folder and
    // everything the last test wrote.
    QScopedPointer<QTemporaryDir> dir;
};

void TestLogWriter::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestLogWriter::fileNamesFollowTheDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("archive");
    // Day, month and two-digit year, each zero-padded; the 2100 row shows that only the last two
    // digits of the year are kept.
    QTest::newRow("single digits padded") << QDate(2026, 3, 5) << "Alarm_05_03_26.csv"
                                          << "Out_05_03_26.csv";
    QTest::newRow("end of year") << QDate(2025, 12, 31) << "Alarm_31_12_25.csv"
                                 << "Out_31_12_25.csv";
    QTest::newRow("two-digit year of 2100") << QDate(2100, 1, 1) << "Alarm_01_01_00.csv"
                                            << "Out_01_01_00.csv";
}

void TestLogWriter::fileNamesFollowTheDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, alarm);
    QFETCH(QString, archive);
    QCOMPARE(LogWriter::alarmFileName(day), alarm);
    QCOMPARE(LogWriter::archiveFileName(day), archive);
    // The logs sit in the subfolders Alarms and Archive of the project path, and the result uses
    // the platform's native separators.
    QCOMPARE(LogWriter::alarmFolder(QStringLiteral("/data/Home.hrp")),
             QDir::toNativeSeparators(QStringLiteral("/data/Home.hrp/Alarms")));
    QCOMPARE(LogWriter::archiveFolder(QStringLiteral("/data/Home.hrp")),
             QDir::toNativeSeparators(QStringLiteral("/data/Home.hrp/Archive")));
}

void TestLogWriter::valuesUseSixDigitsAndADecimalComma_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The expected texts behave like six significant digits with a decimal comma: 21.1764705
    // rounds to 21,1765, and values of 1e6 or more, or below 1e-4, switch to exponent form.
    QTest::newRow("12.5") << 12.5 << "12,5";
    QTest::newRow("integer") << 100.0 << "100";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative") << -3.25 << "-3,25";
    QTest::newRow("a third, six digits") << 1.0 / 3.0 << "0,333333";
    QTest::newRow("rounded to six digits") << 21.1764705 << "21,1765";
    QTest::newRow("large goes exponent") << 1234567.0 << "1,23457e+06";
    QTest::newRow("small stays fixed") << 0.0001 << "0,0001";
    QTest::newRow("smaller goes exponent") << 0.00001 << "1e-05";
}

void TestLogWriter::valuesUseSixDigitsAndADecimalComma()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(LogWriter::formatValue(value), text);
}

void TestLogWriter::archiveLinesFollowTheConfiguredParameters_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QDateTime>("controllerTime");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("row");

    // Seven minutes before Now, so the program-time and controller-time columns can be told apart.
    const QDateTime ctrl(QDate(2026, 3, 5), QTime(14, 0, 0));
    // Byte i holds i, so each unscaled column simply shows its index 0..15.
    const QByteArray counting = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    QStringList rawCounting;
    for (int i = 0; i < 16; ++i)
        rawCounting << QString::number(i);

    QTest::newRow("no parameters: raw bytes under Data i")
        << QString() << counting << ctrl << archiveHeader(dataTitles())
        << "05.03.2026 14:07:09;05.03.2026 14:00:00;" + rawCounting.join(';') + ";";

    QStringList titles = dataTitles();
    titles[0] = "Temperature";
    titles[6] = "Pressure";
    QStringList values = rawCounting;
    values[0] = "12,5"; // 0 + 25.5 * 125 / 255
    values[6] = "10";   // -10 + 20 * 255 / 255
    QByteArray scaled = counting;
    // Byte 0 and byte 6 belong to ids 1 and 7: parameter id n names and scales data column n, i.e.
    // byte n - 1.
    scaled[0] = char(125);
    scaled[6] = char(255);
    QTest::newRow("scaled parameters by id")
        << "1:Temperature:0:25.5|7:Pressure:-10:10" << scaled << ctrl << archiveHeader(titles)
        << "05.03.2026 14:07:09;05.03.2026 14:00:00;" + values.join(';') + ";";

    // With only 16 columns, ids 0 and 17 have no column; the header and row stay at their
    // defaults.
    QTest::newRow("ids outside 1..16 are no column")
        << "0:Zero:0:100|17:Beyond:0:100" << counting << ctrl << archiveHeader(dataTitles())
        << "05.03.2026 14:07:09;05.03.2026 14:00:00;" + rawCounting.join(';') + ";";

    titles = dataTitles();
    titles[15] = "First";
    values = rawCounting;
    values[15] = "15"; // 0 + 255 * 15 / 255
    // Both items claim id 16. The first wins, so the title is First and the 0..255 range keeps
    // byte 15 as 15; under Second's 0..1 range it would show as 15/255.
    QTest::newRow("the first parameter of an id wins")
        << "16:First:0:255|16:Second:0:1" << counting << ctrl << archiveHeader(titles)
        << "05.03.2026 14:07:09;05.03.2026 14:00:00;" + values.join(';') + ";";

    // An invalid controller time leaves its field empty, hence ";;". The 16 bytes of 0xFF each
    // show as 255, and the trailing ';' is rebuilt after chopped(1).
    QTest::newRow("no controller time is an empty field")
        << QString() << QByteArray(16, '\xff') << QDateTime() << archiveHeader(dataTitles())
        << "05.03.2026 14:07:09;;" + QString("255;").repeated(16).chopped(1) + ";";

    // Two bytes fill columns 1 and 2. The remaining 14 columns are empty and keep only their
    // separators, hence 14 semicolons.
    QTest::newRow("short archive block leaves columns empty")
        << QString() << QByteArray::fromHex("0708") << ctrl << archiveHeader(dataTitles())
        << "05.03.2026 14:07:09;05.03.2026 14:00:00;7;8;" + QString(14, QLatin1Char(';'));
}

void TestLogWriter::archiveLinesFollowTheConfiguredParameters()
{
    QFETCH(QString, parameters);
    QFETCH(QByteArray, bytes);
    QFETCH(QDateTime, controllerTime);
    QFETCH(QString, header);
    QFETCH(QString, row);

    ReservVariables v;
    v.parameters = records(parameters);
    v.archiveValues = bytes;
    v.controlerTime = controllerTime;
    LogWriter writer;
    // The folder is empty, so this single call must create the folder and the file and write the
    // header and then the row.
    QVERIFY(writer.writeArchive(v, dir->path(), Now));
    QCOMPARE(lines(archivePath()), (QStringList{header, row}));
}

void TestLogWriter::archiveGetsAHeaderOnlyInANewDayFile()
{
    ReservVariables v;
    v.archiveValues = QByteArray(16, '\x01');
    v.controlerTime = Now;
    LogWriter writer;
    QVERIFY(writer.writeArchive(v, dir->path(), Now));
    QVERIFY(writer.writeArchive(v, dir->path(), Now.addSecs(60)));
    // A new run of the program does not repeat the archive header either.
    LogWriter nextRun;
    // A new writer instance also appends without a header, so the header decision depends on the
    // file existing, not on writer state.
    QVERIFY(nextRun.writeArchive(v, dir->path(), Now.addSecs(120)));
    const QStringList today = lines(archivePath());
    // The header plus three rows a minute apart: 14:07:09, 14:08:09 and 14:09:09.
    QCOMPARE(today.size(), 4);
    QCOMPARE(today.at(0), archiveHeader(dataTitles()));
    QVERIFY(today.at(1).startsWith("05.03.2026 14:07:09;"));
    QVERIFY(today.at(2).startsWith("05.03.2026 14:08:09;"));
    QVERIFY(today.at(3).startsWith("05.03.2026 14:09:09;"));

    // Past midnight the rows go to the next day's file, which starts with its header.
    const QDateTime tomorrow(QDate(2026, 3, 6), QTime(0, 0, 1));
    QVERIFY(writer.writeArchive(v, dir->path(), tomorrow));
    // Today's file keeps its four lines; the post-midnight row went only into the new file.
    QCOMPARE(lines(archivePath()).size(), 4);
    const QStringList next = lines(archivePath(tomorrow.date()));
    QCOMPARE(next.size(), 2);
    QCOMPARE(next.at(0), archiveHeader(dataTitles()));
    QVERIFY(next.at(1).startsWith("06.03.2026 00:00:01;"));
}

void TestLogWriter::archiveAppendsToAnExistingDayFileWithoutHeader()
{
    // The folder and today's file already exist with one line, so the writer must append below it
    // and not add a header.
    QVERIFY(QDir(dir->path()).mkdir("Archive"));
    QFile existing(archivePath());
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("earlier;\r\n");
    existing.close();

    ReservVariables v;
    v.archiveValues = QByteArray(16, '\0');
    LogWriter writer;
    QVERIFY(writer.writeArchive(v, dir->path(), Now));
    const QStringList all = lines(archivePath());
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0), QString("earlier;"));
    // The controller time is left unset here, so its field is empty, and the first data byte is 0.
    QVERIFY(all.at(1).startsWith("05.03.2026 14:07:09;;0;"));
}

void TestLogWriter::firstUpdateOnlyTakesTheCopy()
{
    QList<AlertStruct> messages = records("1:Smoke:0:100|2:Water:0:100");
    messages[0].active = true;
    messages[0].flags = 0x0C;
    messages[0].time = secs(Now.date(), QTime(14, 0));
    LogWriter writer;
    // A fresh writer has not yet written its run's alarm header.
    QVERIFY(writer.isHeaderPending());
    // The first update only stores the list as the reference copy: it returns true, yet no Alarms
    // folder is created.
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    QVERIFY(!QFileInfo::exists(LogWriter::alarmFolder(dir->path())));
    QCOMPARE(writer.getKeptMessages().size(), 2);
    QCOMPARE(writer.getKeptMessages().at(0).flags, quint8(0x0C));
    // Storing the copy does not count as writing, so the header is still pending.
    QVERIFY(writer.isHeaderPending());

    // The next update with the same state starts the run's log with its header and no rows.
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    // Nothing differs from the copy, so the header is the only line written.
    QCOMPARE(lines(alarmPath()), QStringList{AlarmHeader});
    QVERIFY(!writer.isHeaderPending());
}

void TestLogWriter::alarmRowsFollowChangesOfFlagsOrTime_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<int>("flagsBefore");
    QTest::addColumn<int>("flagsAfter");
    QTest::addColumn<int>("minuteBefore");
    QTest::addColumn<int>("minuteAfter");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("row"); // empty: no row

    // Flag bit 0x04 sets the Active column to "Да" (otherwise "Нет"), and bit 0x08 sets the Type
    // column to "авария" (otherwise "сообшение"). 0x0C → 0x08 is an alarm that stopped being
    // active.
    QTest::newRow("alarm no longer active")
        << "3:Smoke:0:100" << 0x0C << 0x08 << 0 << 0 << 0
        << "3;05.03.2026 14:07:09;05.03.2026 14:00:00;Smoke;0;Нет;авария;Нет;Нет;Нет;";
    QTest::newRow("new active message")
        << "3:Door open:0:100" << 0x00 << 0x04 << 0 << 0 << 255
        << "3;05.03.2026 14:07:09;05.03.2026 14:00:00;Door open;100;Да;сообшение;Нет;Нет;Нет;";
    // 0xBC sets bits 2, 3, 4, 5 and 7; bits 4, 5 and 7 fill the last three columns.
    QTest::newRow("every flag set") << "3:Fire:0:100" << 0x00 << 0xBC << 0 << 0 << 0
                                    << "3;05.03.2026 14:07:09;05.03.2026 14:00:00;Fire;0;Да;авария;Да;Да;Да;";
    // Only bits 0, 1 and 6 change: no column shows them, yet the flag change still writes a row.
    QTest::newRow("bits 0, 1 and 6 are not shown")
        << "3:Fire:0:100" << 0x00 << 0x43 << 0 << 0 << 0
        << "3;05.03.2026 14:07:09;05.03.2026 14:00:00;Fire;0;Нет;сообшение;Нет;Нет;Нет;";
    // The flags stay the same but the event time moves from 14:00 to 14:05, which is enough for a
    // row; byte 125 over 0..25.5 shows as 12,5.
    QTest::newRow("same flags, new event time")
        << "3:Smoke:0:25.5" << 0x0C << 0x0C << 0 << 5 << 125
        << "3;05.03.2026 14:07:09;05.03.2026 14:05:00;Smoke;12,5;Да;авария;Нет;Нет;Нет;";
    QTest::newRow("only the value changed: no row") << "3:Smoke:0:100" << 0x0C << 0x0C << 0 << 0 << 77 << "";
    // -40 + (0 - -40) * 51 / 255 = -32. The flags go from 0x04 to 0x0C, so the row shows an active
    // alarm.
    QTest::newRow("scaled below zero") << "3:Frost:-40:0" << 0x04 << 0x0C << 0 << 0 << 51
                                       << "3;05.03.2026 14:07:09;05.03.2026 14:00:00;Frost;-32;Да;авария;Нет;Нет;Нет;";
}

void TestLogWriter::alarmRowsFollowChangesOfFlagsOrTime()
{
    QFETCH(QString, config);
    QFETCH(int, flagsBefore);
    QFETCH(int, flagsAfter);
    QFETCH(int, minuteBefore);
    QFETCH(int, minuteAfter);
    QFETCH(int, value);
    QFETCH(QString, row);

    // Index 0 never changes, so any row must come from the configured message at index 1.
    QList<AlertStruct> messages = records("1:Other:0:1|" + config);
    messages[1].flags = quint8(flagsBefore);
    messages[1].time = secs(Now.date(), QTime(14, minuteBefore));
    LogWriter writer;
    // One second before Now, so this call only takes the copy; the rows that follow carry the
    // program time of the call that saw the change.
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now.addSecs(-1)));

    messages[1].flags = quint8(flagsAfter);
    messages[1].time = secs(Now.date(), QTime(14, minuteAfter));
    messages[1].value = quint8(value);
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    QStringList expected{AlarmHeader};
    if (!row.isEmpty())
        expected << row;
    QCOMPARE(lines(alarmPath()), expected);
    // After writing, the copy holds the new flags, so the same state is not logged again.
    QCOMPARE(writer.getKeptMessages().at(1).flags, quint8(flagsAfter));

    // Nothing changes: nothing more is written.
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now.addSecs(1)));
    QCOMPARE(lines(alarmPath()), expected);
}

void TestLogWriter::alarmHeaderStartsEveryRunEvenInAnExistingFile()
{
    QList<AlertStruct> messages = records("1:Smoke:0:100");
    LogWriter firstRun;
    QVERIFY(firstRun.writeAlarms(withMessages(messages), dir->path(), Now));
    messages[0].flags = 0x0C;
    QVERIFY(firstRun.writeAlarms(withMessages(messages), dir->path(), Now));
    messages[0].flags = 0x08;
    QVERIFY(firstRun.writeAlarms(withMessages(messages), dir->path(), Now));
    // The first call took the copy; 0x0C and then 0x08 each wrote a row below the header.
    QCOMPARE(lines(alarmPath()).size(), 3); // header and two rows

    LogWriter secondRun;
    QVERIFY(secondRun.writeAlarms(withMessages(messages), dir->path(), Now));
    messages[0].flags = 0x0C;
    QVERIFY(secondRun.writeAlarms(withMessages(messages), dir->path(), Now));
    const QStringList all = lines(alarmPath());
    QCOMPARE(all.size(), 5);
    QCOMPARE(all.at(0), AlarmHeader);
    QCOMPARE(all.at(3), AlarmHeader);
    QVERIFY(all.at(4).contains(";Да;авария;"));
}

void TestLogWriter::alarmDayChangeStartsANewFileWithHeader()
{
    QList<AlertStruct> messages = records("1:Smoke:0:100");
    LogWriter writer;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    messages[0].flags = 0x0C;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    const QDateTime tomorrow(QDate(2026, 3, 6), QTime(0, 0, 2));
    messages[0].flags = 0x08;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), tomorrow));
    // Today's file keeps its header and the 0x0C row; the change after midnight opens the next
    // day's file.
    QCOMPARE(lines(alarmPath()).size(), 2);
    const QStringList next = lines(alarmPath(tomorrow.date()));
    QCOMPARE(next.size(), 2);
    QCOMPARE(next.at(0), AlarmHeader);
    QVERIFY(next.at(1).startsWith("1;06.03.2026 00:00:02;"));
}

void TestLogWriter::messagesAreComparedWithTheirOwnCopy()
{
    // Identifiers need not count from 0 or be contiguous; the last message is watched like the others.
    QList<AlertStruct> messages = records("10:Ten:0:100|20:Twenty:0:100|30:Thirty:0:100");
    LogWriter writer;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    messages[2].flags = 0x0C;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    messages[0].flags = 0x04;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    const QStringList all = lines(alarmPath());
    QCOMPARE(all.size(), 3);
    // Rows come in the order the changes were seen and show the message id, not its position in
    // the list.
    QVERIFY2(all.at(1).startsWith("30;") && all.at(1).contains(";Thirty;"), qPrintable(all.at(1)));
    QVERIFY2(all.at(2).startsWith("10;") && all.at(2).contains(";Ten;"), qPrintable(all.at(2)));
}

void TestLogWriter::reconfiguredMessageListIsCopiedAgain()
{
    QList<AlertStruct> messages = records("1:Smoke:0:100");
    LogWriter writer;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now)); // header only

    QList<AlertStruct> longer = records("1:Smoke:0:100|2:Water:0:100");
    longer[0].flags = 0x0C;
    longer[1].flags = 0x0C;
    // The list length differs from the copy, so the list is copied again, and flag changes made at
    // the same time write no rows.
    QVERIFY(writer.writeAlarms(withMessages(longer), dir->path(), Now));
    QCOMPARE(lines(alarmPath()).size(), 1);
    QCOMPARE(writer.getKeptMessages().size(), 2);

    // Same length, other identifiers: each new message is compared with an empty one.
    QList<AlertStruct> renumbered = records("5:Gas:0:100|6:Heat:0:100");
    // Only id 5 differs from an empty message; id 6 with zero flags matches one, so it writes no
    // row.
    renumbered[0].flags = 0x04;
    QVERIFY(writer.writeAlarms(withMessages(renumbered), dir->path(), Now));
    const QStringList all = lines(alarmPath());
    QCOMPARE(all.size(), 2);
    QVERIFY(all.at(1).startsWith("5;"));
}

void TestLogWriter::separatorsInsideTextsDoNotShiftColumns()
{
    QList<AlertStruct> messages = records("1:x:0:100");
    // The row must still have exactly ten separators. In the expected text ';' becomes ',' and CR
    // and LF each become a space, hence the two spaces before "low".
    messages[0].text = QStringLiteral("Boiler; pressure\r\nlow");
    LogWriter writer;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    messages[0].flags = 0x0C;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    const QStringList all = lines(alarmPath());
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(1).count(';'), 10);
    QVERIFY(all.at(1).contains(";Boiler, pressure  low;"));
}

void TestLogWriter::folderThatCannotBeCreatedLosesNoLaterRows()
{
    // A plain file where the folders should be: neither folder can be made.
    for (const char *name : {"Alarms", "Archive"}) {
        // Plain files with the folder names make mkdir fail for both logs.
        QFile blocker(QDir(dir->path()).filePath(name));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    }
    QList<AlertStruct> messages = records("1:Smoke:0:100|2:Water:0:100");
    ReservVariables v = withMessages(messages);
    v.archiveValues = QByteArray(16, '\x02');
    LogWriter writer;
    // Taking the copy needs no folder, so this call still succeeds.
    QVERIFY(writer.writeAlarms(v, dir->path(), Now)); // takes the copy
    v.messages[0].flags = 0x0C;
    QVERIFY(!writer.writeAlarms(v, dir->path(), Now));
    QVERIFY(!writer.writeArchive(v, dir->path(), Now));
    // Nothing reached disk, so the alarm header is still pending.
    QVERIFY(writer.isHeaderPending());
    v.messages[1].flags = 0x04;
    QVERIFY(!writer.writeAlarms(v, dir->path(), Now.addSecs(1)));

    // Once the folders can be made, the changes not yet on disk are written with the next update.
    QVERIFY(QFile::remove(QDir(dir->path()).filePath("Alarms")));
    QVERIFY(QFile::remove(QDir(dir->path()).filePath("Archive")));
    // Both changes are still pending because failed writes did not update the copy. They land with
    // this call's program time, 14:07:11, after the header.
    QVERIFY(writer.writeAlarms(v, dir->path(), Now.addSecs(2)));
    QVERIFY(writer.writeArchive(v, dir->path(), Now.addSecs(2)));
    const QStringList alarms = lines(alarmPath());
    QCOMPARE(alarms.size(), 3);
    QCOMPARE(alarms.at(0), AlarmHeader);
    QVERIFY(alarms.at(1).startsWith("1;05.03.2026 14:07:11;"));
    QVERIFY(alarms.at(2).startsWith("2;05.03.2026 14:07:11;"));
    // The archive, blocked before, now gets its header and one row.
    QCOMPARE(lines(archivePath()).size(), 2);
}

void TestLogWriter::dayFileThatCannotBeOpenedIsRetried()
{
    // A folder in place of the day's file: it cannot be opened for appending.
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("Alarms/") + LogWriter::alarmFileName(Now.date())));
    QList<AlertStruct> messages = records("1:Smoke:0:100");
    LogWriter writer;
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), Now));
    messages[0].flags = 0x0C;
    QVERIFY(!writer.writeAlarms(withMessages(messages), dir->path(), Now));
    // The failed write left the copy untouched, so the change stays pending.
    QCOMPARE(writer.getKeptMessages().at(0).flags, quint8(0));
    // The next day's file can be written, and it still gets the change.
    const QDateTime tomorrow = Now.addDays(1);
    // A new day means a new file path, so the pending change is written there after a header.
    QVERIFY(writer.writeAlarms(withMessages(messages), dir->path(), tomorrow));
    const QStringList next = lines(alarmPath(tomorrow.date()));
    QCOMPARE(next.size(), 2);
    QVERIFY(next.at(1).contains(";Да;авария;"));
}

void TestLogWriter::noProjectFolderWritesNothing_data()
{
    QTest::addColumn<QString>("projectDir");
    QTest::newRow("empty") << QString();
    // A relative name inside the temporary folder that does not exist; the writer must not create
    // it.
    QTest::newRow("missing folder") << QStringLiteral("gone.hrp");
}

void TestLogWriter::noProjectFolderWritesNothing()
{
    QFETCH(QString, projectDir);
    const QString cwd = QDir::currentPath();
    // The working folder is moved into the temporary folder so that a write relative to an empty
    // path would show up in the final listing.
    QVERIFY(QDir::setCurrent(dir->path()));
    const QString path = projectDir.isEmpty() ? QString() : dir->filePath(projectDir);
    QList<AlertStruct> messages = records("1:Smoke:0:100");
    ReservVariables v = withMessages(messages);
    LogWriter writer;
    QVERIFY(writer.writeAlarms(v, path, Now));
    v.messages[0].flags = 0x0C;
    const bool alarms = writer.writeAlarms(v, path, Now);
    const bool archive = writer.writeArchive(v, path, Now);
    // Restored before any check, so a failing QVERIFY does not leave the process in the temporary
    // folder.
    QVERIFY(QDir::setCurrent(cwd));
    QVERIFY(!alarms);
    QVERIFY(!archive);
    // Nothing appeared anywhere: not in the working folder, not as a new project folder.
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestLogWriter::logsNeverLeaveTheProjectFolder_data()
{
    QTest::addColumn<QString>("planted"); // what the project holds in place of a log folder or file
    QTest::addColumn<bool>("archive");
    QTest::newRow("archive folder links out") << "folder link" << true;
    QTest::newRow("alarm folder links out") << "folder link" << false;
    QTest::newRow("archive file links out") << "file link" << true;
    QTest::newRow("alarm file links out") << "file link" << false;
    QTest::newRow("archive file is a FIFO") << "fifo" << true;
    QTest::newRow("alarm file is a FIFO") << "fifo" << false;
}

void TestLogWriter::logsNeverLeaveTheProjectFolder()
{
    QFETCH(QString, planted);
    QFETCH(bool, archive);
    // The project folder and a sibling outside it that holds a file named like the day log with
    // known content.
    const QString project = dir->filePath(QStringLiteral("house.hrp"));
    const QString outside = dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(project));
    QVERIFY(QDir().mkpath(outside));
    const QString folderName = archive ? QStringLiteral("Archive") : QStringLiteral("Alarms");
    const QString fileName = archive ? LogWriter::archiveFileName(Now.date()) : LogWriter::alarmFileName(Now.date());
    QFile victim(outside + QLatin1Char('/') + fileName);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("precious");
    victim.close();
    if (planted == QLatin1String("folder link")) {
        // The log folder itself is a symbolic link to the outside folder, so the day file path
        // would reach the outside file.
        QVERIFY(QFile::link(outside, project + QLatin1Char('/') + folderName));
    } else {
        QVERIFY(QDir(project).mkdir(folderName));
        const QString path = project + QLatin1Char('/') + folderName + QLatin1Char('/') + fileName;
        if (planted == QLatin1String("file link"))
            QVERIFY(QFile::link(victim.fileName(), path));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    QList<AlertStruct> messages = records("1:Smoke:0:100");
    ReservVariables v = withMessages(messages);
    LogWriter writer;
    // Takes the copy, so the change below is the first that would write.
    QVERIFY(writer.writeAlarms(v, project, Now));
    v.messages[0].flags = 0x0C;
    // QtTest fails the case if no warning matching this text is emitted, so the refusal must also
    // be reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not logging into")));
    QVERIFY(!(archive ? writer.writeArchive(v, project, Now) : writer.writeAlarms(v, project, Now)));
    QCOMPARE(readAll(victim.fileName()), QByteArray("precious"));
    // The outside file is unchanged and nothing was added next to it.
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{fileName});
}

void TestLogWriter::headerTextsComeFromTheCatalogue_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en_US";
    QTest::newRow("Russian") << "ru_RU";
}

void TestLogWriter::headerTextsComeFromTheCatalogue()
{
    QFETCH(QString, language);
    NResources::init();
    NLocale locale;
    QVERIFY(locale.setLanguage(language));

    // How the main window hands its catalogue to the writer.
    LogWriter writer;
    // The writer receives a lookup by id, so its header texts follow whatever language the
    // catalogue is set to.
    writer.setHeaderTexts(LogHeaderTexts::fromCatalogue([&locale](int id) { return locale.text(id); }));

    QStringList alarmTitles;
    // The ten alarm-column ids in column order; each must exist in the catalogue for the
    // comparison below to mean anything.
    for (int id : {61114, 61111, 61115, 61116, 61117, 61118, 61119, 61120, 61121, 61122}) {
        QVERIFY(!locale.text(id).isEmpty());
        alarmTitles << locale.text(id);
    }
    QCOMPARE(writer.alarmHeaderLine(), alarmTitles.join(';') + ";\r\n");

    ReservVariables v;
    v.parameters = records("1:Temperature:0:100");
    v.archiveValues = QByteArray(16, '\0');
    QVERIFY(writer.writeArchive(v, dir->path(), Now));
    const QStringList header = lines(archivePath()).value(0).split(';');
    // Two time columns, 16 data columns, and the empty part after the final ';'.
    QCOMPARE(header.size(), 19);
    QCOMPARE(header.at(0), locale.text(61111));
    QCOMPARE(header.at(1), locale.text(61112));
    QCOMPARE(header.at(2), QString("Temperature"));
    // Untitled columns use catalogue text 61113 plus the column number; data column 7 is index 8
    // because the two time columns come first.
    QCOMPARE(header.at(8), locale.text(61113) + " 7");
    if (language == "en_US") {
        // The English catalogue gives the same texts as the built-in defaults used by the earlier
        // tests.
        QCOMPARE(writer.alarmHeaderLine(), AlarmHeader + "\r\n");
        QCOMPARE(header.at(8), QString("Data 7"));
    } else {
        // Any other language must replace the default header texts.
        QVERIFY(writer.getHeaderTexts() != LogHeaderTexts());
    }
    // Texts are stored in the system's 8-bit encoding.
    QVERIFY(readAll(archivePath()).startsWith(locale.text(61111).toLocal8Bit() + ';'));
}

void TestLogWriter::archiveRowsArePeriodApartOnPollingTicks_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("pollMs");
    QTest::addColumn<int>("minGapMs");
    QTest::addColumn<int>("maxGapMs");
    // 60000 is a multiple of 500, so gaps should be one minute; the upper bound allows one tick of
    // slack.
    QTest::newRow("a minute at 500 ms") << 60000 << 500 << 60000 << 60500;
    // 60000 is not a multiple of 700; the first tick at or after a minute is 86 * 700 = 60200.
    QTest::newRow("a minute at 700 ms: first tick after the minute") << 60000 << 700 << 60200 << 60200;
    QTest::newRow("ten seconds at 2000 ms") << 10000 << 2000 << 10000 << 10000;
    // A 100 ms period is shorter than a 500 ms tick, so every tick writes a row.
    QTest::newRow("period shorter than a tick: every tick") << 100 << 500 << 500 << 500;
}

void TestLogWriter::archiveRowsArePeriodApartOnPollingTicks()
{
    QFETCH(int, delayMs);
    QFETCH(int, pollMs);
    QFETCH(int, minGapMs);
    QFETCH(int, maxGapMs);

    ReservVariables v = withMessages(records("1:Smoke:0:100"));
    v.archiveValues = QByteArray(16, '\x01');
    LogWriter writer;
    writer.setOptions(delayMs, true, true);
    QList<qint64> rowTimes;
    // The odd 123 ms offset keeps the ticks off whole seconds, so the gaps do not depend on
    // rounding to seconds.
    const QDateTime start = Now.addMSecs(123);
    // Ten simulated minutes are fed in as timestamps; no real time passes.
    for (qint64 t = 0; t <= 10 * 60 * 1000; t += pollMs) {
        writer.onAlerts(v, dir->path(), start.addMSecs(t));
        // The last archive time only moves when a row is written, so each new value marks one row.
        if (rowTimes.isEmpty() || rowTimes.last() != writer.getLastArchiveTime())
            rowTimes << writer.getLastArchiveTime();
    }
    // The first update writes at once.
    QCOMPARE(rowTimes.first(), start.toMSecsSinceEpoch());
    for (int i = 1; i < rowTimes.size(); ++i) {
        const qint64 gap = rowTimes.at(i) - rowTimes.at(i - 1);
        QVERIFY2(gap >= minGapMs && gap <= maxGapMs, qPrintable(QString::number(gap)));
    }
    // Each recorded time is one archive row, plus the header.
    QCOMPARE(lines(archivePath()).size(), 1 + rowTimes.size());
    // The alarm log was brought up to date on every update: a header, no change, no rows.
    QCOMPARE(lines(alarmPath()), QStringList{AlarmHeader});
}

void TestLogWriter::disabledLogsWriteNothing()
{
    ReservVariables v = withMessages(records("1:Smoke:0:100"));
    v.archiveValues = QByteArray(16, '\x01');
    LogWriter writer;
    // The archive and alarm logs are both off, with a one-second period.
    writer.setOptions(1000, false, false);
    for (int i = 0; i < 5; ++i) {
        // Flags 0, 4, 8, 12, 16: a change on every call, yet no alarm file may appear.
        v.messages[0].flags = quint8(i * 4);
        writer.onAlerts(v, dir->path(), Now.addSecs(i * 2));
    }
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The period still runs while the archive is off.
    QCOMPARE(writer.getLastArchiveTime(), Now.addSecs(8).toMSecsSinceEpoch());

    writer.setOptions(1000, true, false);
    // Two seconds after the last period mark, so the archive now gets its header and one row.
    writer.onAlerts(v, dir->path(), Now.addSecs(10));
    QCOMPARE(lines(archivePath()).size(), 2);
    // The alarm log stays off, so no Alarms folder is made.
    QVERIFY(!QFileInfo::exists(LogWriter::alarmFolder(dir->path())));
}

void TestLogWriter::clockSetBackRestartsTheArchivePeriod()
{
    ReservVariables v;
    v.archiveValues = QByteArray(16, '\x01');
    LogWriter writer;
    writer.setOptions(60000, true, false);
    writer.onAlerts(v, dir->path(), Now);
    writer.onAlerts(v, dir->path(), Now.addSecs(30));
    // With a 60 s period, the row at Now + 30 s was skipped: the header and one row.
    QCOMPARE(lines(archivePath()).size(), 2);
    // The panel clock is set back an hour: the archive goes on, it does not wait an hour.
    writer.onAlerts(v, dir->path(), Now.addSecs(-3600));
    QCOMPARE(lines(archivePath()).size(), 3);
    writer.onAlerts(v, dir->path(), Now.addSecs(-3600 + 30));
    // Only 30 s after the restart at Now - 1 h, so no row.
    QCOMPARE(lines(archivePath()).size(), 3);
    writer.onAlerts(v, dir->path(), Now.addSecs(-3600 + 60));
    // 60 s after the restart the period has run out again, so a row is written.
    QCOMPARE(lines(archivePath()).size(), 4);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
