/*
 * Checks NLocale, the catalogue that maps integer text ids to strings for one language at a time,
 * loaded by setLanguage from the en_US and ru_RU catalogues and from xx_ catalogues with faulty or
 * unusual content. The two real catalogues must hold the same 153 ids; the English one must match
 * the table below word for word, and the Russian one must keep placeholders and CRLF line breaks.
 * setLanguage emits changedLocale with the requested name on every success, even for the same
 * language. On failure it emits nothing and leaves the map empty. FakeScreen shows how a screen
 * reacts: it rereads its texts only when AbstractLocalizable accepts a language other than the one
 * it last used.
 */
#include "abstractlocalizable.h"
#include "nlocale.h"
#include "nresources.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The ids every catalogue carries, by group.
QSet<int> expectedIds()
{
    // Inclusive ranges with gaps between them; summed they give 153 ids, e.g. 61001 to 61005 adds
    // 5 and 61220 to 61249 adds 30. 61006 and 61250 fall outside every range, which
    // unknownIdGivesEmptyText uses.
    const QList<QPair<int, int>> ranges = {
        {61001, 61005}, {61010, 61016}, {61020, 61031}, {61040, 61052}, {61060, 61064}, {61070, 61071},
        {61080, 61083}, {61090, 61090}, {61100, 61106}, {61110, 61124}, {61140, 61145}, {61150, 61174},
        {61180, 61188}, {61190, 61192}, {61200, 61204}, {61210, 61213}, {61220, 61249},
    };
    QSet<int> ids;
    for (const auto &r : ranges) {
        // Both ends are included, so {61090, 61090} contributes a single id.
        for (int id = r.first; id <= r.second; ++id)
            ids.insert(id);
    }
    return ids;
}

// A screen as the application builds them: texts set from the catalogue on construction and on every change.
class FakeScreen : public QObject, public AbstractLocalizable
{
    Q_OBJECT

public:
    // The first retranslate fills the texts at construction, before any changedLocale arrives; the
    // catalogue is only borrowed and must outlive any direct retranslate call.
    explicit FakeScreen(NLocale *catalogue) : m_catalogue(catalogue)
    {
        connect(catalogue, &NLocale::changedLocale, this, &FakeScreen::changedLocale);
        retranslate();
    }

    void retranslate() override
    {
        // acceptLanguage decides whether this language still needs reading; the tests below check
        // that it refuses the language the screen last accepted, so a repeated changedLocale costs
        // no reread.
        if (!acceptLanguage(m_catalogue->language()))
            return;
        // rereads counts only the passes that got past acceptLanguage, which is what the tests
        // assert on.
        ++rereads;
        title = m_catalogue->text(61020);
    }

    int rereads = 0;
    QString title;

public slots:
    // The argument is ignored; retranslate reads the catalogue's current language itself.
    void changedLocale(QString locale)
    {
        Q_UNUSED(locale);
        retranslate();
    }

private:
    NLocale *m_catalogue;
};

} // namespace

class tst_NLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void bothCataloguesHoldExactlyTheSameIds_data();
    void bothCataloguesHoldExactlyTheSameIds();
    void englishTextsAreTheCatalogueTexts_data();
    void englishTextsAreTheCatalogueTexts();
    void russianTextsAreRussian();
    void lineBreaksInsideTextsAreCrLf();

    void unknownIdGivesEmptyText();
    void setLanguageEmitsChangedLocaleWithTheRequestedName();
    void reselectingTheLanguageEmitsAgain();
    void missingCatalogueLeavesEmptyMapAndNoSignal();
    void wrongRootIsRejected();
    void truncatedCatalogueIsRejected();
    void emptyCatalogueLoads();
    void laterDuplicateReplacesEarlierAndEmptyTextsAreMissing();
    void languageNamesThatLeaveTheCatalogueFolderAreRejected_data();
    void languageNamesThatLeaveTheCatalogueFolderAreRejected();

    void screenTranslatesOnConstruction();
    void screenRereadsOnlyWhenTheLanguageChanges();
    void screenKeepsItsTextsWhenTheCatalogueFails();
};

