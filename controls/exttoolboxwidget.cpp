/*
 * Builds a fixed 210 by 76 toolbox: a bold title across the first grid row and three captioned
 * icon buttons in the second, one per 70-pixel column. Each button's clicked() goes through its
 * own slot to the matching add, delete or properties signal. The catalogue's changedLocale re-runs
 * retranslate(), so the captions follow the language.
 */
#include "exttoolboxwidget.h"

#include "controlimages.h"
#include "controltexts.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "textcatalogue.h"

namespace {
constexpr qreal kColumnWidth = 70;
// Index i of kImages, kTextIds and m_buttons describes the same button, so the three arrays must
// keep one order.
const char *const kImages[3] = {":/resources/element_add.png", ":/resources/element_delete.png",
                                ":/resources/element_preferences.png"};
// "Add item", "Delete item", "Item properties".
const int kTextIds[3] = {61104, 61105, 61106};
} // namespace

ExtToolboxWidget::ExtToolboxWidget(QGraphicsItem *parent) : NGraphicsWidget(parent)
{
    setBackgroundColor(QColor(0x53, 0x53, 0x53, 230));
    setCornerRadius(4);
    m_grid = new NGridLayout;
    setContentItem(m_grid);
    // The row heights 20 and 56 are repeated in setSize below, so change both places together.
    m_grid->setRowHeight(0, 20);
    m_grid->setRowHeight(1, 56);
    for (int i = 0; i < 3; ++i)
        m_grid->setColumnWidth(i, kColumnWidth);

    m_title = new NLabelWidget;
    m_title->setTextColor(Qt::white);
    m_title->setLabelBackground(QColor("#535353"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(12);
    bold.setBold(true);
    m_title->setFont(bold);
    // The title spans one row and all three columns.
    m_grid->addItem(m_title, 0, 0, 1, 3);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    for (int i = 0; i < 3; ++i) {
        auto *button = new NIconWidget;
        button->setMode(NIconWidget::IconWithCaption);
        button->setTextColor(Qt::white);
        button->setFont(font);
        button->setMargins(2, 2, 2, 2);
        button->setImage(ControlImages::image(QString::fromLatin1(kImages[i])));
        m_grid->addItem(button, 1, i);
        m_buttons[i] = button;
    }
    connect(m_buttons[0], &NBaseWidget::clicked, this, &ExtToolboxWidget::AddButton);
    connect(m_buttons[1], &NBaseWidget::clicked, this, &ExtToolboxWidget::DelButton);
    connect(m_buttons[2], &NBaseWidget::clicked, this, &ExtToolboxWidget::ShowSettings);
    connect(ControlTexts::catalogue(), &TextCatalogue::changedLocale, this, &ExtToolboxWidget::changedLocale);
    // 3 × 70 = 210 wide and 20 + 56 = 76 high, matching the grid's columns and rows.
    setSize(QSizeF(3 * kColumnWidth, 20 + 56));
    // Fills the captions at construction; later calls come from changedLocale.
    retranslate();
}

ExtToolboxWidget::~ExtToolboxWidget() = default;

void ExtToolboxWidget::retranslate()
{
    // Leaves the captions as they are when acceptLanguage rejects the catalogue's current
    // language.
    if (!acceptLanguage(ControlTexts::language()))
        return;
    for (int i = 0; i < 3; ++i) {
        // Catalogue texts break lines with CR LF; the caption strip has room for one line.
        QString text = ControlTexts::text(kTextIds[i]);
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        m_buttons[i]->setCaption(text);
    }
}

void ExtToolboxWidget::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString ExtToolboxWidget::title() const
{
    return m_title->text();
}

NIconWidget *ExtToolboxWidget::button(int index) const
{
    // Any index outside 0..2 yields null rather than reading past the array.
    return index >= 0 && index < 3 ? m_buttons[index] : nullptr;
}

void ExtToolboxWidget::AddButton()
{
    emit addElementClicked();
}

void ExtToolboxWidget::DelButton()
{
    emit delElementClicked();
}

void ExtToolboxWidget::ShowSettings()
{
    emit prefElementClicked();
}

void ExtToolboxWidget::changedLocale(QString locale)
{
    Q_UNUSED(locale)
    retranslate();
}
