/*
 * Tests the toolkit's picture helpers and its icon, label, image, rectangle and form widgets. The
 * pure helpers are checked against numbers worked out by hand. NIconWidget layout is read back
 * through imageRect, textRect and captionBoxRect after the size, margins, mode, content or
 * geometry change. Drawing is checked by rendering a QGraphicsScene into an ARGB image and
 * sampling its pixels. Data-driven cases fill rows in a _data slot, and the slot of the same name
 * reads them with QFETCH; widgets added to a scene belong to that scene.
 */
#include "baseform.h"
#include "niconwidget.h"
#include "nimageutils.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "nrectwidget.h"
#include "scenefixture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

namespace {

// Returns a w by h ARGB32 picture of one colour, so any pixel of a scaled copy can be compared
// with that colour.
QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Draws the scene's top-left region of the given size 1:1 into a transparent image, so pixel (x,
// y) is scene point (x, y) and any uncovered pixel keeps alpha 0.
QImage renderScene(QGraphicsScene &scene, const QSize &size)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    scene.render(&p, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return img;
}

} // namespace

class TestNIconWidget : public QObject
{
    Q_OBJECT

private slots:
    void darkenHalvesChannelsKeepsAlpha();
    void grayUsesWeightedSum();
    void lightColorClampsAndIsOpaque();
    void fitSizeScalesBothWays_data();
    void fitSizeScalesBothWays();
    void percentConversionsRoundTrip();
    void loadImageFallsBackGracefully();
    void adjustSizeFollowsMode_data();
    void adjustSizeFollowsMode();
    void iconOnlyImageIsCentredAndFitted();
    void captionStripTakesBottomOfInnerBox();
    void stretchedImageFillsAreaAboveCaption();
    void textModePlacesTextRightOfImage();
    void geometryChangeRelaysOut();
    void pressedLookIsDarkenedAndDisabledLookGray();
    void highlightDrawsFrameAroundImage();
    void labelDrawsSingleLineUnlessWordWrap();
    void imageWidgetFillModes_data();
    void imageWidgetFillModes();
    void rectWidgetSetColorSetsSolidBrush();
    void baseFormPaintsNamedColourOrGradient();
};

// The expected values show channels halved with truncation and alpha kept: 201 / 2 = 100, 51 / 2 =
// 25 and 255 / 2 = 127, while alpha 77 and 255 pass through unchanged.
void TestNIconWidget::darkenHalvesChannelsKeepsAlpha()
{
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(201, 100, 51, 77));
    img.setPixel(1, 0, qRgba(255, 255, 255, 255));
    const QImage out = NImageUtils::darkenImage(img);
    QCOMPARE(out.pixel(0, 0), qRgba(100, 50, 25, 77));
    QCOMPARE(out.pixel(1, 0), qRgba(127, 127, 127, 255));
    // A null input must give a null result, not an empty picture of some size.
    QVERIFY(NImageUtils::darkenImage(QImage()).isNull());
}

void TestNIconWidget::grayUsesWeightedSum()
{
    QImage img(1, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(100, 200, 40, 90));
    // Gray is a weighted sum over 32 shifted right by 5: (1100 + 3200 + 200) >> 5 = 4500 / 32 =
    // 140, and alpha 90 is kept.
    const int g = (11 * 100 + 16 * 200 + 5 * 40) >> 5;
    QCOMPARE(NImageUtils::grayImage(img).pixel(0, 0), qRgba(g, g, g, 90));
}

void TestNIconWidget::lightColorClampsAndIsOpaque()
{
    // The expectations add 100 to each colour channel, clamp at 255 and force alpha to 255: 151 +
    // 100 = 251, 200 + 100 is clamped to 255, and alpha 10 becomes 255.
    QCOMPARE(NImageUtils::lightColor(QColor(66, 66, 151, 10)), QColor(166, 166, 251, 255));
    QCOMPARE(NImageUtils::lightColor(QColor(200, 0, 156)), QColor(255, 100, 255));
}

