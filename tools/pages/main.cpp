// hearthly-pages: opens a project folder as the panel does (settings, catalogue, page files), builds the content
// page with every room page and its widgets, and renders each page offscreen to a PNG file. The controller link
// is never started: the pages show the controls as they are before the first poll.
#include "extsceneswidget.h"
#include "exttoolwidget.h"
#include "maincontentform.h"
#include "maincontentworker.h"
#include "ncoreapp.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "roomformv1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QTextStream>

namespace {

// Builds "page-NNN[-caption].png". The caption is lower-cased, every run of characters that are
// not letters or digits becomes one hyphen, and hyphens at either end go. Index 7 with "Living
// Room (1st)" gives "living-room--1st-", then "living-room-1st", so
// "page-007-living-room-1st.png". A caption with no letters or digits gives "page-007.png".
QString fileNameFor(int index, const QString &caption)
{
    QString name = caption.toLower();
    for (QChar &c : name) {
        // isLetterOrNumber is Unicode-aware, so non-Latin letters are kept.
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    }
    // A single replace pass turns "---" into "--", so the loop runs until no pair is left.
    while (name.contains(QLatin1String("--")))
        name.replace(QLatin1String("--"), QLatin1String("-"));
    if (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    // The index is zero-padded to three digits so the files sort in page order. From 1000 on it
    // simply grows wider.
    return QStringLiteral("page-%1%2.png")
        .arg(index, 3, 10, QLatin1Char('0'))
        .arg(name.isEmpty() ? QString() : QLatin1Char('-') + name);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders every page of a Hearthly project (home, overviews, floors and rooms) to PNG files. The project's "
        "settings and modified pages are written back to its folder on exit: render a copy."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project folder (with config.xml)."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("Folder for the PNG files."));
    QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Scene size (default 1024x768)."),
                                  QStringLiteral("WxH"), QStringLiteral("1024x768"));
    QCommandLineOption systemOption(QStringLiteral("system"), QStringLiteral("Render the fixed system pages too."));
    parser.addOption(sizeOption);
    QCommandLineOption dialogOption(QStringLiteral("dialogs"),
                                    QStringLiteral("Also render each room page with its save-scene dialog open."));
    // Camera tiles show a picture only once their stream has delivered one.
    QCommandLineOption settleOption(QStringLiteral("settle"),
                                    QStringLiteral("Let each page run this many ms before it is rendered (default 0)."),
                                    QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOption(systemOption);
    parser.addOption(dialogOption);
    parser.addOption(settleOption);
    // process() ends the program itself on --help or an unknown option.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) {
        err << "usage: hearthly-pages [--size WxH] [--system] [--settle MS] PROJECT_DIR OUTPUT_DIR\n";
        return 2;
    }
    // A size without a second part, such as "1280", yields an empty height. That converts to 0 and
    // is rejected below.
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    if (width < 320 || height < 240 || width > 8192 || height > 8192) {
        err << "bad size " << parser.value(sizeOption) << "\n";
        return 2;
    }
    QDir outDir(args.at(1));
    // mkpath(".") creates the output folder itself, with any missing parents.
    if (!outDir.mkpath(QStringLiteral("."))) {
        err << "cannot create " << outDir.path() << "\n";
        return 1;
    }

    NResources::init();
    NCoreApp *core = NCoreApp::instance();
    if (!core->loadProject(QDir(args.at(0)).absolutePath())) {
        err << "no project in " << args.at(0) << "\n";
        return 1;
    }

    // The scene rectangle equals the image size, so render() maps scene to image one to one.
    QGraphicsScene scene(0, 0, width, height);
    scene.setItemIndexMethod(QGraphicsScene::NoIndex); // as the panel's view
    auto *content = new MainContentForm;
    scene.addItem(content);
    content->setGeometry(0, 0, width, height);
    content->setNavigationBarVisible(!core->settings().value(NAppSettings::HideNavigationBar).toBool());
    content->buildPages(&core->rooms());
    NStackWidget *stack = content->pageStack();
    // Stack indexes below HomeIndex hold the fixed system pages; they are rendered only with
    // --system.
    const int first = parser.isSet(systemOption) ? 0 : int(MainContentWorker::HomeIndex);

    int failures = 0;
    for (int i = first; i < stack->count(); ++i) {
        // Switching the page and processing events lets it lay out and paint before the capture.
        stack->setCurrentIndex(i);
        QCoreApplication::processEvents();
        // A value that is not a number reads as 0 and skips settling, and waits are capped at one
        // minute. The local loop keeps timers and streams running during the wait.
        if (parser.value(settleOption).toInt() > 0) {
            QEventLoop settle;
            QTimer::singleShot(qMin(parser.value(settleOption).toInt(), 60000), &settle, &QEventLoop::quit);
            settle.exec();
        }
        // Pages that are not room pages have no caption of their own and are named "system", e.g.
        // page-000-system.png.
        auto *room = qobject_cast<RoomFormV1 *>(stack->widget(i));
        const QString caption = room ? room->caption() : QStringLiteral("system");
        const auto render = [&](const QString &fileName) {
            // Each capture starts from a fresh black image, so nothing of the previous page shows
            // through transparent areas.
            QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The whole scene is drawn. The stack shows only its current page, plus the dialog
            // when one is open.
            scene.render(&painter, QRectF(0, 0, width, height), scene.sceneRect());
            painter.end();
            const QString path = outDir.filePath(fileName);
            if (image.save(path)) {
                out << path << ": " << caption << "\n";
            } else {
                err << "failed to write " << path << "\n";
                ++failures;
            }
        };
        render(fileNameFor(i, caption));
        // A second image is made only for room pages whose scene bar and Save button are visible.
        // Its name gets "-save-scene" after the caption, e.g. page-007-kitchen-save-scene.png.
        if (room && parser.isSet(dialogOption) && room->scenesBar()->isVisible() &&
            room->scenesBar()->button(ExtScenesWidget::Save)->isVisible()) {
            // SceneSave is called and events are processed before the capture. DialogDontSave is
            // called afterwards, so the next page is captured without it.
            room->SceneSave();
            QCoreApplication::processEvents();
            render(fileNameFor(i, caption + QStringLiteral(" save scene")));
            room->DialogDontSave();
        }
    }
    // The pages go before the core object: they disconnect from its controller when deleted.
    delete content;
    // A failed write does not stop the loop; it only turns the exit status to 1.
    return failures == 0 ? 0 : 1;
}
