// The settings, connection, information and exit pages: what they read from the settings when shown, what they
// write back when hidden, and the actions behind their buttons.

#include "connsettform.h"
#include "exitform.h"
#include "infoform.h"
#include "ncheckboxwidget.h"
#include "ncombohexwidget.h"
#include "ncombonumericwidget.h"
#include "ncombotextwidget.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "projectbuilder.h"
#include "settingsform.h"

#include <QDir>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// Each test gets a freshly loaded project in init, and its forms are placed in one shared scene
// that cleanup clears together with the project's fone folder, so no form, setting or picture
// leaks from one test to the next.
class TestSystemForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void changeImageCyclesThroughBackgrounds();
    void changeImageWithoutPicturesChangesNothing();
    void languageChoiceIsStoredAtOnce_data();
    void languageChoiceIsStoredAtOnce();
    void programModeToggles();
    void loggingSwitchesWrittenOnlyAfterAChange();
    void connectionPageWritesNothingWhenUntouched();
    void connectionPageWritesEditedValues();
    void shortAddressLeavesRemainingOctets();
    void controllerClockOf1970ShowsZeros();
    void exitYesEndsEventLoopAndNoGoesBack();
    void informationPageShowsProductAndContact();

private:
    // The scene takes ownership of the form; the 1024x708 geometry and a fresh show make the form
    // read its settings as its stack would.
    template <class Form> Form *place(Form *form);
    void showAgain(QGraphicsItem *form);

    // Owned here and replaced in every init; the last one is deleted in cleanupTestCase.
    ProjectBuilder *m_project = nullptr;
    // Clearing it in cleanup deletes every form placed in the test.
    QGraphicsScene m_scene;
};

void TestSystemForms::initTestCase()
{
    // Resources are set up once, before any form is constructed.
    NResources::init();
}

void TestSystemForms::init()
{
    // Every test opens a project of its own with fresh settings (opening saves the one that was open).
    ProjectBuilder *previous = m_project;
    // The values read back by the tests come from here: port 1502, timeout 500, offset 1A,
    // reconnect 15, archive off, alarms on, administration off, language en_US.
    m_project = new ProjectBuilder;
    m_project->file(QStringLiteral("config.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<config version="2">
 <language value="en_US"/>
 <ipaddress value="127.0.0.1"/>
 <ipport value="1502"/>
 <timeout value="500"/>
 <offset value="1A"/>
 <reconnecttime value="15"/>
 <writearchive value="false"/>
 <writealarm value="true"/>
 <show_settings value="false"/>
</config>
)");
    QVERIFY(NCoreApp::instance()->loadProject(m_project->folder()));
    // The previous project is deleted only after the new one is loaded, since loading saves the
    // open project and its folder must still exist then.
    delete previous;
}

void TestSystemForms::cleanupTestCase()
{
    delete m_project;
    m_project = nullptr;
}

void TestSystemForms::cleanup()
{
    m_scene.clear();
    // changeImageWithoutPicturesChangesNothing relies on the fone folder not existing when it
    // starts.
    QDir(m_project->path(QStringLiteral("fone"))).removeRecursively();
}

template <class Form> Form *TestSystemForms::place(Form *form)
{
    m_scene.addItem(form);
    form->setGeometry(0, 0, 1024, 708);
    showAgain(form);
    return form;
}

// Pages are shown and hidden by their stack; a fresh show runs the page's showing steps.
void TestSystemForms::showAgain(QGraphicsItem *form)
{
    // show on an item that is already visible does nothing, so it is hidden first to get a fresh
    // show.
    form->hide();
    form->show();
}

void TestSystemForms::changeImageCyclesThroughBackgrounds()
{
    // "ignored.gif" is saved with PNG data, since a null format picks the writer from the suffix;
    // its name still keeps it out of the filters below.
    const QStringList files = {"dusk.png", "lake.jpg", "snow.PNG", "ignored.gif"};
    QVERIFY(QDir().mkpath(m_project->path(QStringLiteral("fone"))));
    for (const QString &name : files)
        QVERIFY(QImage(4, 4, QImage::Format_RGB32)
                    .save(m_project->path(QStringLiteral("fone/") + name),
                          name.endsWith(QLatin1String("gif")) ? "PNG" : nullptr));
    // The order is the folder's own; the page walks it and wraps round.
    const QStringList order = QDir(m_project->path(QStringLiteral("fone")))
                                  .entryList({"*.png", "*.jpg", "*.PNG", "*.JPG"}, QDir::Files, QDir::Unsorted);
    QCOMPARE(order.size(), 3);

    NAppSettings &settings = NCoreApp::instance()->settings();
    // With no picture stored, the first change picks the first file of the listing.
    settings.setValue(NAppSettings::FoneImage, QString());
    auto *form = place(new SettingsForm);
    QSignalSpy changed(form, &SettingsForm::ChangeFone);
    QStringList seen;
    // Four changes over three files: the fourth wraps back to the first, and each change emits
    // ChangeFone once.
    for (int i = 0; i < 4; ++i) {
        form->ChangeFoneImage();
        seen << settings.value(NAppSettings::FoneImage).toString();
    }
    QCOMPARE(seen, (QStringList{order.at(0), order.at(1), order.at(2), order.at(0)}));
    QCOMPARE(changed.count(), 4);

    // A stored name missing from the folder makes the next change start again at the first file.
    settings.setValue(NAppSettings::FoneImage, QStringLiteral("gone.png"));
    form->ChangeFoneImage();
    QCOMPARE(settings.value(NAppSettings::FoneImage).toString(), order.at(0));
}

void TestSystemForms::changeImageWithoutPicturesChangesNothing()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    settings.setValue(NAppSettings::FoneImage, QStringLiteral("home.png"));
    auto *form = place(new SettingsForm);
    QSignalSpy changed(form, &SettingsForm::ChangeFone);
    // The first call runs with no fone folder at all, the second with an empty one; neither
    // changes the setting or emits ChangeFone.
    form->ChangeFoneImage();
    QVERIFY(QDir().mkpath(m_project->path(QStringLiteral("fone"))));
    form->ChangeFoneImage();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings.value(NAppSettings::FoneImage).toString(), QStringLiteral("home.png"));
}