// Each row gives the picture size, the box, the horizontal and vertical margin totals, and the
// fitted size. For example, 200 x 100 in 100 x 100 is bound by width at scale 0.5, and 10 x 20 is
// scaled up by 5 to 50 x 100.
void TestNIconWidget::fitSizeScalesBothWays_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<qreal>("marginW");
    QTest::addColumn<qreal>("marginH");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("down, width bound") << QSize(200, 100) << QSizeF(100, 100) << 0.0 << 0.0 << QSizeF(100, 50);
    QTest::newRow("down, height bound") << QSize(100, 200) << QSizeF(100, 100) << 0.0 << 0.0 << QSizeF(50, 100);
    QTest::newRow("up") << QSize(10, 20) << QSizeF(100, 100) << 0.0 << 0.0 << QSizeF(50, 100);
    // Margins shrink the box to (60 - 20) x (50 - 10) = 40 x 40, so the 40 x 40 picture stays at
    // scale 1.
    QTest::newRow("margins") << QSize(40, 40) << QSizeF(60, 50) << 20.0 << 10.0 << QSizeF(40, 40);
    // For a null picture the result is a default QSizeF, which is -1 x -1.
    QTest::newRow("null image") << QSize() << QSizeF(100, 100) << 0.0 << 0.0 << QSizeF(-1, -1);
    // When the margins use up the whole width, the result collapses to 0 x 0 rather than going
    // negative.
    QTest::newRow("box no wider than margins") << QSize(40, 40) << QSizeF(10, 100) << 10.0 << 0.0 << QSizeF(0, 0);
}

void TestNIconWidget::fitSizeScalesBothWays()
{
    QFETCH(QSize, image);
    QFETCH(QSizeF, box);
    QFETCH(qreal, marginW);
    QFETCH(qreal, marginH);
    QFETCH(QSizeF, expected);
    // A default QSize is invalid, so that row passes a null QImage.
    const QImage img = image.isValid() ? solid(image.width(), image.height(), Qt::red) : QImage();
    QCOMPARE(NImageUtils::fitSize(img, box, marginW, marginH), expected);
}

void TestNIconWidget::percentConversionsRoundTrip()
{
    // 25% of 800 is 200 and 50% of 600 is 300, and the reverse call maps back. A zero-sized area
    // must give (0, 0) rather than dividing by zero.
    QCOMPARE(NImageUtils::percentToPoint(25, 50, 800, 600), QPointF(200, 300));
    QCOMPARE(NImageUtils::pointToPercent(200, 300, 800, 600), QPointF(25, 50));
    QCOMPARE(NImageUtils::pointToPercent(5, 5, 0, 0), QPointF(0, 0));
}

void TestNIconWidget::loadImageFallsBackGracefully()
{
    // A missing resource with no fallback loads null. With a fallback path the fallback file is
    // read instead, and a plain file path loads directly.
    QVERIFY(NImageUtils::loadImage(QStringLiteral(":/resources/definitely_missing.png")).isNull());
    const QString path = QDir::temp().filePath(QStringLiteral("hearthly_tk_fallback.png"));
    QVERIFY(solid(3, 2, Qt::blue).save(path));
    QCOMPARE(NImageUtils::loadImage(QStringLiteral(":/resources/missing.png"), path).size(), QSize(3, 2));
    QCOMPARE(NImageUtils::loadImage(path).size(), QSize(3, 2));
    QFile::remove(path);
}

void TestNIconWidget::adjustSizeFollowsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("keepsSize");
    // Rows with keepsSize expect adjustSize to leave the preset 11 x 13 alone, because there is no
    // image to size from.
    QTest::newRow("icon only") << int(NIconWidget::IconOnly) << true << QString() << false;
    QTest::newRow("icon only, null image") << int(NIconWidget::IconOnly) << false << QString() << true;
    QTest::newRow("caption") << int(NIconWidget::IconWithCaption) << true << QStringLiteral("Kitchen") << false;
    QTest::newRow("text") << int(NIconWidget::IconWithText) << true << QStringLiteral("21.5 C") << false;
    QTest::newRow("text, null image") << int(NIconWidget::IconWithText) << false << QStringLiteral("x") << true;
}

