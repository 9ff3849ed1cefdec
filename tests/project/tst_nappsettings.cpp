/*
 * Tests NAppSettings, which loads a file rooted at config and answers value() for a fixed table of
 * keys, from the file or from per-key defaults. It also exposes scene, parameter, message,
 * secure-text and sound lists and writes everything back, unknown elements included, with save.
 * Each test writes its XML into a fresh temporary directory and loads it. Many then save, reload,
 * and read the saved file with XmlDocument to check what was written. save succeeds only after a
 * successful load and only onto an existing file, and a failed load leaves the object unloaded
 * with defaults.
 */
#include "nappsettings.h"
#include "xmldocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Data-driven slots pair with their _data functions, and writeConfig puts every fixture into the
// directory that init creates.
class TestNAppSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and before each data row, so files never carry
    // over from one test to the next.
    void init();

    void globalSceneIsRenamedByItsPositionAndSaved_data();
    void globalSceneIsRenamedByItsPositionAndSaved();
    void keyTableHasNamesAndDefaults_data();
    void keyTableHasNamesAndDefaults();
    void unloadedSettingsReadDefaultsAndRefuseToSave();
    void emptyConfigLoadsWithAllDefaults();
    void valueComesFromTheFileOrTheDefault_data();
    void valueComesFromTheFileOrTheDefault();
    void failedLoadLeavesSettingsEmptyAndUnloaded_data();
    void failedLoadLeavesSettingsEmptyAndUnloaded();
    void oldFilesGetTheirSceneListsNumbered();
    void currentFilesKeepTheirIds();
    void setValueAddsAMissingElementThatIsReadBackAndSaved();
    void setValueIgnoresKeysWithoutName();
    void saveWritesVersionTwoAndElementsSortedByName();
    void saveRefusesAMissingFile();
    void saveAndLoadRoundTripKeepsUnknownElementsAndLists();
    void sceneListsAreSortedByUnsignedByteId();
    void parametersAndMessagesTakeIdTextAndRange();
    void secureTextsAndSoundsKeepFileOrder();
    void aLoneSurrogateFromUtf7IsSavedReadably_data();
    void aLoneSurrogateFromUtf7IsSavedReadably();
    void theReplacementKeepsTheRestOfAValue();
    void weatherUrlIsAnElementOfItsOwn();

private:
    // Always writes config.xml in the current directory, truncating it, so a second call in one
    // test replaces the first file.
    QString writeConfig(const QByteArray &content);

    // Owns the temporary directory of the running test; init replaces it.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestNAppSettings::init()
{
    // reset destroys the previous QTemporaryDir, which removes its directory and the files in it.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// globalScenes lists scenes sorted by id, so ids 7, 2, 5 become position 0 = id 2 "Day", 1 = id 5
// "Away", 2 = id 7 "Night". Position 0 renames id 2, position 2 renames id 7, and 3 and -1 name no
// scene.
void TestNAppSettings::globalSceneIsRenamedByItsPositionAndSaved_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QStringList>("names"); // by id after renaming to "Sauna"
    // The file lists ids 7, 2, 5: positions follow the ids.
    QTest::newRow("first by id") << 0 << true << QStringList{"Sauna", "Away", "Night"};
    QTest::newRow("last by id") << 2 << true << QStringList{"Day", "Away", "Sauna"};
    QTest::newRow("past the list") << 3 << false << QStringList{"Day", "Away", "Night"};
    QTest::newRow("negative") << -1 << false << QStringList{"Day", "Away", "Night"};
}

