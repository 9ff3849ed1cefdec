// The project list of the menu: listing, opening and deleting projects of the data directory, and adding one by
// downloading a project archive made with Info-ZIP zip from an HTTP server on 127.0.0.1.

#include "httpfixture.h"
#include "ncoreapp.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nquickview.h"
#include "nresources.h"
#include "openmenuform.h"
#include "openmenuprojectcell.h"
#include "projectbuilder.h"
#include "projectstorage.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TestFiles::readFile;
using TestFiles::writeFile;

} // namespace

// Each test starts from an empty data directory and a new OpenMenuForm set as the content of one
// shared NQuickView. The HTTP fixture listens for the whole run, so its request count grows across
// tests and is only ever compared as a difference.
class TestOpenMenuForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyListShowsLabelAndDisablesButtons();
    void projectsAreListedAndOpenedByName();
    void deleteAsksThenRemovesTheProject();
    void wrongSuffixIsRefusedBeforeAnyRequest_data();
    void wrongSuffixIsRefusedBeforeAnyRequest();
    void downloadUnpacksIntoDataDirectoryAndRefreshes();
    void progressWithoutTotalShowsReceivedOnly_data();
    void progressWithoutTotalShowsReceivedOnly();
    void failedDownloadShowsErrorAndKeepsList_data();
    void failedDownloadShowsErrorAndKeepsList();
    void corruptArchiveAddsNothing();
    void defaultUrlIsAPlaceholderThatIsNeverContacted();

private:
    // Returns an empty array when the project cannot be built or zip fails, so callers check the
    // result with QVERIFY before serving it.
    QByteArray zipProject(const QString &name, int payloadBytes = 0);

    // The documents location given to ProjectStorage; projects live in its "hearthly" folder, kept
    // in m_dataDir.
    QTemporaryDir m_documents;
    // Holds the zip sources and archives outside the data directory, so they never show up in the
    // project list.
    QTemporaryDir m_work;
    QString m_dataDir;
    HttpFixture m_http;
    QScopedPointer<NQuickView> m_view;
    // Replaced by init before each test, so it always points at that test's form.
    OpenMenuForm *m_form = nullptr;
};

void TestOpenMenuForm::initTestCase()
{
    // The data directory is made here, so the first test lists a folder that exists but is empty.
    // The last check confirms that the view built here is the one NQuickView::current() returns.
    NResources::init();
    NCoreApp::instance();
    QVERIFY(m_documents.isValid() && m_work.isValid());
    m_dataDir = m_documents.path() + QStringLiteral("/hearthly");
    QVERIFY(QDir().mkpath(m_dataDir));
    ProjectStorage::setDocumentsLocation(m_documents.path());
    QVERIFY(m_http.listen());
    m_view.reset(new NQuickView);
    m_view->resize(1024, 768);
    QCOMPARE(NQuickView::current(), m_view.data());
}

void TestOpenMenuForm::init()
{
    // Only what ProjectStorage lists as a project is removed here. Tests that create other entries
    // remove them themselves, because corruptArchiveAddsNothing expects the directory to hold no
    // entry at all.
    for (const QString &name : ProjectStorage::projectNames())
        ProjectStorage::removeProject(name);
    m_form = new OpenMenuForm;
    m_view->setContent(m_form);
}