void tst_NLocale::initTestCase()
{
    NResources::init();
    // Q_INIT_RESOURCE registers the fixtures resource alongside the application resources set up
    // by NResources::init.
    Q_INIT_RESOURCE(fixtures);
}

void tst_NLocale::bothCataloguesHoldExactlyTheSameIds_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en_US") << QStringLiteral("en_US");
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU");
}

void tst_NLocale::bothCataloguesHoldExactlyTheSameIds()
{
    QFETCH(QString, language);
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(language));
    const QList<int> ids = catalogue.ids();
    // The size check also catches an id listed twice, which the set comparison alone would hide,
    // since QSet drops duplicates.
    QCOMPARE(ids.size(), 153);
    QCOMPARE(QSet<int>(ids.begin(), ids.end()), expectedIds());
    // Each id must carry text that is not just whitespace, in both languages.
    for (int id : ids)
        QVERIFY2(!catalogue.text(id).trimmed().isEmpty(), qPrintable(QString::number(id)));
}

void tst_NLocale::englishTextsAreTheCatalogueTexts_data()
{
    // Expected English texts, compared exactly: \r\n is a line break kept inside the text, and %1
    // is a QString::arg placeholder.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("61001") << 61001 << QStringLiteral("Downloading Configuration Files ...");
    QTest::newRow("61002") << 61002 << QStringLiteral("Loading image files ...");
    QTest::newRow("61003") << 61003 << QStringLiteral("Download audio files ...");
    QTest::newRow("61004") << 61004 << QStringLiteral("Creating controls ...");
    QTest::newRow("61005") << 61005 << QStringLiteral("Running main streams ...");
    QTest::newRow("61010") << 61010 << QStringLiteral("system:\r\n%1");
    QTest::newRow("61011") << 61011 << QStringLiteral("no\r\nconnection");
    QTest::newRow("61012") << 61012 << QStringLiteral("count\r\nalarms: %1");
    QTest::newRow("61013") << 61013 << QStringLiteral("no\r\nalarms");
    QTest::newRow("61014") << 61014 << QStringLiteral("system\r\nerror");
    QTest::newRow("61015") << 61015 << QStringLiteral("system:\r\nwrong\r\ntime");
    QTest::newRow("61016") << 61016 << QStringLiteral("home");
    QTest::newRow("61020") << 61020 << QStringLiteral("Program settings");
    QTest::newRow("61021") << 61021 << QStringLiteral("Language");
    QTest::newRow("61022") << 61022 << QStringLiteral("Archiving settings");
    QTest::newRow("61023") << 61023 << QStringLiteral("Enable logging of parameters");
    QTest::newRow("61024") << 61024 << QStringLiteral("Enable logging of accidents");
    QTest::newRow("61025") << 61025 << QStringLiteral("Changing the background image");
    QTest::newRow("61026") << 61026 << QStringLiteral("Change image ...");
    QTest::newRow("61027") << 61027 << QStringLiteral("Program mode");
    QTest::newRow("61028") << 61028 << QStringLiteral("Administration");
    QTest::newRow("61029") << 61029 << QStringLiteral("Standard");
    QTest::newRow("61030") << 61030 << QStringLiteral("Main window view mode");
    QTest::newRow("61031") << 61031 << QStringLiteral("Fullscreen mode");
    QTest::newRow("61040") << 61040 << QStringLiteral("Connection settings");
    QTest::newRow("61041") << 61041 << QStringLiteral("Configure the connection to the controller");
    QTest::newRow("61042") << 61042 << QStringLiteral("Time synchronization controller");
    QTest::newRow("61043") << 61043 << QStringLiteral("IP address:");
    QTest::newRow("61044") << 61044 << QStringLiteral("Port:");
    QTest::newRow("61045") << 61045 << QStringLiteral("Polling period, ms:");
    QTest::newRow("61046") << 61046 << QStringLiteral("Offset within the controller:");
    QTest::newRow("61047") << 61047 << QStringLiteral("Date and time in the system:");
    QTest::newRow("61048") << 61048
                           << QStringLiteral(
                                  "Before synchronizing you need to install the same time on all devices with the "
                                  "software, and click the Synchronize button on one of the devices.");
    QTest::newRow("61049") << 61049 << QStringLiteral("Synchronize");
    QTest::newRow("61050") << 61050 << QStringLiteral("Another settings");
    QTest::newRow("61051") << 61051 << QStringLiteral("Reconnect through, min.:");
    QTest::newRow("61052") << 61052 << QStringLiteral("Interface date and time:");
    QTest::newRow("61060") << 61060 << QStringLiteral("Yes");
    QTest::newRow("61061") << 61061 << QStringLiteral("No");
    QTest::newRow("61062") << 61062 << QStringLiteral("Save");
    QTest::newRow("61063") << 61063 << QStringLiteral("Cancel");
    QTest::newRow("61064") << 61064 << QStringLiteral("Rename");
    QTest::newRow("61070") << 61070 << QStringLiteral("Exit from the program");
    QTest::newRow("61071") << 61071 << QStringLiteral("Do you really want to exit?");
    QTest::newRow("61080") << 61080 << QStringLiteral("Version: ");
    QTest::newRow("61081") << 61081 << QStringLiteral("contact phone: ");
    QTest::newRow("61082")
        << 61082
        << QStringLiteral(
               "This program, its interface design and its documentation are protected by copyright, and copying or "
               "distributing them without the written permission of the right holder is prohibited.");
    QTest::newRow("61083") << 61083 << QStringLiteral("Information");
    QTest::newRow("61090") << 61090 << QStringLiteral("Security");
    QTest::newRow("61100") << 61100 << QStringLiteral("Adding controls ...");
    QTest::newRow("61101") << 61101 << QStringLiteral("Deleting ...");
    QTest::newRow("61102") << 61102 << QStringLiteral("Changing the properties...");
    QTest::newRow("61103") << 61103 << QStringLiteral("Move mode ...");
    QTest::newRow("61104") << 61104 << QStringLiteral("Add\r\nitem");
    QTest::newRow("61105") << 61105 << QStringLiteral("Delete\r\nitem");
    QTest::newRow("61106") << 61106 << QStringLiteral("Item\r\nproperties");
    QTest::newRow("61110") << 61110 << QStringLiteral("Time");
    QTest::newRow("61111") << 61111 << QStringLiteral("Program time");
    QTest::newRow("61112") << 61112 << QStringLiteral("Controller time");
    QTest::newRow("61113") << 61113 << QStringLiteral("Data");
    QTest::newRow("61114") << 61114 << QStringLiteral("Number");
    QTest::newRow("61115") << 61115 << QStringLiteral("Alert time");
    QTest::newRow("61116") << 61116 << QStringLiteral("Description");
    QTest::newRow("61117") << 61117 << QStringLiteral("Parameter");
    QTest::newRow("61118") << 61118 << QStringLiteral("Active");
    QTest::newRow("61119") << 61119 << QStringLiteral("Type");
    QTest::newRow("61120") << 61120 << QStringLiteral("SMS");
    QTest::newRow("61121") << 61121 << QStringLiteral("Siren");
    QTest::newRow("61122") << 61122 << QStringLiteral("Notified");
    QTest::newRow("61123") << 61123 << QStringLiteral("alert");
    QTest::newRow("61124") << 61124 << QStringLiteral("message");
    QTest::newRow("61140") << 61140 << QStringLiteral("ECO mode");
    QTest::newRow("61141") << 61141 << QStringLiteral("Enable all");
    QTest::newRow("61142") << 61142 << QStringLiteral("Disable all");
    QTest::newRow("61143") << 61143 << QStringLiteral("Save scene");
    QTest::newRow("61144") << 61144 << QStringLiteral("Dependencies");
    QTest::newRow("61145") << 61145 << QStringLiteral("Scenic\r\nswitch");
    QTest::newRow("61150") << 61150 << QStringLiteral("no");
    QTest::newRow("61151") << 61151 << QStringLiteral("Setting the house scenes");
    QTest::newRow("61152") << 61152 << QStringLiteral("Global scene home");
    QTest::newRow("61153") << 61153 << QStringLiteral("Set the global scene");
    QTest::newRow("61154") << 61154 << QStringLiteral("Scene lighting:");
    QTest::newRow("61155") << 61155 << QStringLiteral("Scene heating:");
    QTest::newRow("61156") << 61156 << QStringLiteral("Engineering scene:");
    QTest::newRow("61157") << 61157 << QStringLiteral("Media scene:");
    QTest::newRow("61158") << 61158 << QStringLiteral("Set SMS messages");
    QTest::newRow("61159") << 61159 << QStringLiteral("SMS text messages limited to 7 characters");
    QTest::newRow("61160") << 61160 << QStringLiteral("Set timers");
    QTest::newRow("61161") << 61161 << QStringLiteral("Use the repeat timer");
    QTest::newRow("61162") << 61162 << QStringLiteral("MO");
    QTest::newRow("61163") << 61163 << QStringLiteral("TU");
    QTest::newRow("61164") << 61164 << QStringLiteral("WE");
    QTest::newRow("61165") << 61165 << QStringLiteral("TH");
    QTest::newRow("61166") << 61166 << QStringLiteral("FR");
    QTest::newRow("61167") << 61167 << QStringLiteral("SA");
    QTest::newRow("61168") << 61168 << QStringLiteral("SU");
    QTest::newRow("61169") << 61169 << QStringLiteral("Hour:");
    QTest::newRow("61170") << 61170 << QStringLiteral("Minute:");
    QTest::newRow("61171") << 61171 << QStringLiteral("Setting switches");
    QTest::newRow("61172") << 61172 << QStringLiteral("Switch:");
    QTest::newRow("61173") << 61173 << QStringLiteral("Advanced settings");
    QTest::newRow("61174") << 61174 << QStringLiteral("Dawn");
    QTest::newRow("61180") << 61180 << QStringLiteral("update...");
    QTest::newRow("61181") << 61181 << QStringLiteral("Wind: ");
    QTest::newRow("61182") << 61182 << QStringLiteral("m/s");
    QTest::newRow("61183") << 61183 << QStringLiteral("Relwet: ");
    QTest::newRow("61184") << 61184 << QStringLiteral("Presure: ");
    QTest::newRow("61185") << 61185 << QStringLiteral("mm Hg");
    QTest::newRow("61186") << 61186 << QStringLiteral("Feel like: ");
    QTest::newRow("61187") << 61187 << QStringLiteral("°C");
    QTest::newRow("61188") << 61188 << QStringLiteral("updated in ");
    QTest::newRow("61190") << 61190 << QStringLiteral("Miniscene:");
    QTest::newRow("61191") << 61191 << QStringLiteral("Global scene:");
    QTest::newRow("61192") << 61192 << QStringLiteral("Scene");
    QTest::newRow("61200") << 61200 << QStringLiteral("Alerts");
    QTest::newRow("61201") << 61201 << QStringLiteral("current alert: %1");
    QTest::newRow("61202") << 61202 << QStringLiteral("all elements");
    QTest::newRow("61203") << 61203 << QStringLiteral("active messages");
    QTest::newRow("61204") << 61204 << QStringLiteral("active alerts");
    QTest::newRow("61210") << 61210 << QStringLiteral("Select the type of switch: ");
    QTest::newRow("61211") << 61211 << QStringLiteral("Switch lights");
    QTest::newRow("61212") << 61212 << QStringLiteral("Running miniscen");
    QTest::newRow("61213") << 61213 << QStringLiteral("Miniscene for the switch:");
    QTest::newRow("61220") << 61220 << QStringLiteral("Name:");
    QTest::newRow("61221") << 61221 << QStringLiteral("Text:");
    QTest::newRow("61222") << 61222 << QStringLiteral("Width:");
    QTest::newRow("61223") << 61223 << QStringLiteral("Height:");
    QTest::newRow("61224") << 61224 << QStringLiteral("Image:");
    QTest::newRow("61225") << 61225 << QStringLiteral("Font type:");
    QTest::newRow("61226") << 61226 << QStringLiteral("Image off:");
    QTest::newRow("61227") << 61227 << QStringLiteral("Image on:");
    QTest::newRow("61228") << 61228 << QStringLiteral("Address:");
    QTest::newRow("61229") << 61229 << QStringLiteral("Byte number:");
    QTest::newRow("61230") << 61230 << QStringLiteral("Bit number:");
    QTest::newRow("61231") << 61231 << QStringLiteral("Image scene:");
    QTest::newRow("61232") << 61232 << QStringLiteral("Minimum:");
    QTest::newRow("61233") << 61233 << QStringLiteral("Maximum:");
    QTest::newRow("61234") << 61234 << QStringLiteral("MaxVal:");
    QTest::newRow("61235") << 61235 << QStringLiteral("Value:");
    QTest::newRow("61236") << 61236 << QStringLiteral("Step:");
    QTest::newRow("61237") << 61237 << QStringLiteral("System type:");
    QTest::newRow("61238") << 61238 << QStringLiteral("Data type:");
    QTest::newRow("61239") << 61239 << QStringLiteral("Presigion:");
    QTest::newRow("61240") << 61240 << QStringLiteral("Font name:");
    QTest::newRow("61241") << 61241 << QStringLiteral("Font size:");
    QTest::newRow("61242") << 61242 << QStringLiteral("Font color:");
    QTest::newRow("61243") << 61243 << QStringLiteral("Number:");
    QTest::newRow("61244") << 61244 << QStringLiteral("dimmer");
    QTest::newRow("61245") << 61245 << QStringLiteral("only\r\nread");
    QTest::newRow("61246") << 61246 << QStringLiteral("editable");
    QTest::newRow("61247") << 61247 << QStringLiteral("text\r\nrect");
    QTest::newRow("61248") << 61248 << QStringLiteral("fone");
    QTest::newRow("61249") << 61249 << QStringLiteral("scenes");
}

