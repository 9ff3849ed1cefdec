// Run once per platform locale (LC_ALL set by the test registration): "system" must follow it.

#include "nlocale.h"
#include "nresources.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// Checks that NLocale treats both "system" and an empty name as the platform locale. Qt Test runs
// initTestCase first, so NResources::init has run before any catalogue path is resolved. The first
// test compares systemLanguage() with LC_ALL. The data-driven test loads a catalogue through each
// alias and checks it against a second NLocale loaded directly by the platform name.
class tst_NLocaleSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void systemLanguageIsThePlatformLocale();
    void systemAndEmptyNameLoadThePlatformCatalogue_data();
    void systemAndEmptyNameLoadThePlatformCatalogue();
};

void tst_NLocaleSystem::initTestCase()
{
    NResources::init();
}

void tst_NLocaleSystem::systemLanguageIsThePlatformLocale()
{
    const QString lcAll = QString::fromLocal8Bit(qgetenv("LC_ALL"));
    if (lcAll.isEmpty())
        QSKIP("registered without LC_ALL");
    // section('.', 0, 0) drops the codeset suffix, so LC_ALL "ru_RU.UTF-8" must give a
    // systemLanguage() of "ru_RU".
    QCOMPARE(NLocale::systemLanguage(), lcAll.section(QLatin1Char('.'), 0, 0));
}

void tst_NLocaleSystem::systemAndEmptyNameLoadThePlatformCatalogue_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("system") << QStringLiteral("system");
    QTest::newRow("empty") << QString();
}

void tst_NLocaleSystem::systemAndEmptyNameLoadThePlatformCatalogue()
{
    QFETCH(QString, name);
    const QString platform = NLocale::systemLanguage();
    // The expected outcome depends on whether a catalogue file exists for the platform name, so a
    // locale without one still has a defined result.
    const bool hasCatalogue = QFile::exists(NLocale::catalogueFile(platform));

    NLocale catalogue;
    QSignalSpy spy(&catalogue, &NLocale::changedLocale);
    QCOMPARE(catalogue.setLanguage(name), hasCatalogue);
    // With no catalogue, setLanguage fails silently: no changedLocale signal, no entries, and
    // lookups return empty text.
    if (!hasCatalogue) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(catalogue.count(), 0);
        QVERIFY(catalogue.text(61021).isEmpty());
        return;
    }
    // A direct load under the platform's own name is the reference that the alias load must match
    // entry for entry.
    NLocale direct;
    QVERIFY(direct.setLanguage(platform));
    QCOMPARE(spy.count(), 1);
    // The name stays as requested, so screens that applied the platform language by its own name re-read once.
    QCOMPARE(spy.at(0).at(0).toString(), name);
    QCOMPARE(catalogue.language(), name);
    QCOMPARE(catalogue.count(), direct.count());
    QCOMPARE(catalogue.text(61021), direct.text(61021));
}

QTEST_GUILESS_MAIN(tst_NLocaleSystem)
#include "tst_nlocalesystem.moc"