// A project folder zipped by Info-ZIP, as a download server would hold it; payloadBytes adds a stored file of
// random bytes so the archive has a known size.
QByteArray TestOpenMenuForm::zipProject(const QString &name, int payloadBytes)
{
    // The source folder is per name and is wiped first, so a second call with the same name starts
    // from nothing. For example, both rows of progressWithoutTotalShowsReceivedOnly build
    // villa.hrp.
    const QString source = m_work.path() + QStringLiteral("/src-") + name;
    QDir(source).removeRecursively();
    // The project sits one level below the folder zip runs in, so the archive's paths begin with
    // the project folder, such as cottage.hrp/main_config.xml. Unpacked into the data directory,
    // this gives the cottage.hrp folder that the download test reads.
    ProjectBuilder project(source + QLatin1Char('/') + name);
    project.config({{QStringLiteral("ipaddress"), QStringLiteral("127.0.0.1")}})
        .page(QStringLiteral("main_config.xml"), QString(), QStringLiteral("name=\"home\" textB=\"Home\""));
    if (payloadBytes > 0) {
        QByteArray noise(payloadBytes, Qt::Uninitialized);
        // A fixed seed gives the same bytes on every run, so the archive size is the same each
        // time.
        QRandomGenerator generator(7);
        for (char &c : noise)
            c = char(generator.bounded(256));
        project.file(QStringLiteral("img/noise.bin"), noise);
    }
    if (!project.isValid())
        return QByteArray();
    const QString archive = m_work.path() + QLatin1Char('/') + name + QStringLiteral(".hrpa");
    // zip adds to an archive that already exists rather than replacing it, so an earlier archive
    // of the same name is deleted first.
    QFile::remove(archive);
    QProcess zip;
    zip.setWorkingDirectory(source);
    // -q keeps zip quiet, -r recurses into the project folder and -0 stores without compression,
    // so the archive is the payload plus its headers.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-0"), archive, name});
    // A zip that cannot start, runs past 30 seconds or exits non-zero all give the empty result.
    if (!zip.waitForFinished(30000) || zip.exitCode() != 0)
        return QByteArray();
    return readFile(archive);
}

void TestOpenMenuForm::emptyListShowsLabelAndDisablesButtons()
{
    QCOMPARE(m_form->rowCount(), 0);
    QVERIFY(m_form->emptyLabel()->isVisible());
    QCOMPARE(m_form->emptyLabel()->text(),
             QStringLiteral("Project list is empty.\r\nPress Add... button to add a new project."));
    QVERIFY(!m_form->openButton()->isEnabled());
    QVERIFY(!m_form->deleteButton()->isEnabled());
    QVERIFY(m_form->addButton()->isEnabled());
    QSignalSpy open(m_form, &OpenMenuForm::openProject);
    // The slot is called directly, with the button disabled, to show that it emits nothing when no
    // row is selected.
    m_form->OpenClicked();
    QCOMPARE(open.count(), 0);
}

void TestOpenMenuForm::projectsAreListedAndOpenedByName()
{
    // Two project folders differing in case, a folder without the suffix and a plain file with it.
    // Only the two .hrp folders are listed, sorted without regard to case: "alpha" comes before
    // "Beta", where plain byte order would put "Beta" first.
    QVERIFY(QDir().mkpath(m_dataDir + QStringLiteral("/Beta.hrp")));
    QVERIFY(QDir().mkpath(m_dataDir + QStringLiteral("/alpha.hrp")));
    QVERIFY(QDir().mkpath(m_dataDir + QStringLiteral("/notes")));
    QVERIFY(writeFile(m_dataDir + QStringLiteral("/file.hrp"), "a file"));
    m_form->refreshList();
    QCOMPARE(m_form->projectNames(), (QStringList{"alpha.hrp", "Beta.hrp"}));
    QVERIFY(!m_form->emptyLabel()->isVisible());
    QCOMPARE(m_form->cell(1)->name(), QStringLiteral("Beta.hrp"));
    QCOMPARE(m_form->cell(1)->height(), qreal(OpenMenuForm::RowHeight));

    // Emitting the cell's clicked signal is what selects its row and enables Open and Delete.
    emit m_form->cell(1)->clicked();
    QCOMPARE(m_form->selectedRow(), 1);
    QVERIFY(m_form->cell(1)->isSelected());
    QVERIFY(m_form->openButton()->isEnabled());
    QVERIFY(m_form->deleteButton()->isEnabled());

    QSignalSpy open(m_form, &OpenMenuForm::openProject);
    QSignalSpy back(m_form, &OpenMenuForm::backSignal);
    // Open emits openProject with the selected name, and backSignal once.
    emit m_form->openButton()->clicked();
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.first().first().toString(), QStringLiteral("Beta.hrp"));
    QCOMPARE(back.count(), 1);
    // The two entries that are not projects are removed here, because init does not remove them.
    QFile::remove(m_dataDir + QStringLiteral("/file.hrp"));
    QDir(m_dataDir + QStringLiteral("/notes")).removeRecursively();
}