void tst_NLocale::englishTextsAreTheCatalogueTexts()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    // Example: id 61011 must read "no", CR, LF, "connection", so a catalogue with a bare newline
    // fails here.
    QCOMPARE(catalogue.text(id), text);
}

void tst_NLocale::russianTextsAreRussian()
{
    NLocale english;
    NLocale russian;
    QVERIFY(english.setLanguage(QStringLiteral("en_US")));
    QVERIFY(russian.setLanguage(QStringLiteral("ru_RU")));
    // Units, placeholders and abbreviations that read the same in both languages.
    const QSet<int> shared = {61120, 61187};
    // Any character from U+0400 to U+04FF, the Cyrillic block, counts as evidence of a
    // translation.
    static const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
    // english.ids() drives the loop; ids present only in the Russian catalogue are left to
    // bothCataloguesHoldExactlyTheSameIds.
    for (int id : english.ids()) {
        const QString ru = russian.text(id);
        if (shared.contains(id)) {
            QCOMPARE(ru, english.text(id));
            continue;
        }
        QVERIFY2(ru.contains(cyrillic), qPrintable(QStringLiteral("%1: \"%2\"").arg(id).arg(ru)));
        // Placeholders and line structure must survive the translation, or screens would lose values.
        QCOMPARE(ru.count(QStringLiteral("%1")), english.text(id).count(QStringLiteral("%1")));
        // Example: 61015 is "system:\r\nwrong\r\ntime" in English, so its Russian text must also
        // hold exactly two \r\n and no %1.
        QCOMPARE(ru.count(QStringLiteral("\r\n")), english.text(id).count(QStringLiteral("\r\n")));
    }
    // Two spot checks tie particular ids to the expected Russian words.
    QCOMPARE(russian.text(61117), QStringLiteral("Параметр"));
    QCOMPARE(russian.text(61063), QStringLiteral("Отмена"));
}

