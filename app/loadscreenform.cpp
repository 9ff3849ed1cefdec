/*
 * Lays out the loading page on a grid. The product-and-version line spans the top row. The large
 * product name, the progress bar just below it and the logo at the bottom sit in the middle
 * column. After construction only the progress bar changes, through setProgress.
 */
#include "loadscreenform.h"

#include "appversion.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "nprogresswidget.h"
#include "nresources.h"

LoadScreenForm::LoadScreenForm(QGraphicsItem *parent) : NGraphicsWidget(parent), m_progress(new NProgressWidget)
{
    auto *grid = new NGridLayout;
    const qreal columns[] = {0, 70, 370, 70, 0};
    for (int i = 0; i < 5; ++i)
        grid->setColumnWidth(i, columns[i]);
    const qreal rows[] = {30, 0, 90, 10, 0, 50, 50};
    for (int i = 0; i < 7; ++i)
        grid->setRowHeight(i, rows[i]);

    auto *version = new NLabelWidget(AppVersion::productAndVersion());
    version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    version->setMargins(10, 0, 0, 0);
    version->setTextColor(Qt::white);
    grid->addItem(version, 0, 0, 1, 5);

    auto *name = new NLabelWidget(AppVersion::productName());
    // The name uses its own Arial face at 72 pixels rather than a font from the core.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(72);
    font.setBold(true);
    name->setFont(font);
    name->setTextColor(Qt::white);
    name->setAlignment(Qt::AlignCenter);
    grid->addItem(name, 2, 2);

    m_progress->setRange(0, 100);
    m_progress->setColor(QColor(QStringLiteral("#004d6d")));
    grid->addItem(m_progress, 3, 2);

    auto *logo = new NImageWidget;
    logo->setFillMode(NImageWidget::PreserveAspectFit);
    logo->setImage(NCoreApp::instance()->loadImage(NResources::path(QStringLiteral("logo.png"))));
    grid->addItem(logo, 6, 2);

    setContentItem(grid);
}

void LoadScreenForm::setProgress(int value)
{
    // Values outside 0..100 are clamped to the bar's range, so 130 shows as 100 and -5 as 0.
    m_progress->setValue(qBound(0, value, 100));
}

int LoadScreenForm::progress() const
{
    return int(m_progress->value());
}