void TestNIconWidget::adjustSizeFollowsMode()
{
    QFETCH(int, mode);
    QFETCH(bool, withImage);
    QFETCH(QString, label);
    QFETCH(bool, keepsSize);
    NIconWidget w;
    // The horizontal margins add up to 6 and the vertical ones to 8, which is where the + 6 and +
    // 8 in the expected sizes come from.
    w.setMargins(2, 3, 4, 5);
    w.setSize(QSizeF(11, 13));
    w.setMode(mode);
    // Both caption and text are set so that every mode finds its label; only the one the mode uses
    // should change the size.
    w.setCaption(label);
    w.setText(label);
    if (withImage)
        w.setImage(solid(48, 32, Qt::green));
    w.adjustSize();
    if (keepsSize) {
        QCOMPARE(w.size(), QSizeF(11, 13));
        return;
    }
    const QSizeF textSize = QFontMetricsF(w.font()).boundingRect(QRectF(), Qt::TextDontClip, label).size();
    QSizeF expected;
    // IconOnly is the 48 x 32 image plus margins. The caption mode takes the wider of caption + 6
    // and the image, and adds a strip of at least 20 under the image. The text mode puts the text
    // width beside the image and keeps the image height.
    if (mode == NIconWidget::IconOnly)
        expected = QSizeF(48 + 6, 32 + 8);
    else if (mode == NIconWidget::IconWithCaption)
        expected = QSizeF(qMax(textSize.width() + 6, 48.0) + 6, qMax(textSize.height(), 20.0) + 32 + 8);
    else
        expected = QSizeF(48 + 6 + textSize.width(), 32 + 8);
    QCOMPARE(w.size(), expected);
}

void TestNIconWidget::iconOnlyImageIsCentredAndFitted()
{
    NIconWidget w;
    w.setImage(solid(40, 20, Qt::red));
    w.setSize(QSizeF(100, 100));
    // A 40 x 20 image in 100 x 100 scales by 2.5 to 100 x 50 and is centred vertically: (100 - 50)
    // / 2 = 25.
    QCOMPARE(w.imageRect(), QRectF(0, 25, 100, 50));
    w.setMargins(10, 10, 10, 10);
    // Lays out again at the current size so that the new margins take effect.
    w.layoutContent(w.size());
    // The inner box is 80 x 80 at (10, 10); scale 2 gives 80 x 40, with its top at 10 + (80 - 40)
    // / 2 = 30.
    QCOMPARE(w.imageRect(), QRectF(10, 30, 80, 40));
}

void TestNIconWidget::captionStripTakesBottomOfInnerBox()
{
    NIconWidget w;
    w.setMargins(4, 4, 4, 4);
    w.setMode(NIconWidget::IconWithCaption);
    w.setCaption(QStringLiteral("Hall"));
    w.setImage(solid(20, 20, Qt::red));
    w.setSize(QSizeF(100, 120));
    // The caption strip is as tall as the caption text, but never less than 20.
    const qreal strip =
        qMax(QFontMetricsF(w.font()).boundingRect(QRectF(), Qt::TextDontClip, w.caption()).height(), 20.0);
    // The strip spans the inner width 100 - 8 = 92 and sits at the bottom of the inner box, which
    // ends at 120 - 4 = 116.
    QCOMPARE(w.captionBoxRect(), QRectF(4, 116 - strip, 92, strip));
    // The text rect is the strip inset by 3 on each side, so x is 7 and the width is 86.
    QCOMPARE(w.textRect(), QRectF(7, 116 - strip, 86, strip));
    // The image area is the inner height 112 less the strip. The square picture takes the smaller
    // of the inner width and that height, and is centred both ways.
    const qreal area = 112 - strip;
    const qreal side = qMin(92.0, area);
    QCOMPARE(w.imageRect(), QRectF((100 - side) / 2, 4 + (area - side) / 2, side, side));
    // Without a caption the strip disappears and the image takes the whole inner box.
    w.setCaption(QString());
    QCOMPARE(w.captionBoxRect().height(), 0.0);
    // With the inner box 92 x 112, the image is 92 x 92 with its top at 4 + (112 - 92) / 2 = 14.
    QCOMPARE(w.imageRect(), QRectF(4, 14, 92, 92));
}

void TestNIconWidget::stretchedImageFillsAreaAboveCaption()
{
    NIconWidget w;
    w.setMode(NIconWidget::IconWithCaption);
    w.setCaption(QStringLiteral("Hall"));
    w.setSize(QSizeF(100, 120));
    // Passing true stretches the 20 x 10 picture over the whole area above the caption, ignoring
    // its aspect; with no margins that area starts at the origin.
    w.setImage(solid(20, 10, Qt::red), true);
    QCOMPARE(w.imageRect(), QRectF(0, 0, 100, 120 - w.captionBoxRect().height()));
}