void tst_NLocale::lineBreaksInsideTextsAreCrLf()
{
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("ru_RU")}) {
        NLocale catalogue;
        QVERIFY(catalogue.setLanguage(language));
        for (int id : catalogue.ids()) {
            QString text = catalogue.text(id);
            // Once every CRLF pair is removed, any \r or \n still present was a lone one.
            text.remove(QStringLiteral("\r\n"));
            QVERIFY2(!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')),
                     qPrintable(QStringLiteral("%1 %2").arg(language).arg(id)));
        }
        // 61015 splits into three lines and 61011 into two, in both languages.
        QCOMPARE(catalogue.text(61015).split(QStringLiteral("\r\n")).size(), 3);
        QCOMPARE(catalogue.text(61011).split(QStringLiteral("\r\n")).size(), 2);
    }
}

void tst_NLocale::unknownIdGivesEmptyText()
{
    NLocale catalogue;
    // Before any language is loaded, every id gives empty text.
    QVERIFY(catalogue.text(61020).isEmpty());
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    // 61006 lies in the gap after 61001 to 61005, and 0, -1 and 61250 lie outside all ranges, so
    // each is absent.
    QVERIFY(catalogue.text(61006).isEmpty());
    QVERIFY(catalogue.text(0).isEmpty());
    QVERIFY(catalogue.text(-1).isEmpty());
    QVERIFY(!catalogue.contains(61250));
    // Known ids still resolve after the misses, so a failed lookup leaves the map as it was.
    QCOMPARE(catalogue.text(61020), QStringLiteral("Program settings"));
}