void TestSystemForms::languageChoiceIsStoredAtOnce_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    // Index 0 stores "system"; only the other rows compare the catalogue's language with the
    // stored value.
    QTest::newRow("<System> stores system, not the locale name") << 0 << QStringLiteral("system");
    QTest::newRow("English") << 1 << QStringLiteral("en_US");
    QTest::newRow("Russian") << 2 << QStringLiteral("ru_RU");
}

void TestSystemForms::languageChoiceIsStoredAtOnce()
{
    QFETCH(int, index);
    QFETCH(QString, stored);
    auto *form = place(new SettingsForm);
    // The combo starts at index 1 because the project's config stores en_US.
    QCOMPARE(form->languageCombo()->currentIndex(), 1);
    form->languageChanged(index);
    QCOMPARE(NCoreApp::instance()->settings().value(NAppSettings::Language).toString(), stored);
    const NLocale &catalogue = NCoreApp::instance()->locale();
    if (index > 0)
        QCOMPARE(catalogue.language(), stored);
    QVERIFY(!catalogue.text(61020).isEmpty());
    QCOMPARE(form->title(), catalogue.text(61020));
    // A fresh show reselects the combo from the stored setting, proving the choice was kept.
    showAgain(form);
    QCOMPARE(form->languageCombo()->currentIndex(), index);
    // The English catalogue is loaded back so the tests that follow compare English texts.
    NCoreApp::instance()->loadLanguage(QStringLiteral("en_US"));
}

void TestSystemForms::programModeToggles()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    const NLocale &catalogue = NCoreApp::instance()->locale();
    auto *form = place(new SettingsForm);
    // While show_settings is false the button shows text 61029; a click turns the setting on and
    // the text to 61028, and ChangeRegim turns both back.
    QCOMPARE(form->modeButton()->text(), catalogue.text(61029));
    emit form->modeButton()->clicked();
    QVERIFY(settings.value(NAppSettings::ShowSettings).toBool());
    QCOMPARE(form->modeButton()->text(), catalogue.text(61028));
    form->ChangeRegim();
    QVERIFY(!settings.value(NAppSettings::ShowSettings).toBool());
    QCOMPARE(form->modeButton()->text(), catalogue.text(61029));
}

void TestSystemForms::loggingSwitchesWrittenOnlyAfterAChange()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    auto *form = place(new SettingsForm);
    QVERIFY(form->alarmBox()->value());
    QVERIFY(!form->archiveBox()->value());

    // A box set without the user (no edit signal) is not a change: hiding writes nothing.
    form->archiveBox()->setValue(true);
    form->hide();
    QVERIFY(!settings.value(NAppSettings::WriteArchive).toBool());

    // Showing the page again rereads the settings, undoing the unsignalled value.
    form->show();
    QVERIFY(!form->archiveBox()->value());
    form->archiveBox()->setValue(true);
    emit form->archiveBox()->valueChanged(true);
    QVERIFY(form->isChanged());
    // The edit marks the page changed, but the setting is written only when the page is hidden.
    QVERIFY(!settings.value(NAppSettings::WriteArchive).toBool());
    form->hide();
    QVERIFY(settings.value(NAppSettings::WriteArchive).toBool());
    // The alarm switch, not edited, keeps its stored value.
    QVERIFY(settings.value(NAppSettings::WriteAlarm).toBool());
}