// save must succeed whether or not a scene was renamed. The reload must still see the ids, the
// order by id and the untouched timeout element.
void TestNAppSettings::globalSceneIsRenamedByItsPositionAndSaved()
{
    QFETCH(int, position);
    QFETCH(bool, renamed);
    QFETCH(QStringList, names);
    const QString path = writeConfig(R"(<config version="2"><glscene id="7" textB="Night"/><glscene id="2" textB="Day"/>
<glscene id="5" textB="Away"/><timeout value="300"/></config>)");
    NAppSettings settings;
    QVERIFY(settings.load(path));
    QCOMPARE(settings.setGlobalSceneName(position, QStringLiteral("Sauna")), renamed);
    QVERIFY(settings.save(path));
    NAppSettings again;
    QVERIFY(again.load(path));
    QStringList stored;
    // Each scene is an id and name pair; only the names are collected, in id order.
    for (const auto &scene : again.globalScenes())
        stored.append(scene.second);
    QCOMPARE(stored, names);
    QCOMPARE(again.globalScenes().at(0).first, quint8(2));
    QCOMPARE(again.value(NAppSettings::Timeout).toInt(), 300);
}

QString TestNAppSettings::writeConfig(const QByteArray &content)
{
    const QString path = m_dir->filePath("config.xml");
    // The QFile closes when it goes out of scope, flushing the bytes before the caller loads the
    // path. An empty path is returned when the file cannot be opened.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(content);
    return path;
}

// Row names are the key numbers. Defaults carry their own types (int, bool or string), while
// values read from a file come back as text, as valueComesFromTheFileOrTheDefault shows. Keys 39
// and -1 have neither a name nor a default.
void TestNAppSettings::keyTableHasNamesAndDefaults_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::newRow("0") << int(NAppSettings::ReadTransactionId) << "readtransactionid" << QVariant(0);
    QTest::newRow("1") << int(NAppSettings::WriteTransactionId) << "writetransactionid" << QVariant(0);
    QTest::newRow("2") << int(NAppSettings::LightStart) << "lightstart" << QVariant(310);
    QTest::newRow("3") << int(NAppSettings::HeatStart) << "heatstart" << QVariant(150);
    QTest::newRow("4") << int(NAppSettings::Language) << "language" << QVariant("system");
    QTest::newRow("5") << int(NAppSettings::TimeAutoClose) << "timeautoclose" << QVariant(0);
    QTest::newRow("6") << int(NAppSettings::FontName) << "fontname" << QVariant("Arial");
    QTest::newRow("7") << int(NAppSettings::ShowSettings) << "show_settings" << QVariant(true);
    QTest::newRow("8") << int(NAppSettings::FullLevelImage) << "fulllevelimage" << QVariant(false);
    QTest::newRow("9") << int(NAppSettings::ArchiveDelay) << "archivedelay" << QVariant(10000);
    QTest::newRow("10") << int(NAppSettings::WriteArchive) << "writearchive" << QVariant(false);
    QTest::newRow("11") << int(NAppSettings::WriteAlarm) << "writealarm" << QVariant(false);
    QTest::newRow("12") << int(NAppSettings::SaveState) << "savestate" << QVariant(false);
    QTest::newRow("13") << int(NAppSettings::WndView) << "wndview" << QVariant("normal");
    QTest::newRow("14") << int(NAppSettings::FoneImage) << "foneimage" << QVariant("");
    QTest::newRow("15") << int(NAppSettings::IpAddress) << "ipaddress" << QVariant("192.168.0.200");
    QTest::newRow("16") << int(NAppSettings::IpAddress2) << "ipaddress2" << QVariant("192.168.0.200");
    QTest::newRow("17") << int(NAppSettings::IpPort) << "ipport" << QVariant(502);
    QTest::newRow("18") << int(NAppSettings::Timeout) << "timeout" << QVariant(500);
    QTest::newRow("19") << int(NAppSettings::Offset) << "offset" << QVariant(0);
    QTest::newRow("20") << int(NAppSettings::ReconnectTime) << "reconnecttime" << QVariant(60);
    QTest::newRow("21") << int(NAppSettings::KeyX) << "keyx" << QVariant(6407);
    QTest::newRow("22") << int(NAppSettings::PassKey) << "passkey" << QVariant(9152);
    QTest::newRow("23") << int(NAppSettings::Request) << "request" << QVariant(24680);
    QTest::newRow("24") << int(NAppSettings::Closable) << "closable" << QVariant(true);
    QTest::newRow("25") << int(NAppSettings::PosX) << "posx" << QVariant(100);
    QTest::newRow("26") << int(NAppSettings::PosY) << "posy" << QVariant(100);
    QTest::newRow("27") << int(NAppSettings::Width) << "width" << QVariant(800);
    QTest::newRow("28") << int(NAppSettings::Height) << "height" << QVariant(480);
    QTest::newRow("29") << int(NAppSettings::DrawType) << "drawtype" << QVariant("auto");
    QTest::newRow("30") << int(NAppSettings::ZoomWidth) << "zoomwidth" << QVariant(1024);
    QTest::newRow("31") << int(NAppSettings::ZoomHeight) << "zoomheight" << QVariant(768);
    // The only mixed-case name in the table; saveWritesVersionTwoAndElementsSortedByName depends
    // on where it sorts.
    QTest::newRow("32") << int(NAppSettings::IsHideAlertColumns) << "isHideAlertColumns" << QVariant(true);
    QTest::newRow("33") << int(NAppSettings::ShwInGen) << "shwingen" << QVariant(false);
    QTest::newRow("34") << int(NAppSettings::ShwMedia) << "shwmedia" << QVariant(false);
    QTest::newRow("35") << int(NAppSettings::ReadFunctionMb) << "readfunctionmb" << QVariant(3);
    QTest::newRow("36") << int(NAppSettings::HideNavigationBar) << "hidenavigationbar" << QVariant(false);
    QTest::newRow("37") << int(NAppSettings::AlertBackground) << "alertbackground" << QVariant("");
    QTest::newRow("38") << int(NAppSettings::ScenesBackground) << "scenesbackground" << QVariant("");
    QTest::newRow("39 has no name") << 39 << QString() << QVariant();
    QTest::newRow("-1 has no name") << -1 << QString() << QVariant();
}

