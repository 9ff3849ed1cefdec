/*
 * Builds the menu page as a two-page stack: a grid with the version label, hidden back button,
 * title, open-project and exit buttons and logo, then the OpenMenuForm project list. The
 * constructor wires the buttons to the page slots and forwards the list's openProject as its own
 * signal. showProjectList refreshes the list before switching to it, and the list's back signal
 * returns to the main page. A background image behind the stack is resized to the form on every
 * geometry change.
 */
#include "menuform.h"

#include "appversion.h"
#include "menubutton.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "openmenuform.h"

#include <QCoreApplication>

MenuForm::MenuForm(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_pages(new NStackWidget),
      m_back(MenuButton::image(NResources::path(QStringLiteral("back3.png")))),
      m_openProject(MenuButton::create(QStringLiteral("OPEN PROJECT"), QColor(88, 96, 109))),
      m_exit(MenuButton::create(QStringLiteral("EXIT"), QColor(96, 103, 117))), m_projectList(new OpenMenuForm)
{
    auto *background = new NImageWidget(this);
    // A Z value of -1 draws the background beneath the form's other children.
    background->setZValue(-1);
    background->setFillMode(NImageWidget::PreserveAspectCrop);
    background->setImage(NCoreApp::instance()->loadImage(NResources::path(QStringLiteral("background.png"))));
    connect(this, &NGraphicsWidget::onGeometryChanged, background,
            [background](QRectF geometry) { background->setGeometry(0, 0, geometry.width(), geometry.height()); });

    auto *grid = new NGridLayout;
    // Five column widths and ten row heights define the cells used below, where items sit in rows
    // 1, 3, 4, 6 and 8 and columns 1 to 3.
    const qreal columns[] = {10, 40, 280, 0, 10};
    for (int i = 0; i < 5; ++i)
        grid->setColumnWidth(i, columns[i]);
    const qreal rows[] = {20, 40, 0, 80, 40, 10, 40, 0, 30, 10};
    for (int i = 0; i < 10; ++i)
        grid->setRowHeight(i, rows[i]);

    auto *version = new NLabelWidget(AppVersion::productAndVersion());
    version->setTextColor(Qt::white);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addItem(version, 1, 3);
    m_back->setVisible(false);
    grid->addItem(m_back, 1, 1);

    auto *title = new NLabelWidget(QStringLiteral("MAIN MENU"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(44);
    font.setBold(true);
    title->setFont(font);
    title->setTextColor(Qt::white);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addItem(title, 3, 2, 1, 2);
    grid->addItem(m_openProject, 4, 2);
    grid->addItem(m_exit, 6, 2);

    auto *logo = new NImageWidget;
    logo->setFillMode(NImageWidget::PreserveAspectFit);
    logo->setImage(NCoreApp::instance()->loadImage(NResources::path(QStringLiteral("logo.png"))));
    grid->addItem(logo, 8, 2);

    // The grid is added first and the list second, which matches MainPage 0 and ProjectListPage 1
    // as passed to setCurrentIndex.
    m_pages->addWidget(grid);
    m_pages->addWidget(m_projectList);
    m_pages->setCurrentIndex(MainPage);
    setContentItem(m_pages);

    // The back button's click is only forwarded as backSignal, and the form itself does not change
    // page on it.
    connect(m_back, &NBaseWidget::clicked, this, &MenuForm::backSignal);
    connect(m_openProject, &NBaseWidget::clicked, this, &MenuForm::showProjectList);
    connect(m_exit, &NBaseWidget::clicked, this, &MenuForm::exitApplication);
    connect(m_projectList, &OpenMenuForm::backSignal, this, &MenuForm::showMainPage);
    connect(m_projectList, &OpenMenuForm::openProject, this, &MenuForm::openProject);
}

MenuForm::~MenuForm() = default;

void MenuForm::showMainPage()
{
    m_pages->setCurrentIndex(MainPage);
}

void MenuForm::showProjectList()
{
    // Because the refresh comes before the switch, the page always appears with the list as
    // refreshList has just rebuilt it.
    m_projectList->refreshList();
    m_pages->setCurrentIndex(ProjectListPage);
}

void MenuForm::exitApplication()
{
    // The main event loop is told to return with code 0.
    QCoreApplication::exit(0);
}