void tst_NLocale::setLanguageEmitsChangedLocaleWithTheRequestedName()
{
    NLocale catalogue;
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);
    QVERIFY(catalogue.setLanguage(QStringLiteral("ru_RU")));
    QCOMPARE(spy.count(), 1);
    // The signal carries the name passed to setLanguage, and language() and the texts have
    // switched by the time the call returns.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("ru_RU"));
    QCOMPARE(catalogue.language(), QStringLiteral("ru_RU"));
    QCOMPARE(catalogue.text(61021), QStringLiteral("Язык"));

    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("en_US"));
    QCOMPARE(catalogue.text(61021), QStringLiteral("Language"));
}

void tst_NLocale::reselectingTheLanguageEmitsAgain()
{
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);
    // Selecting the current language again is still a success that emits and leaves all 153
    // entries in place.
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(catalogue.count(), 153);
}

void tst_NLocale::missingCatalogueLeavesEmptyMapAndNoSignal()
{
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);
    // de_DE fails to load, so no signal is sent; the old entries are dropped while language()
    // keeps reporting en_US.
    QVERIFY(!catalogue.setLanguage(QStringLiteral("de_DE")));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(catalogue.count(), 0);
    QVERIFY(catalogue.text(61020).isEmpty());
    QCOMPARE(catalogue.language(), QStringLiteral("en_US"));
}