void TestNAppSettings::keyTableHasNamesAndDefaults()
{
    QFETCH(int, key);
    QFETCH(QString, name);
    QFETCH(QVariant, defaultValue);

    // Three answers must agree: the static name, the static default, and value() on settings never
    // loaded. value() gives an invalid QVariant exactly for the keys without a name.
    QCOMPARE(NAppSettings::keyName(key), name);
    QCOMPARE(NAppSettings::defaultValue(key), defaultValue);
    NAppSettings settings;
    QCOMPARE(settings.value(key), defaultValue);
    QCOMPARE(settings.value(key).isValid(), !name.isEmpty());
}

void TestNAppSettings::unloadedSettingsReadDefaultsAndRefuseToSave()
{
    NAppSettings settings;
    QVERIFY(!settings.isLoaded());
    QCOMPARE(settings.value(NAppSettings::IpPort).toInt(), 502);
    QVERIFY(settings.globalScenes().isEmpty());

    const QByteArray original = "<config version=\"2\"><ipport value=\"1\"/></config>";
    const QString path = writeConfig(original);
    // setValue on unloaded settings is accepted quietly, but save refuses, and the file keeps its
    // exact bytes.
    settings.setValue(NAppSettings::IpPort, 1502);
    QVERIFY(!settings.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), original);
}

void TestNAppSettings::emptyConfigLoadsWithAllDefaults()
{
    NAppSettings settings;
    // A root with no children loads, and every key from 0 to KeyCount - 1 then reports its
    // default.
    QVERIFY(settings.load(writeConfig("<config/>")));
    QVERIFY(settings.isLoaded());
    for (int key = 0; key < NAppSettings::KeyCount; ++key)
        QCOMPARE(settings.value(key), NAppSettings::defaultValue(key));
    QVERIFY(settings.globalScenes().isEmpty());
    QVERIFY(settings.messages().isEmpty());
}