void TestNIconWidget::textModePlacesTextRightOfImage()
{
    NIconWidget w;
    w.setMargins(2, 2, 2, 2);
    w.setMode(NIconWidget::IconWithText);
    w.setText(QStringLiteral("22 C"));
    w.setImage(solid(10, 10, Qt::red));
    w.setSize(QSizeF(200, 44));
    // Height 44 less the margins is 40, so the 10 x 10 picture becomes 40 x 40 at the inner left
    // edge. The text takes the rest of the inner width: 196 - 40 = 156.
    QCOMPARE(w.imageRect(), QRectF(2, 2, 40, 40));
    QCOMPARE(w.textRect(), QRectF(42, 2, 196 - 40, 40));
}

void TestNIconWidget::geometryChangeRelaysOut()
{
    NIconWidget w;
    w.setImage(solid(10, 10, Qt::red));
    w.setSize(QSizeF(50, 50));
    QCOMPARE(w.imageRect(), QRectF(0, 0, 50, 50));
    // setGeometry on its own must trigger layout: at 80 x 40 the square image becomes 40 x 40,
    // centred at (80 - 40) / 2 = 20. The rects are local, so the 5,5 position does not show in
    // them.
    w.setGeometry(5, 5, 80, 40);
    QCOMPARE(w.imageRect(), QRectF(20, 0, 40, 40));
}

void TestNIconWidget::pressedLookIsDarkenedAndDisabledLookGray()
{
    SceneFixture f(QSize(100, 100));
    auto *w = new NIconWidget;
    w->setImage(solid(10, 10, QColor(200, 100, 60)));
    w->setGeometry(0, 0, 100, 100);
    f.scene.addItem(w);
    // The centre pixel shows the image colour unchanged, then halved while pressed (100, 50, 30).
    QCOMPARE(renderScene(f.scene, QSize(100, 100)).pixelColor(50, 50), QColor(200, 100, 60));
    f.press(QPointF(50, 50));
    QCOMPARE(renderScene(f.scene, QSize(100, 100)).pixelColor(50, 50), QColor(100, 50, 30));
    // The release comes first so the disabled look is not mixed with the pressed one.
    f.release(QPointF(50, 50));
    w->setEnabled(false);
    // (2200 + 1600 + 300) >> 5 = 4100 / 32 = 128.
    const int g = (11 * 200 + 16 * 100 + 5 * 60) >> 5;
    QCOMPARE(renderScene(f.scene, QSize(100, 100)).pixelColor(50, 50), QColor(g, g, g));
}

void TestNIconWidget::highlightDrawsFrameAroundImage()
{
    QGraphicsScene scene(0, 0, 60, 60);
    auto *w = new NIconWidget;
    w->setImage(solid(10, 10, Qt::white));
    w->setMargins(10, 10, 10, 10);
    w->setGeometry(0, 0, 60, 60);
    scene.addItem(w);
    // With 10-pixel margins the image covers 10 to 50. Point (30, 10) is on its top edge: white
    // before highlighting, black once the frame is drawn, while the image centre stays white.
    QCOMPARE(renderScene(scene, QSize(60, 60)).pixelColor(30, 10), QColor(Qt::white));
    w->setHighlighted(true);
    const QImage img = renderScene(scene, QSize(60, 60));
    QCOMPARE(img.pixelColor(30, 10), QColor(Qt::black));
    QCOMPARE(img.pixelColor(30, 30), QColor(Qt::white));
}