void tst_NLocale::wrongRootIsRejected()
{
    NLocale catalogue;
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);
    // The xx_WRONGROOT catalogue is refused with no signal and an empty map.
    QVERIFY(!catalogue.setLanguage(QStringLiteral("xx_WRONGROOT")));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(catalogue.count(), 0);
}

void tst_NLocale::truncatedCatalogueIsRejected()
{
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);
    QVERIFY(!catalogue.setLanguage(QStringLiteral("xx_TRUNCATED")));
    QCOMPARE(spy.count(), 0);
    // Nothing of a half-read file is kept, not even the entries before the fault.
    QCOMPARE(catalogue.count(), 0);
    // 61060 resolved under en_US before, so an empty answer shows the earlier catalogue was
    // dropped as well.
    QVERIFY(catalogue.text(61060).isEmpty());
}

void tst_NLocale::emptyCatalogueLoads()
{
    NLocale catalogue;
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);
    // A catalogue with no entries still loads successfully: it emits and leaves count() at 0,
    // unlike the refused files above.
    QVERIFY(catalogue.setLanguage(QStringLiteral("xx_EMPTY")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(catalogue.count(), 0);
}

void tst_NLocale::laterDuplicateReplacesEarlierAndEmptyTextsAreMissing()
{
    NLocale catalogue;
    // As the checks below show, a repeated id keeps its last text, ids with empty text are not
    // stored, and negative ids are accepted, leaving four entries: 61060, 61064, 61070 and -5.
    QVERIFY(catalogue.setLanguage(QStringLiteral("xx_DUPS")));
    QCOMPARE(catalogue.text(61060), QStringLiteral("second"));
    QVERIFY(!catalogue.contains(61061));
    QVERIFY(!catalogue.contains(61062));
    QVERIFY(!catalogue.contains(61063));
    QCOMPARE(catalogue.text(61064), QStringLiteral("outer"));
    QVERIFY(!catalogue.contains(61065));
    QVERIFY(!catalogue.contains(0));
    // Line breaks inside an entry come out as \r\n.
    QCOMPARE(catalogue.text(61070), QStringLiteral("line one\r\nline two"));
    QCOMPARE(catalogue.text(-5), QStringLiteral("negative ids are ids too"));
    QCOMPARE(catalogue.count(), 4);
}

void tst_NLocale::languageNamesThatLeaveTheCatalogueFolderAreRejected_data()
{
    QTest::addColumn<QString>("name");
    // Each name holds a parent step, a leading slash, a backslash or a dot, any of which could
    // point at a file outside the catalogue folder.
    QTest::newRow("parent") << QStringLiteral("../locale/en_US");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
    QTest::newRow("backslash") << QStringLiteral("..\\en_US");
    QTest::newRow("dot") << QStringLiteral("en_US.xml#");
}

void tst_NLocale::languageNamesThatLeaveTheCatalogueFolderAreRejected()
{
    QFETCH(QString, name);
    NLocale catalogue;
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);
    QVERIFY(!catalogue.setLanguage(name));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(catalogue.count(), 0);
    // The static name-to-path lookup must reject the same names on its own by returning an empty
    // path.
    QVERIFY(NLocale::catalogueFile(name).isEmpty());
}