void TestOpenMenuForm::deleteAsksThenRemovesTheProject()
{
    // The project holds a file, so deleting it must remove a non-empty folder.
    QVERIFY(writeFile(m_dataDir + QStringLiteral("/old.hrp/config.xml"), "<config/>"));
    QVERIFY(QDir().mkpath(m_dataDir + QStringLiteral("/keep.hrp")));
    m_form->refreshList();
    // The row is looked up by name because the list is sorted.
    m_form->selectRow(m_form->projectNames().indexOf(QStringLiteral("old.hrp")));

    m_form->DeleteClicked();
    QVERIFY(m_view->isMessageBoxVisible());
    QCOMPARE(m_form->messageText(), QStringLiteral("Are you sure remove the project: old.hrp"));
    // Closing the box is the No answer: the project and its file stay.
    m_form->closeMessageBox(); // No
    QVERIFY(!m_view->isMessageBoxVisible());
    QVERIFY(QFile::exists(m_dataDir + QStringLiteral("/old.hrp/config.xml")));

    m_form->DeleteClicked();
    m_form->confirmDelete(); // Yes
    QVERIFY(!m_view->isMessageBoxVisible());
    QVERIFY(!QFileInfo::exists(m_dataDir + QStringLiteral("/old.hrp")));
    QCOMPARE(m_form->projectNames(), QStringList{"keep.hrp"});
    // After a delete no row is selected, so Open and Delete are disabled again even though
    // keep.hrp remains.
    QVERIFY(!m_form->openButton()->isEnabled());
    QVERIFY(!m_form->deleteButton()->isEnabled());
}

void TestOpenMenuForm::wrongSuffixIsRefusedBeforeAnyRequest_data()
{
    // Only a path whose last suffix is .hrpa is accepted. A suffix in the query string does not
    // count, and the .hrp folder suffix is not an archive.
    QTest::addColumn<QString>("path");
    QTest::newRow("zip") << QStringLiteral("/ftp/demo.zip");
    QTest::newRow("hrpa followed by another suffix") << QStringLiteral("/ftp/demo.hrpa.zip");
    QTest::newRow("no suffix") << QStringLiteral("/ftp/demo");
    QTest::newRow("suffix only in the query") << QStringLiteral("/ftp/demo.php?file=demo.hrpa");
    QTest::newRow("project folder suffix") << QStringLiteral("/ftp/demo.hrp");
}

void TestOpenMenuForm::wrongSuffixIsRefusedBeforeAnyRequest()
{
    QFETCH(QString, path);
    const int before = m_http.requestCount();
    // Add opens the message box with an editor already holding the current project URL.
    m_form->AddClicked();
    QVERIFY(m_view->isMessageBoxVisible());
    QVERIFY(m_form->urlEditor());
    QCOMPARE(m_form->urlEditor()->text(), m_form->projectUrl());
    m_form->acceptUrl(m_http.url(path));
    QCOMPARE(m_form->messageText(), QStringLiteral("Unsupported extension!"));
    QVERIFY(!m_form->isDownloading());
    // The wait gives any request that slipped out time to reach the fixture before the count is
    // compared.
    QTest::qWait(100);
    QCOMPARE(m_http.requestCount(), before);
    // The refused URL is still stored, so the next Add offers it again.
    QCOMPARE(m_form->projectUrl(), m_http.url(path));
}