void TestNAppSettings::valueComesFromTheFileOrTheDefault_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("key");
    QTest::addColumn<QVariant>("expected");
    // A stored value comes back as the attribute's text, QVariant("1502") rather than the int
    // default. The bool and offset rows show that no conversion to the default's type happens.
    QTest::newRow("stored") << QByteArray("<config><ipport value=\"1502\"/></config>") << int(NAppSettings::IpPort)
                            << QVariant("1502");
    QTest::newRow("absent") << QByteArray("<config><timeout value=\"9\"/></config>") << int(NAppSettings::IpPort)
                            << QVariant(502);
    // An element without a value attribute counts as absent, so the default is returned.
    QTest::newRow("element without value")
        << QByteArray("<config><ipport other=\"7\"/></config>") << int(NAppSettings::IpPort) << QVariant(502);
    // With two elements for one key, the later one in the file wins.
    QTest::newRow("last of several wins")
        << QByteArray("<config><language value=\"en\"/><language value=\"ru\"/></config>")
        << int(NAppSettings::Language) << QVariant("ru");
    QTest::newRow("bool as text") << QByteArray("<config><show_settings value=\"false\"/></config>")
                                  << int(NAppSettings::ShowSettings) << QVariant("false");
    QTest::newRow("offset stays text") << QByteArray("<config><offset value=\"1F\"/></config>")
                                       << int(NAppSettings::Offset) << QVariant("1F");
    // Element names match case-sensitively, so IPPORT does not set ipport.
    QTest::newRow("case matters") << QByteArray("<config><IPPORT value=\"7\"/></config>") << int(NAppSettings::IpPort)
                                  << QVariant(502);
}

void TestNAppSettings::valueComesFromTheFileOrTheDefault()
{
    QFETCH(QByteArray, content);
    QFETCH(int, key);
    QFETCH(QVariant, expected);
    NAppSettings settings;
    QVERIFY(settings.load(writeConfig(content)));
    QCOMPARE(settings.value(key), expected);
}

void TestNAppSettings::failedLoadLeavesSettingsEmptyAndUnloaded_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    // With exists false, bad.xml is never created. The empty-file row creates it with no bytes.
    // The malformed row leaves ipport unclosed, and the last row has valid children under the
    // wrong root name.
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("malformed") << QByteArray("<config><ipport value=\"7\"></config>") << true;
    QTest::newRow("other root") << QByteArray("<subsystems><ipport value=\"7\"/></subsystems>") << true;
}