void TestNIconWidget::labelDrawsSingleLineUnlessWordWrap()
{
    NLabelWidget label(QStringLiteral("one two three four five six seven"));
    // A new label defaults to 1-pixel margins, centred alignment and single-line flags;
    // setWordWrap swaps TextSingleLine for TextWordWrap.
    QCOMPARE(label.margins(), QMarginsF(1, 1, 1, 1));
    QCOMPARE(label.alignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(label.textFlags() & Qt::TextSingleLine, int(Qt::TextSingleLine));
    QCOMPARE(label.textFlags() & Qt::TextWordWrap, 0);
    label.setWordWrap(true);
    QCOMPARE(label.textFlags() & Qt::TextWordWrap, int(Qt::TextWordWrap));
    QCOMPARE(label.textFlags() & Qt::TextSingleLine, 0);

    // Rendered: wrapped text reaches a second line, single-line text does not.
    QGraphicsScene scene(0, 0, 80, 80);
    auto *l = new NLabelWidget(QStringLiteral("wwww wwww wwww wwww"));
    l->setTextColor(Qt::black);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(0, 0, 80, 80);
    scene.addItem(l);
    // Renders the scene and reports whether any pixel at or below row y0 has nonzero alpha.
    auto inkBelow = [&](int y0) {
        const QImage img = renderScene(scene, QSize(80, 80));
        for (int y = y0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (img.pixelColor(x, y).alpha() > 0)
                    return true;
        return false;
    };
    // One line spacing plus 2 rows of slack marks where a second line of text would start.
    const int lineHeight = int(QFontMetricsF(l->font()).lineSpacing()) + 2;
    // The test expects the four wide words not to fit 80 pixels on one line, so only word wrap
    // puts ink below the first line.
    QVERIFY(!inkBelow(lineHeight));
    l->setWordWrap(true);
    QVERIFY(inkBelow(lineHeight));
}

void TestNIconWidget::imageWidgetFillModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSizeF>("widget");
    QTest::addColumn<QRectF>("mapped");
    // A 100 x 50 image.
    QTest::newRow("stretch") << int(NImageWidget::Stretch) << QSizeF(200, 200) << QRectF(0, 0, 200, 200);
    QTest::newRow("fit, wide image") << int(NImageWidget::PreserveAspectFit) << QSizeF(200, 200)
                                     << QRectF(0, 50, 200, 100);
    // At 400 x 100 the ratios are 4 and 2. Fit uses 2, giving 200 x 100 at x (400 - 200) / 2 =
    // 100, while crop uses 4, giving 400 x 200 at y -50.
    QTest::newRow("fit, tall widget side")
        << int(NImageWidget::PreserveAspectFit) << QSizeF(400, 100) << QRectF(100, 0, 200, 100);
    QTest::newRow("crop, sides cut") << int(NImageWidget::PreserveAspectCrop) << QSizeF(200, 200)
                                     << QRectF(-100, 0, 400, 200);
    QTest::newRow("crop, top cut") << int(NImageWidget::PreserveAspectCrop) << QSizeF(400, 100)
                                   << QRectF(0, -50, 400, 200);
    // 300 x 150 has the picture's 2:1 aspect, so crop scales by 3 with no offset.
    QTest::newRow("crop, same aspect") << int(NImageWidget::PreserveAspectCrop) << QSizeF(300, 150)
                                       << QRectF(0, 0, 300, 150);
}

void TestNIconWidget::imageWidgetFillModes()
{
    QFETCH(int, mode);
    QFETCH(QSizeF, widget);
    QFETCH(QRectF, mapped);
    NImageWidget w;
    w.setImage(solid(100, 50, Qt::red));
    w.setSize(widget);
    // The fill mode is set after the size, and the transform must still follow it.
    w.setFillMode(NImageWidget::FillMode(mode));
    QCOMPARE(w.imageTransform().mapRect(QRectF(0, 0, 100, 50)), mapped);
}

void TestNIconWidget::rectWidgetSetColorSetsSolidBrush()
{
    NRectWidget r;
    // The default colour is white. setColor replaces even a patterned brush with a solid brush of
    // that colour.
    QCOMPARE(r.color(), QColor(Qt::white));
    r.setBrush(QBrush(Qt::red, Qt::Dense4Pattern));
    r.setColor(Qt::blue);
    QCOMPARE(r.brush(), QBrush(Qt::blue));
}

void TestNIconWidget::baseFormPaintsNamedColourOrGradient()
{
    QGraphicsScene scene(0, 0, 50, 100);
    auto *form = new BaseForm;
    form->setGeometry(0, 0, 50, 100);
    scene.addItem(form);
    // The default background is a gradient, and its middle pixel has alpha 200 and more blue than
    // red.
    QImage img = renderScene(scene, QSize(50, 100));
    // Gradient: alpha 200 everywhere, bluish in the middle.
    QCOMPARE(img.pixelColor(25, 50).alpha(), 200);
    QVERIFY(img.pixelColor(25, 50).blue() > img.pixelColor(25, 50).red());
    // A colour name replaces the gradient with that solid colour; turning background painting off
    // leaves the pixel transparent.
    form->setBackgroundColorName(QStringLiteral("darkred"));
    img = renderScene(scene, QSize(50, 100));
    QCOMPARE(img.pixelColor(25, 50), QColor(QStringLiteral("darkred")));
    form->setPaintBackground(false);
    img = renderScene(scene, QSize(50, 100));
    QCOMPARE(img.pixelColor(25, 50).alpha(), 0);
}

QTEST_MAIN(TestNIconWidget)
#include "tst_niconwidget.moc"