void TestOpenMenuForm::downloadUnpacksIntoDataDirectoryAndRefreshes()
{
    const QByteArray archive = zipProject(QStringLiteral("cottage.hrp"));
    QVERIFY(!archive.isEmpty());
    m_http.serve(QStringLiteral("/ftp/cottage.hrpa"), archive);
    QVERIFY(QDir().mkpath(m_dataDir + QStringLiteral("/other.hrp")));
    m_form->refreshList();

    m_form->acceptUrl(m_http.url(QStringLiteral("/ftp/cottage.hrpa")));
    // The download has started by the time acceptUrl returns, with its progress shown in the
    // message box.
    QVERIFY(m_form->isDownloading());
    QVERIFY(m_view->isMessageBoxVisible());
    QVERIFY(m_form->progressText().startsWith(QStringLiteral("Loading")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->isDownloading(), 15000);
    QVERIFY(!m_view->isMessageBoxVisible());
    // The unpacked project joins the list in sorted order next to the one already there.
    QCOMPARE(m_form->projectNames(), (QStringList{"cottage.hrp", "other.hrp"}));
    QVERIFY(readFile(m_dataDir + QStringLiteral("/cottage.hrp/main_config.xml")).contains("textB=\"Home\""));
    QVERIFY(QFile::exists(m_dataDir + QStringLiteral("/cottage.hrp/config.xml")));
    // An archive of a few kilobytes divided by 1048576 rounds to 0.00, so both the received and
    // the total figures read 0.00.
    QCOMPARE(m_form->lastProgressText(), QStringLiteral("Loading 0.00 from 0.00 MB"));
}

void TestOpenMenuForm::progressWithoutTotalShowsReceivedOnly_data()
{
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown total") << false << QStringLiteral("Loading 1.50 MB");
    QTest::newRow("known total") << true << QStringLiteral("Loading 1.50 from 1.50 MB");
}

void TestOpenMenuForm::progressWithoutTotalShowsReceivedOnly()
{
    QFETCH(bool, withLength);
    QFETCH(QString, expected);
    // 1.5 MB of stored noise: the archive is 1.50 MB give or take its headers.
    const QByteArray archive = zipProject(QStringLiteral("villa.hrp"), 1572864 - 700);
    QVERIFY(!archive.isEmpty());
    // This check keeps both expected strings valid: the whole archive must round to 1.50 MB.
    QCOMPARE(QString::number(archive.size() / 1048576.0, 'f', 2), QStringLiteral("1.50"));
    // Each row serves its archive on its own path; the third argument of serve says whether a
    // length is sent.
    const QString path = withLength ? QStringLiteral("/a/villa.hrpa") : QStringLiteral("/b/villa.hrpa");
    m_http.serve(path, archive, withLength);
    m_form->acceptUrl(m_http.url(path));
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->isDownloading(), 15000);
    QCOMPARE(m_form->lastProgressText(), expected);
    // The stored payload comes out with its exact size, 1572864 − 700 bytes.
    QCOMPARE(QFileInfo(m_dataDir + QStringLiteral("/villa.hrp/img/noise.bin")).size(), qint64(1572864 - 700));
}

void TestOpenMenuForm::failedDownloadShowsErrorAndKeepsList_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("not found") << QStringLiteral("missing");
    QTest::newRow("connection refused") << QStringLiteral("refused");
}

void TestOpenMenuForm::failedDownloadShowsErrorAndKeepsList()
{
    QFETCH(QString, url);
    QVERIFY(QDir().mkpath(m_dataDir + QStringLiteral("/mine.hrp")));
    m_form->refreshList();
    // A path the fixture never served, which gives the not-found case.
    QString address = m_http.url(QStringLiteral("/ftp/missing.hrpa"));
    if (url == QLatin1String("refused")) {
        // A port that was just free on the loopback: nothing listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        address = QStringLiteral("http://127.0.0.1:%1/demo.hrpa").arg(probe.serverPort());
        // Closing the probe frees the port again, so the download connects to a port with no
        // listener.
        probe.close();
    }
    m_form->acceptUrl(address);
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->isDownloading(), 15000);
    // Not found and connection refused both end in the same message.
    QCOMPARE(m_form->messageText(), QStringLiteral("Download error! Check the internet connection."));
    QVERIFY(m_view->isMessageBoxVisible());
    QCOMPARE(m_form->projectNames(), QStringList{"mine.hrp"});
    // Closes the box the error left open.
    m_form->closeMessageBox();
}

void TestOpenMenuForm::corruptArchiveAddsNothing()
{
    // The bytes begin with the zip local-file signature, but no valid archive follows.
    m_http.serve(QStringLiteral("/bad.hrpa"), QByteArray("PK\x03\x04 this is no archive", 24));
    m_form->acceptUrl(m_http.url(QStringLiteral("/bad.hrpa")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->isDownloading(), 15000);
    QVERIFY(m_form->projectNames().isEmpty());
    QVERIFY(m_form->emptyLabel()->isVisible());
    // A failed unpack must not leave a partial project folder or any other entry behind.
    QCOMPARE(QDir(m_dataDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestOpenMenuForm::defaultUrlIsAPlaceholderThatIsNeverContacted()
{
    // The URL is only parsed here, never requested; its host lies under the reserved .example
    // domain.
    const QUrl url(m_form->projectUrl());
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QVERIFY(url.host().endsWith(QLatin1String(".example")));
    QCOMPARE(url.path(), QStringLiteral("/ftp/demo.hrpa"));
}

QTEST_MAIN(TestOpenMenuForm)
#include "tst_openmenuform.moc"