void TestNAppSettings::failedLoadLeavesSettingsEmptyAndUnloaded()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);

    NAppSettings settings;
    // A good load comes first, so the failed load must also clear what was loaded, not just return
    // false.
    const QString good = writeConfig("<config><ipport value=\"1502\"/><glscene id=\"1\" textB=\"A\"/></config>");
    QVERIFY(settings.load(good));
    QCOMPARE(settings.value(NAppSettings::IpPort).toInt(), 1502);

    const QString bad = m_dir->filePath("bad.xml");
    if (exists) {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QVERIFY(!settings.load(bad));
    QVERIFY(!settings.isLoaded());
    // After the failure, value() is back to the default 502 and the scene from the good file is
    // gone.
    QCOMPARE(settings.value(NAppSettings::IpPort).toInt(), 502);
    QVERIFY(settings.globalScenes().isEmpty());
    // A damaged file must survive the shutdown save untouched.
    QVERIFY(!settings.save(exists ? bad : good));
    if (exists) {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

// Without a version attribute, each of glscene, ingscn, dopset and medscn is numbered 1, 2, 3 in
// file order, per list, whatever id is given. So Morning with id 9 becomes 1, Night with id 0
// becomes 3, and the interleaved ingscn elements become 1 and 2.
void TestNAppSettings::oldFilesGetTheirSceneListsNumbered()
{
    NAppSettings settings;
    QVERIFY(settings.load(writeConfig("<config>"
                                      "<glscene textB=\"Morning\" id=\"9\"/><ingscn value=\"Pump\"/>"
                                      "<glscene textB=\"Evening\"/><dopset value=\"Flag\"/>"
                                      "<glscene textB=\"Night\" id=\"0\"/><medscn value=\"TV\"/>"
                                      "<ingscn value=\"Boiler\"/><parameter id=\"40\" textB=\"T\"/>"
                                      "</config>")));
    const NAppSettings::SceneList expectedScenes{{1, "Morning"}, {2, "Evening"}, {3, "Night"}};
    QCOMPARE(settings.globalScenes(), expectedScenes);
    QCOMPARE(settings.ingScenes(), (NAppSettings::SceneList{{1, "Pump"}, {2, "Boiler"}}));
    QCOMPARE(settings.dopSettings(), (NAppSettings::SceneList{{1, "Flag"}}));
    QCOMPARE(settings.medScenes(), (NAppSettings::SceneList{{1, "TV"}}));
    // Only the four scene lists are renumbered.
    QCOMPARE(settings.parameters().value(0).id, quint8(40));
}

void TestNAppSettings::currentFilesKeepTheirIds()
{
    NAppSettings settings;
    // Version 2 keeps the ids from the file and sorts by them, so 9, 4, 7 come back as 4, 7, 9.
    QVERIFY(settings.load(writeConfig("<config version=\"2\">"
                                      "<glscene textB=\"Morning\" id=\"9\"/><glscene textB=\"Evening\" id=\"4\"/>"
                                      "<glscene textB=\"Night\" id=\"7\"/></config>")));
    QCOMPARE(settings.globalScenes(), (NAppSettings::SceneList{{4, "Evening"}, {7, "Night"}, {9, "Morning"}}));
}

void TestNAppSettings::setValueAddsAMissingElementThatIsReadBackAndSaved()
{
    const QString path = writeConfig("<config version=\"2\"><ipport value=\"1502\"/></config>");
    NAppSettings settings;
    QVERIFY(settings.load(path));
    // Timeout has no element yet and IpPort has one, so setValue must add the first and update the
    // second in place.
    settings.setValue(NAppSettings::Timeout, 750);
    settings.setValue(NAppSettings::IpPort, 1503);
    // Before saving, value() gives back what was set, compared here as ints; after the reload the
    // same values come back as text.
    QCOMPARE(settings.value(NAppSettings::Timeout).toInt(), 750);
    QCOMPARE(settings.value(NAppSettings::IpPort).toInt(), 1503);
    QVERIFY(settings.save(path));

    NAppSettings reloaded;
    QVERIFY(reloaded.load(path));
    QCOMPARE(reloaded.value(NAppSettings::Timeout), QVariant("750"));
    QCOMPARE(reloaded.value(NAppSettings::IpPort), QVariant("1503"));

    XML::XmlDocument document;
    QVERIFY(document.readFile(path));
    // Counting ipport children proves the existing element was updated rather than a second one
    // appended; each bool adds 0 or 1.
    int ipports = 0;
    for (const auto &child : document.root()->children())
        ipports += child->name() == "ipport";
    QCOMPARE(ipports, 1);
}

void TestNAppSettings::weatherUrlIsAnElementOfItsOwn()
{
    NAppSettings unloaded;
    // weatherurl is an element outside the key table. Unloaded settings give an empty string, and
    // the value read from the file has its surrounding spaces trimmed.
    QCOMPARE(unloaded.weatherUrl(), QString());

    const QString path = writeConfig("<config version=\"2\"><weatherurl value=\" http://127.0.0.1:8765/w/ \"/>"
                                     "<ipport value=\"1502\"/></config>");
    NAppSettings settings;
    QVERIFY(settings.load(path));
    QCOMPARE(settings.weatherUrl(), QStringLiteral("http://127.0.0.1:8765/w/"));
    // No key in the table maps to weatherUrlElement(), so value() and setValue() can never reach
    // it.
    for (int key = 0; key < NAppSettings::KeyCount; ++key)
        QVERIFY(NAppSettings::keyName(key) != NAppSettings::weatherUrlElement());
    // Saving replaces the element's value. The count below checks that exactly one weatherurl
    // remains and that ipport survives beside it.
    settings.setWeatherUrl(QStringLiteral("http://127.0.0.1:9876/informer/"));
    QVERIFY(settings.save(path));

    NAppSettings reloaded;
    QVERIFY(reloaded.load(path));
    QCOMPARE(reloaded.weatherUrl(), QStringLiteral("http://127.0.0.1:9876/informer/"));
    QCOMPARE(reloaded.value(NAppSettings::IpPort), QVariant("1502"));
    XML::XmlDocument document;
    QVERIFY(document.readFile(path));
    int elements = 0;
    for (const auto &child : document.root()->children())
        elements += child->name() == "weatherurl";
    QCOMPARE(elements, 1);

    // A file without one gets the element on first use.
    const QString bare = writeConfig("<config version=\"2\"/>");
    NAppSettings fresh;
    QVERIFY(fresh.load(bare));
    QCOMPARE(fresh.weatherUrl(), QString());
    fresh.setWeatherUrl(QStringLiteral("http://127.0.0.1:1/"));
    QVERIFY(fresh.save(bare));
    NAppSettings again;
    QVERIFY(again.load(bare));
    QCOMPARE(again.weatherUrl(), QStringLiteral("http://127.0.0.1:1/"));
}

void TestNAppSettings::setValueIgnoresKeysWithoutName()
{
    const QString path = writeConfig("<config/>");
    NAppSettings settings;
    QVERIFY(settings.load(path));
    // Keys without a name are dropped: value() stays invalid and save writes a config with no
    // children at all.
    settings.setValue(39, "x");
    settings.setValue(-1, "x");
    QVERIFY(!settings.value(39).isValid());
    QVERIFY(settings.save(path));
    XML::XmlDocument document;
    QVERIFY(document.readFile(path));
    QVERIFY(document.root()->children().isEmpty());
}

void TestNAppSettings::saveWritesVersionTwoAndElementsSortedByName()
{
    // A version-1 file with an unknown root attribute, an unknown element isa, two glscene
    // elements without ids, and elements out of order.
    const QString path = writeConfig("<config version=\"1\" extra=\"dropped\">"
                                     "<ipaddress2 value=\"b\"/><zoomwidth value=\"1\"/><ipaddress value=\"a\"/>"
                                     "<glscene textB=\"S1\"/><isa value=\"1\"/><isHideAlertColumns value=\"false\"/>"
                                     "<glscene textB=\"S2\"/><alertbackground value=\"x.png\"/></config>");
    NAppSettings settings;
    QVERIFY(settings.load(path));
    QVERIFY(settings.save(path));

    XML::XmlDocument document;
    QVERIFY(document.readFile(path));
    const XML::NodeElementPtr root = document.root();
    QCOMPARE(root->name(), QString("config"));
    // Save writes version 2 whatever version was loaded, and drops root attributes other than
    // version.
    QCOMPARE(root->text("version"), QString("2"));
    QVERIFY(!root->hasAttribute("extra"));
    // Children are sorted by UTF-16 units. ipaddress precedes ipaddress2 as its prefix, and
    // isHideAlertColumns precedes isa because 'H' (0x48) is below 'a' (0x61). Both glscene
    // elements and the unknown isa are kept.
    QStringList names;
    for (const auto &child : root->children())
        names << child->name();
    // Code-unit order: upper case sorts before lower case.
    QCOMPARE(names, (QStringList{"alertbackground", "glscene", "glscene", "ipaddress", "ipaddress2",
                                 "isHideAlertColumns", "isa", "zoomwidth"}));
    // The glscene elements were numbered 1 and 2 on load, and save writes those ids, so the next
    // load finds them.
    QCOMPARE(root->children().at(1)->text("id"), QString("1"));
    QCOMPARE(root->children().at(2)->text("id"), QString("2"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// Save only writes over a file that exists. A path in a missing directory and a missing file in an
// existing one both fail, and neither file is created.
void TestNAppSettings::saveRefusesAMissingFile()
{
    NAppSettings settings;
    QVERIFY(settings.load(writeConfig("<config><ipport value=\"1502\"/></config>")));
    const QString missing = m_dir->filePath("gone/config.xml");
    const QString missingHere = m_dir->filePath("other.xml");
    QVERIFY(!settings.save(missing));
    QVERIFY(!settings.save(missingHere));
    QVERIFY(!QFile::exists(missingHere));
    QVERIFY(!QFile::exists(missing));
}

void TestNAppSettings::saveAndLoadRoundTripKeepsUnknownElementsAndLists()
{
    // Unknown elements with their attributes, nested children and preceding comment, and the
    // secure, sound and message lists, must all survive a load, save and load.
    const QString path = writeConfig("<config version=\"2\">"
                                     "<!--kept with its element--><customthing a=\"1\" b=\"two\"><inner c=\"3\"/>"
                                     "</customthing>"
                                     "<secure textB=\"Armed\" value=\"2\"/><secure textB=\"Disarmed\" value=\"1\"/>"
                                     "<sound fileName=\"snd/b.wav\" value=\"5\"/>"
                                     "<sound fileName=\"snd/a.wav\" value=\"3\"/>"
                                     "<message id=\"3\" textB=\"Leak\" minimum=\"0\" maximum=\"1\"/>"
                                     "<ipport value=\"1502\"/></config>");
    NAppSettings settings;
    QVERIFY(settings.load(path));
    QVERIFY(settings.save(path));

    NAppSettings reloaded;
    QVERIFY(reloaded.load(path));
    QCOMPARE(reloaded.value(NAppSettings::IpPort), QVariant("1502"));
    // These lists keep file order rather than sorting by value: Armed 2 before Disarmed 1, and
    // b.wav 5 before a.wav 3.
    QCOMPARE(reloaded.secureTexts(), (NAppSettings::NumberedList{{"Armed", 2}, {"Disarmed", 1}}));
    QCOMPARE(reloaded.sounds(), (NAppSettings::NumberedList{{"snd/b.wav", 5}, {"snd/a.wav", 3}}));
    QCOMPARE(reloaded.messages().size(), 1);

    XML::XmlDocument document;
    QVERIFY(document.readFile(path));
    XML::NodeElementPtr custom;
    for (const auto &child : document.root()->children()) {
        if (child->name() == "customthing")
            custom = child;
    }
    QVERIFY(custom);
    QCOMPARE(custom->text("a"), QString("1"));
    QCOMPARE(custom->text("b"), QString("two"));
    // The comment preceding customthing in the file is kept as that element's comment, so it stays
    // with the element when save sorts the children.
    QCOMPARE(custom->comments(), QStringList{"kept with its element"});
    QCOMPARE(custom->children().size(), 1);
    QCOMPARE(custom->children().at(0)->text("c"), QString("3"));
}

void TestNAppSettings::sceneListsAreSortedByUnsignedByteId()
{
    NAppSettings settings;
    // Ids are cut to an unsigned byte and the list is sorted on it. 300 becomes 300 - 256 = 44, -1
    // becomes 255, and x, not a number, becomes 0, giving 0, 2, 44, 255.
    QVERIFY(settings.load(writeConfig("<config version=\"2\">"
                                      "<medscn id=\"300\" value=\"wraps to 44\"/><medscn id=\"-1\" value=\"255\"/>"
                                      "<medscn id=\"x\" value=\"zero\"/><medscn id=\"2\" value=\"two\"/>"
                                      "</config>")));
    QCOMPARE(settings.medScenes(),
             (NAppSettings::SceneList{{0, "zero"}, {2, "two"}, {44, "wraps to 44"}, {255, "255"}}));
}

void TestNAppSettings::parametersAndMessagesTakeIdTextAndRange()
{
    NAppSettings settings;
    // Parameters are sorted by id, so 7 then 2 in the file come back as 2 then 7. Minimum and
    // maximum are read as doubles, and the fields the file never sets (value, active, time) are
    // zero.
    QVERIFY(settings.load(writeConfig("<config version=\"2\">"
                                      "<parameter id=\"7\" textB=\"Outdoor\" minimum=\"-40\" maximum=\"60.5\"/>"
                                      "<parameter id=\"2\" textB=\"Boiler\" minimum=\"0\" maximum=\"100\"/>"
                                      "<message id=\"9\" textB=\"Smoke\" minimum=\"1\" maximum=\"junk\"/>"
                                      "</config>")));
    const QList<ArchiveStruct> parameters = settings.parameters();
    QCOMPARE(parameters.size(), 2);
    QCOMPARE(parameters.at(0).id, quint8(2));
    QCOMPARE(parameters.at(0).text, QString("Boiler"));
    QCOMPARE(parameters.at(1).id, quint8(7));
    QCOMPARE(parameters.at(1).minimum, -40.0);
    QCOMPARE(parameters.at(1).maximum, 60.5);
    QCOMPARE(parameters.at(1).value, quint8(0));
    QCOMPARE(parameters.at(1).active, false);
    QCOMPARE(parameters.at(1).time, quint32(0));

    const QList<AlertStruct> messages = settings.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).id, quint8(9));
    QCOMPARE(messages.at(0).text, QString("Smoke"));
    QCOMPARE(messages.at(0).minimum, 1.0);
    // A maximum that is not a number reads as 0.0, while the valid minimum of the same message
    // keeps 1.0.
    QCOMPARE(messages.at(0).maximum, 0.0);
}

void TestNAppSettings::secureTextsAndSoundsKeepFileOrder()
{
    NAppSettings settings;
    // Unlike the scene lists, secure texts and sounds keep file order even when interleaved, and a
    // value that is not a number reads as 0.
    QVERIFY(settings.load(writeConfig("<config version=\"2\">"
                                      "<secure textB=\"C\" value=\"3\"/><sound fileName=\"z.wav\" value=\"9\"/>"
                                      "<secure textB=\"A\" value=\"1\"/><secure textB=\"B\" value=\"bad\"/>"
                                      "<sound fileName=\"a.wav\" value=\"1\"/></config>")));
    QCOMPARE(settings.secureTexts(), (NAppSettings::NumberedList{{"C", 3}, {"A", 1}, {"B", 0}}));
    QCOMPARE(settings.sounds(), (NAppSettings::NumberedList{{"z.wav", 9}, {"a.wav", 1}}));
}

// A file declaring UTF-7 decodes "+2D0-" to an unpaired surrogate, which UTF-8 cannot encode:
// saving such a value once reported success and left a file that no longer read, losing every
// setting; in an attribute name it made every save fail.
void TestNAppSettings::aLoneSurrogateFromUtf7IsSavedReadably_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("in a value") << "data/settings/utf7-lone-surrogate.xml";
    QTest::newRow("in an attribute name") << "data/settings/utf7-lone-surrogate-in-a-name.xml";
}

void TestNAppSettings::aLoneSurrogateFromUtf7IsSavedReadably()
{
    QFETCH(QString, fixture);
    // The fixture is found with QFINDTESTDATA and copied to config.xml, so the save never writes
    // into the test data.
    QFile file(QFINDTESTDATA(fixture));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString path = writeConfig(file.readAll());

    NAppSettings settings;
    QVERIFY(settings.load(path));
    // save must succeed, and its output must hold a replacement character where the unpaired half
    // stood.
    QVERIFY(settings.save(path));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("\xef\xbf\xbd")); // U+FFFD in UTF-8

    NAppSettings again;
    // A second load must read the saved file and find the address and both lists as the first load
    // saw them, so the replacement cost no other setting.
    QVERIFY(again.load(path));
    QCOMPARE(again.value(NAppSettings::IpAddress).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(again.sounds(), settings.sounds());
    QCOMPARE(again.globalScenes(), settings.globalScenes());
}

void TestNAppSettings::theReplacementKeepsTheRestOfAValue()
{
    QFile file(QFINDTESTDATA("data/settings/utf7-lone-surrogate.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    NAppSettings settings;
    // The replacement stands for the unpaired half alone. The sound's text keeps "alarm" before it
    // and ".wav" after it, and its value stays 2.
    QVERIFY(settings.load(writeConfig(file.readAll())));
    const QString replaced = QStringLiteral("alarm") + QChar(QChar::ReplacementCharacter) + QStringLiteral(".wav");
    QCOMPARE(settings.sounds(), (NAppSettings::NumberedList{{replaced, 2}}));
}

QTEST_GUILESS_MAIN(TestNAppSettings)
#include "tst_nappsettings.moc"