void TestSystemForms::connectionPageWritesNothingWhenUntouched()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    auto *form = place(new ConnSettForm);
    // The edit widgets give their values as doubles, hence 1502.0 and the like.
    QCOMPARE(form->portEdit()->value(), 1502.0);
    QCOMPARE(form->periodEdit()->value(), 500.0);
    QCOMPARE(form->offsetEdit()->hexValue(), QStringLiteral("1A"));
    QCOMPARE(form->reconnectEdit()->value(), 15.0);
    QCOMPARE(form->octets().at(0)->value(), 127.0);
    QCOMPARE(form->octets().at(3)->value(), 1.0);
    // Values changed behind the page's back (no edit by the user) stay unwritten.
    form->portEdit()->setValue(9999);
    form->hide();
    QVERIFY(!form->isChanged());
    QCOMPARE(settings.value(NAppSettings::IpPort).toInt(), 1502);
    QCOMPARE(settings.value(NAppSettings::Offset).toString(), QStringLiteral("1A"));
}

void TestSystemForms::connectionPageWritesEditedValues()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    auto *form = place(new ConnSettForm);
    form->octets().at(3)->setValue(7);
    form->portEdit()->setValue(5020);
    form->periodEdit()->setValue(300);
    form->offsetEdit()->setValue(QStringLiteral("2b"));
    form->reconnectEdit()->setValue(3);
    // One edit signal is enough: on hide every field is written, including those set without a
    // signal.
    emit form->portEdit()->valueChanged(5020);
    form->hide();
    // The address is joined from the four octets, and the hex offset "2b" is stored in upper case.
    QCOMPARE(settings.value(NAppSettings::IpAddress).toString(), QStringLiteral("127.0.0.7"));
    QCOMPARE(settings.value(NAppSettings::IpPort).toInt(), 5020);
    QCOMPARE(settings.value(NAppSettings::Timeout).toInt(), 300);
    QCOMPARE(settings.value(NAppSettings::Offset).toString(), QStringLiteral("2B"));
    QCOMPARE(settings.value(NAppSettings::ReconnectTime).toInt(), 3);
}

void TestSystemForms::shortAddressLeavesRemainingOctets()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    auto *form = place(new ConnSettForm);
    form->octets().at(2)->setValue(33);
    form->octets().at(3)->setValue(44);
    // An address with two parts sets only the first two octets; the others keep 33 and 44.
    settings.setValue(NAppSettings::IpAddress, QStringLiteral("127.0"));
    showAgain(form);
    QCOMPARE(form->octets().at(0)->value(), 127.0);
    QCOMPARE(form->octets().at(1)->value(), 0.0);
    QCOMPARE(form->octets().at(2)->value(), 33.0);
    QCOMPARE(form->octets().at(3)->value(), 44.0);
}

void TestSystemForms::controllerClockOf1970ShowsZeros()
{
    auto *form = place(new ConnSettForm);
    // Before any controller data arrives, the clock shows the zero text.
    QCOMPARE(form->controlerClock()->text(), ConnSettForm::zeroClockText());
    QCOMPARE(ConnSettForm::zeroClockText(), QStringLiteral("00.00.0000\n00:00:00"));
    ReservVariables block;
    block.controlerTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The controller time is shown as dd.MM.yyyy and hh:mm:ss on two lines.
    form->readyToUpdateResVars(block);
    QCOMPARE(form->controlerClock()->text(), QStringLiteral("04.03.2026\n05:06:07"));
    QVERIFY(form->interfaceClock()->text().startsWith(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    // Any time in 1970, not only the epoch itself, shows the zero text.
    block.controlerTime = QDateTime(QDate(1970, 12, 31), QTime(23, 0));
    form->readyToUpdateResVars(block);
    QCOMPARE(form->controlerClock()->text(), ConnSettForm::zeroClockText());
}

void TestSystemForms::exitYesEndsEventLoopAndNoGoesBack()
{
    auto *form = place(new ExitForm);
    QSignalSpy back(form, &ExitForm::backClick);
    emit form->noButton()->clicked();
    QCOMPARE(back.count(), 1);
    // A close request is answered like No, with backClick.
    emit form->closeRequested();
    QCOMPARE(back.count(), 2);

    QEventLoop loop;
    // The click is queued so it runs inside loop.exec; Yes must end that loop with code 0, and the
    // second timer ends it with 99 after ten seconds if Yes does not.
    QTimer::singleShot(0, form->yesButton(), &NIconWidget::clicked);
    QTimer::singleShot(10000, &loop, [&loop]() { loop.exit(99); });
    QCOMPARE(loop.exec(), 0);
    // Yes does not emit backClick.
    QCOMPARE(back.count(), 2);
    QCOMPARE(form->title(), NCoreApp::instance()->locale().text(61070));
}

void TestSystemForms::informationPageShowsProductAndContact()
{
    auto *form = place(new InfoForm);
    QSignalSpy close(form, &InfoForm::closeSignal);
    QCOMPARE(form->title(), NCoreApp::instance()->locale().text(61083));
    // The close button's click is passed on as closeSignal.
    emit form->closeButton()->clicked();
    QCOMPARE(close.count(), 1);
}

QTEST_MAIN(TestSystemForms)
#include "tst_systemforms.moc"