void tst_NLocale::screenTranslatesOnConstruction()
{
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(QStringLiteral("ru_RU")));
    FakeScreen screen(&catalogue);
    // The constructor's retranslate is the only read so far; it takes 61020 in Russian and records
    // ru_RU as the screen's locale.
    QCOMPARE(screen.rereads, 1);
    QCOMPARE(screen.title, QStringLiteral("Настройки программы"));
    QCOMPARE(screen.localeName(), QStringLiteral("ru_RU"));
}

void tst_NLocale::screenRereadsOnlyWhenTheLanguageChanges()
{
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    FakeScreen screen(&catalogue);
    // The spy starts after the screen is built, so its counts cover only the calls below.
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);

    // Same language: changedLocale fires but acceptLanguage turns it away, so rereads stays at 1.
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(screen.rereads, 1);

    // Trace: en_US to ru_RU gives rereads 2, then ru_RU back to en_US gives 3.
    QVERIFY(catalogue.setLanguage(QStringLiteral("ru_RU")));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(screen.rereads, 2);
    QCOMPARE(screen.title, QStringLiteral("Настройки программы"));

    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    QCOMPARE(screen.rereads, 3);
    QCOMPARE(screen.title, QStringLiteral("Program settings"));

    // A screen that was told its texts are stale re-reads even for the current language.
    screen.setLocaleName(QString());
    // With the stored name cleared, acceptLanguage takes en_US again, so the direct call raises
    // rereads to 4.
    screen.retranslate();
    QCOMPARE(screen.rereads, 4);
}

void tst_NLocale::screenKeepsItsTextsWhenTheCatalogueFails()
{
    NLocale catalogue;
    QVERIFY(catalogue.setLanguage(QStringLiteral("en_US")));
    FakeScreen screen(&catalogue);
    // The failed load emits nothing, so the screen keeps its English title even though the
    // catalogue's map is now empty.
    QVERIFY(!catalogue.setLanguage(QStringLiteral("xx_TRUNCATED")));
    QCOMPARE(screen.rereads, 1);
    QCOMPARE(screen.title, QStringLiteral("Program settings"));
}

// No widgets or fonts are used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(tst_NLocale)
#include "tst_nlocale.moc"
