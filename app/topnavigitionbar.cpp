/*
 * Builds the bar as a one-row grid: a dark background across both cells, the back button on the
 * left, and the remaining buttons right-aligned on the right. Home, connection and alarm start
 * disabled; retranslate sets their texts and turns the connection button on. Clicks become the
 * bar's signals. The back button switches between icon with title and icon alone as the bar's
 * width crosses TitleWidthThreshold.
 */
#include "topnavigitionbar.h"

#include "ncoreapp.h"
#include "ngridlayout.h"
#include "nhorizontallayout.h"
#include "niconwidget.h"
#include "nrectwidget.h"
#include "nresources.h"

TopNavigitionBar::TopNavigitionBar(QGraphicsItem *parent) : NGraphicsWidget(parent)
{
    NCoreApp *core = NCoreApp::instance();

    auto *grid = new NGridLayout;
    grid->setColumnWidth(0, 0);
    grid->setColumnWidth(1, 570);
    auto *background = new NRectWidget;
    background->setColor(QColor(37, 40, 43));
    // The background spans both columns and shares cell (0, 0) with the left layout that holds the
    // back button.
    grid->addItem(background, 0, 0, 1, 2);

    auto *left = new NHorizontalLayout;
    // Starts in the text mode at icon width; geometryChanged sets the real mode and width once the
    // bar's width is known.
    m_back = makeButton(QStringLiteral("back2.png"), NIconWidget::IconWithText, 66);
    m_back->setFont(core->font(4));
    m_back->setTextColor(QColor(81, 150, 196));
    m_back->setElide(true);
    m_back->setEnabled(false);
    left->addItem(m_back);
    grid->addItem(left, 0, 0);

    auto *right = new NHorizontalLayout;
    right->setAlignRight(true);
    m_home = makeButton(QStringLiteral("home.png"), NIconWidget::IconOnly, 70);
    m_home->setEnabled(false);
    // makeButton sets font slot 4, so the connection button's smaller font has to be set after it.
    m_connection = makeButton(QStringLiteral("connecting_ip1.png"), NIconWidget::IconWithText, 135);
    m_connection->setEnabled(false);
    // Three lines (a label, the date, the time) have to fit the bar's height.
    m_connection->setFont(core->font(0));
    m_alarm = makeButton(QStringLiteral("alert_red.png"), NIconWidget::IconOnly, 70);
    m_alarm->setEnabled(false);
    m_showHide = makeButton(QStringLiteral("minimize.png"), NIconWidget::IconOnly, 50);
    // In long-click mode a long press raises onLongClicked, which the bar passes on as
    // onViewLongClickedSignal, apart from the plain click.
    m_showHide->setLongClickMode(true);
    m_menu = makeButton(QStringLiteral("menu.png"), NIconWidget::IconOnly, 50);
    for (NIconWidget *button : {m_home, m_connection, m_alarm, m_showHide, m_menu})
        right->addItem(button);
    grid->addItem(right, 0, 1);
    setContentItem(grid);

    // Each handler emits only while its button is enabled, so a click that reaches a disabled
    // button raises no signal.
    connect(m_back, &NBaseWidget::clicked, this, [this]() {
        if (m_back->isEnabled())
            emit gotoBackSignal();
    });
    connect(m_home, &NBaseWidget::clicked, this, [this]() {
        if (m_home->isEnabled())
            emit gotoHomeSignal();
    });
    connect(m_alarm, &NBaseWidget::clicked, this, [this]() {
        if (m_alarm->isEnabled())
            emit showAlertsSignal();
    });
    connect(m_connection, &NBaseWidget::clicked, this, [this]() {
        if (m_connection->isEnabled())
            emit showConnectionsSignal();
    });
    connect(m_showHide, &NBaseWidget::clicked, this, &TopNavigitionBar::showHideClickedSignal);
    connect(m_showHide, &NBaseWidget::onLongClicked, this, &TopNavigitionBar::onViewLongClickedSignal);
    connect(m_menu, &NBaseWidget::clicked, this, &TopNavigitionBar::showMenuSignal);

    connect(&core->locale(), &NLocale::changedLocale, this, &TopNavigitionBar::changedLocale);
    retranslate();
}

TopNavigitionBar::~TopNavigitionBar() = default;

NIconWidget *TopNavigitionBar::makeButton(const QString &image, int mode, qreal width)
{
    auto *button = new NIconWidget;
    button->setImage(NCoreApp::instance()->loadImage(NResources::path(image)));
    button->setMode(mode);
    button->setWidth(width);
    button->setTextColor(Qt::white);
    button->setFont(NCoreApp::instance()->font(4));
    return button;
}

void TopNavigitionBar::changedLocale(QString)
{
    retranslate();
}

void TopNavigitionBar::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    if (!acceptLanguage(catalogue.language()))
        return;
    m_home->setText(catalogue.text(61016));
    m_connection->setText(catalogue.text(61011));
    // Each retranslate enables the connection button and disables the alarm button.
    m_connection->setEnabled(true);
    m_alarm->setText(catalogue.text(61011));
    m_alarm->setEnabled(false);
}

void TopNavigitionBar::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // m_back is null until the constructor creates it, so a geometry change raised while the bar
    // is being built does nothing; a change in height only leaves the button as it is.
    if (!m_back || newGeometry.width() == oldGeometry.width())
        return;
    // At width 800 the back button gets its title and 300 px; at 480 it shows only the arrow in 66
    // px.
    if (newGeometry.width() >= TitleWidthThreshold) {
        m_back->setMode(NIconWidget::IconWithText);
        m_back->setWidth(300);
    } else {
        m_back->setMode(NIconWidget::IconOnly);
        m_back->setWidth(66);
    }
}
