/*
 * Builds a fixed column of nine tool buttons indexed by the Button enum, and forwards each click
 * to its own signal through a slot of the matching name. arrange stacks the visible buttons across
 * the bar's width and sets the bar's height to fit them; it runs after a button is shown or hidden
 * and after the width changes. Catalogue captions are refreshed on each locale change; the four
 * scene buttons instead get numbered captions once, at construction.
 */
#include "extsceneswidget.h"

#include "controlimages.h"
#include "controltexts.h"
#include "exttoolwidget.h"
#include "textcatalogue.h"

namespace {
// 0 means the caption does not come from the catalogue.
const int kTextIds[ExtScenesWidget::ButtonCount] = {61140, 0, 0, 0, 0, 61141, 61142, 61143, 61144};
} // namespace

ExtScenesWidget::ExtScenesWidget(QGraphicsItem *parent) : NGraphicsWidget(parent)
{
    setMargins(5, 0, 5, 0);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    for (int i = 0; i < ButtonCount; ++i) {
        // The buttons are children of this bar, indexed by Button.
        auto *button = new ExtToolWidget(true, this);
        button->setFont(font);
        m_buttons[i] = button;
    }
    m_buttons[AllOn]->setImage(ControlImages::image(QStringLiteral(":/resources/power_on.png")));
    m_buttons[AllOff]->setImage(ControlImages::image(QStringLiteral(":/resources/power_off.png")));
    m_buttons[Dependencies]->setImage(ControlImages::image(QStringLiteral(":/resources/gear.png")));
    // Checkable, so this button holds an on or off state between clicks.
    m_buttons[Dependencies]->setCheckable(true);
    for (int scene = 1; scene <= 4; ++scene)
        setSceneCaption(scene, ControlTexts::text(61192) + QLatin1Char(' ') + QString::number(scene));

    connect(m_buttons[HeatOnOff], &NBaseWidget::clicked, this, &ExtScenesWidget::AllHeatOnOff);
    connect(m_buttons[Scene1], &NBaseWidget::clicked, this, &ExtScenesWidget::GlobalScene1);
    connect(m_buttons[Scene2], &NBaseWidget::clicked, this, &ExtScenesWidget::GlobalScene2);
    connect(m_buttons[Scene3], &NBaseWidget::clicked, this, &ExtScenesWidget::GlobalScene3);
    connect(m_buttons[Scene4], &NBaseWidget::clicked, this, &ExtScenesWidget::GlobalScene4);
    connect(m_buttons[AllOn], &NBaseWidget::clicked, this, &ExtScenesWidget::GlobalAllOn);
    connect(m_buttons[AllOff], &NBaseWidget::clicked, this, &ExtScenesWidget::GlobalAllOff);
    connect(m_buttons[Save], &NBaseWidget::clicked, this, &ExtScenesWidget::SceneSave);
    connect(m_buttons[Dependencies], &NBaseWidget::clicked, this, &ExtScenesWidget::EditDependance);
    connect(ControlTexts::catalogue(), &TextCatalogue::changedLocale, this, &ExtScenesWidget::changedLocale);
    // The fixed width is set before the first arrange, so the buttons are laid out at their final
    // width.
    setWidth(130);
    retranslate();
    arrange();
}

ExtScenesWidget::~ExtScenesWidget() = default;

void ExtScenesWidget::retranslate()
{
    if (!acceptLanguage(ControlTexts::language()))
        return;
    for (int i = 0; i < ButtonCount; ++i) {
        // kTextIds follows the Button order, so HeatOnOff and AllOn through Dependencies take
        // catalogue captions and the four scene buttons are left alone.
        if (kTextIds[i] == 0)
            continue;
        QString text = ControlTexts::text(kTextIds[i]);
        // Turns CRLF line breaks into single newlines for multi-line captions.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_buttons[i]->setCaption(text);
    }
}

ExtToolWidget *ExtScenesWidget::button(int which) const
{
    return which >= 0 && which < ButtonCount ? m_buttons[which] : nullptr;
}

void ExtScenesWidget::setButtonVisible(int which, bool visible)
{
    // Out-of-range indices and unchanged visibility do nothing, so no relayout happens.
    if (which < 0 || which >= ButtonCount || m_buttons[which]->isVisible() == visible)
        return;
    m_buttons[which]->setVisible(visible);
    arrange();
}

void ExtScenesWidget::setSceneCaption(int scene, const QString &caption)
{
    if (scene >= 1 && scene <= 4)
        m_buttons[Scene1 + scene - 1]->setCaption(caption);
}

void ExtScenesWidget::arrange()
{
    const QMarginsF m = margins();
    // Starts one gap from the top and leaves a gap after each button. With all nine visible the
    // height is 4 + 9 × 48 = 436. The button width is clamped at 0 when the margins exceed the bar
    // width.
    qreal y = Spacing;
    for (ExtToolWidget *button : m_buttons) {
        // Hidden bars report their buttons invisible too; isVisibleTo asks about the button's own flag.
        if (!button->isVisibleTo(this))
            continue;
        button->setGeometry(m.left(), y, qMax<qreal>(0, width() - m.left() - m.right()), ButtonHeight);
        y += ButtonHeight + Spacing;
    }
    setHeight(y);
}

void ExtScenesWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // arrange changes only the height, so its own setHeight does not trigger it again.
    if (newGeometry.width() != oldGeometry.width())
        arrange();
}

void ExtScenesWidget::GlobalScene1()
{
    emit GlobalScene1Click();
}

void ExtScenesWidget::GlobalScene2()
{
    emit GlobalScene2Click();
}

void ExtScenesWidget::GlobalScene3()
{
    emit GlobalScene3Click();
}

void ExtScenesWidget::GlobalScene4()
{
    emit GlobalScene4Click();
}

void ExtScenesWidget::GlobalAllOn()
{
    emit GlobalAllOnClick();
}

void ExtScenesWidget::GlobalAllOff()
{
    emit GlobalAllOffClick();
}

void ExtScenesWidget::SceneSave()
{
    emit SceneSaveClick();
}

void ExtScenesWidget::EditDependance()
{
    emit EditDependanceClick();
}

void ExtScenesWidget::AllHeatOnOff()
{
    emit AllHeatOnOffClick();
}

void ExtScenesWidget::changedLocale(QString locale)
{
    // The locale argument is not used; retranslate reads the language itself.
    Q_UNUSED(locale)
    retranslate();
}
