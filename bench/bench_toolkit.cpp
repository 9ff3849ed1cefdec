// Toolkit painting and layout cost.
//
// Paints a 1024 x 768 panel scene of 200 captioned icon widgets in a grid layout plus 20 labels into a QImage, and,
// in the same run, the same picture built from plain QGraphicsPixmapItem / QGraphicsSimpleTextItem items. The
// ratio of the two is printed at the end (target: the toolkit within 1.5x of the plain items). Also times one
// relayout of a 10 x 10 grid of icon widgets on a resize.
//
// Run: cmake --build build --target bench_toolkit && ./build/bench/bench_toolkit
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "ratioreporter.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kLabels = 20;
constexpr QSize kPanel(1024, 768);
constexpr qreal kGridHeight = 700;

// A 48 x 48 round icon with an alpha edge, like the interface images.
QImage makeIcon(int i)
{
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 220));
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(QRectF(3, 3, 42, 42));
    return img;
}

QString captionFor(int i)
{
    return QStringLiteral("Lamp %1").arg(i + 1);
}

struct ToolkitScene
{
    QGraphicsScene scene;
    NGridLayout *grid = nullptr;
    ToolkitScene()
    {
        scene.setSceneRect(0, 0, kPanel.width(), kPanel.height());
        grid = new NGridLayout;
        for (int c = 0; c < kColumns; ++c)
            grid->setColumnWidth(c, 0);
        for (int r = 0; r < kRows; ++r)
            grid->setRowHeight(r, 0);
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto *icon = new NIconWidget;
            icon->setMode(NIconWidget::IconWithCaption);
            icon->setCaption(captionFor(i));
            icon->setImage(makeIcon(i));
            grid->addItem(icon, i / kColumns, i % kColumns);
        }
        grid->setGeometry(0, 0, kPanel.width(), kGridHeight);
        scene.addItem(grid);
        const qreal w = qreal(kPanel.width()) / kLabels;
        for (int i = 0; i < kLabels; ++i) {
            auto *label = new NLabelWidget(QStringLiteral("%1 C").arg(20 + i));
            label->setGeometry(i * w, kGridHeight, w, kPanel.height() - kGridHeight);
            scene.addItem(label);
        }
    }
};

// The same picture from the platform's plain items: each icon pre-scaled to the size the toolkit draws it at, each
// caption and label a simple text item at the same place.
struct PlainScene
{
    QGraphicsScene scene;
    PlainScene(const ToolkitScene &reference)
    {
        scene.setSceneRect(0, 0, kPanel.width(), kPanel.height());
        const QList<NGridLayout::Cell> cells = reference.grid->cells();
        for (int i = 0; i < cells.size(); ++i) {
            auto *icon = static_cast<NIconWidget *>(cells.at(i).item);
            const QRectF imageRect = icon->imageRect().translated(icon->pos());
            const QPixmap pixmap = QPixmap::fromImage(
                makeIcon(i).scaled(imageRect.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            auto *pix = scene.addPixmap(pixmap);
            pix->setPos(imageRect.topLeft());
            auto *text = scene.addSimpleText(captionFor(i), icon->font());
            text->setBrush(Qt::white);
            const QRectF textRect = icon->textRect().translated(icon->pos());
            text->setPos(textRect.center() - text->boundingRect().center());
        }
        const qreal w = qreal(kPanel.width()) / kLabels;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        for (int i = 0; i < kLabels; ++i) {
            auto *text = scene.addSimpleText(QStringLiteral("%1 C").arg(20 + i), font);
            text->setBrush(Qt::white);
            text->setPos(i * w + (w - text->boundingRect().width()) / 2,
                         kGridHeight + (kPanel.height() - kGridHeight - text->boundingRect().height()) / 2);
        }
    }
};

void paintInto(QGraphicsScene &scene, QImage &target)
{
    target.fill(QColor(40, 60, 90));
    QPainter painter(&target);
    scene.render(&painter, QRectF(QPointF(0, 0), kPanel), scene.sceneRect());
}

std::unique_ptr<ToolkitScene> &toolkitScene()
{
    static std::unique_ptr<ToolkitScene> scene;
    if (!scene)
        scene = std::make_unique<ToolkitScene>();
    return scene;
}

void BM_PaintToolkitScene(benchmark::State &state)
{
    ToolkitScene &s = *toolkitScene();
    QImage target(kPanel, QImage::Format_ARGB32_Premultiplied);
    paintInto(s.scene, target);
    for (auto _ : state) {
        paintInto(s.scene, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintToolkitScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PaintPlainScene(benchmark::State &state)
{
    PlainScene s(*toolkitScene());
    QImage target(kPanel, QImage::Format_ARGB32_Premultiplied);
    paintInto(s.scene, target);
    for (auto _ : state) {
        paintInto(s.scene, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintPlainScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_GridRelayoutOnResize(benchmark::State &state)
{
    NGridLayout grid;
    for (int c = 0; c < 10; ++c)
        grid.setColumnWidth(c, 0);
    for (int r = 0; r < 10; ++r)
        grid.setRowHeight(r, 0);
    for (int i = 0; i < 100; ++i) {
        auto *icon = new NIconWidget;
        icon->setMode(NIconWidget::IconWithCaption);
        icon->setCaption(captionFor(i));
        icon->setImage(makeIcon(i));
        grid.addItem(icon, i / 10, i % 10);
    }
    grid.setSize(QSizeF(1024, 700));
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        grid.setSize(wide ? QSizeF(1280, 800) : QSizeF(1024, 700));
    }
    state.counters["cells"] = 100;
}
BENCHMARK(BM_GridRelayoutOnResize)->Unit(benchmark::kMicrosecond);


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto toolkit = reporter.times.find("BM_PaintToolkitScene/min_time:1.000");
    const auto plain = reporter.times.find("BM_PaintPlainScene/min_time:1.000");
    // CPU time is the steadier figure on a shared machine; both are printed.
    if (toolkit != reporter.times.end() && plain != reporter.times.end() && plain->second.first > 0 &&
        plain->second.second > 0)
        std::printf("toolkit scene / plain items scene: %.2fx real time, %.2fx CPU time (target <= 1.50x)\n",
                    toolkit->second.first / plain->second.first, toolkit->second.second / plain->second.second);
    toolkitScene().reset();
    return 0;
}
