/*
 * Holds the content page of an open project on a two-row grid. Row 0 takes the navigation bar
 * while it is shown, and row 1 holds the page stack together with the background picture.
 * MainContentWorker fills the stack and decides where to go, asking for a page through
 * stackIndexChanged. Every change of the stack's current page goes back to the worker through
 * TabIndexChanged, which also sets the back and home buttons. The bar's taps become form signals
 * or worker calls, and the worker's build signals are passed on under the form's own names.
 */
#include "maincontentform.h"

#include "extroomformv1.h"
#include "maincontentworker.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nimagewidget.h"
#include "nresources.h"
#include "nstackwidget.h"
#include "topnavigitionbar.h"

MainContentForm::MainContentForm(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_worker(new MainContentWorker(this)), m_grid(new NGridLayout),
      m_background(new NImageWidget), m_stack(new NStackWidget)
{
    // Row 0 is kept at 0.1 while there is no bar; setNavigationBarVisible switches it between that
    // height and NavigationBarHeight.
    m_grid->setRowHeight(0, 0.1);
    m_grid->setRowHeight(1, 0);
    m_grid->setColumnWidth(0, 0);
    m_background->setFillMode(NImageWidget::PreserveAspectCrop);
    // Background and stack share cell (1,0), so the picture fills the area that the pages cover.
    m_grid->addItem(m_background, 1, 0);
    m_grid->addItem(m_stack, 1, 0);
    setContentItem(m_grid);
    setBackgroundColor(QColor(77, 82, 93));

    // Stack and worker form a loop. A stack change reaches the worker's history through
    // TabIndexChanged, and the worker's answer comes back through stackIndexChanged, which ignores
    // the index that is already current.
    connect(m_stack, &NStackWidget::currentChanged, this, &MainContentForm::TabIndexChanged);
    connect(m_worker, &MainContentWorker::stackIndexChanged, this, &MainContentForm::stackIndexChanged);
    connect(m_worker, &MainContentWorker::stackTextChanged, this, &MainContentForm::stackTextChanged);
    connect(m_worker, &MainContentWorker::ChangeFone, this, &MainContentForm::ChangeFone);
    connect(m_worker, &MainContentWorker::updateRoom, this, &MainContentForm::updateRoomSettings);
    connect(m_worker, &MainContentWorker::finished, this, &MainContentForm::controlsIsLoaded);
    connect(m_worker, &MainContentWorker::createdSystemForms, this, &MainContentForm::systemFormsIsLoaded);
    connect(m_worker, &MainContentWorker::createdLights, this, &MainContentForm::lightFormsIsLoaded);
    connect(m_worker, &MainContentWorker::createdHeats, this, &MainContentForm::heatFormsIsLoaded);
    connect(m_worker, &MainContentWorker::createdSubForms, this, &MainContentForm::subsustemFormsIsLoaded);
    connect(m_worker, &MainContentWorker::showMenuSignal, this, &MainContentForm::showMenu);
}

MainContentForm::~MainContentForm()
{
    // The pages go with the item tree; the worker must not hear from a stack that is being torn down.
    disconnect(m_stack, nullptr, this, nullptr);
}

void MainContentForm::setNavigationBarVisible(bool visible)
{
    if (visible) {
        // Showing a bar that is already shown, or hiding one that is already hidden, does nothing,
        // so the bar's signals are connected only once.
        if (m_bar)
            return;
        m_bar = new TopNavigitionBar;
        m_grid->addItem(m_bar, 0, 0);
        connect(m_bar, &TopNavigitionBar::showMenuSignal, this, &MainContentForm::showMenuSignal);
        connect(m_bar, &TopNavigitionBar::gotoBackSignal, this, &MainContentForm::gotoBack);
        connect(m_bar, &TopNavigitionBar::showAlertsSignal, this, &MainContentForm::ShowAlerts);
        connect(m_bar, &TopNavigitionBar::showConnectionsSignal, this, &MainContentForm::ShowConnections);
        connect(m_bar, &TopNavigitionBar::gotoHomeSignal, this, &MainContentForm::GotoHome);
        connect(m_bar, &TopNavigitionBar::onViewLongClickedSignal, this, &MainContentForm::onViewLongClicked);
        connect(m_bar, &TopNavigitionBar::showHideClickedSignal, this, &MainContentForm::showHideClicked);
        m_grid->setRowHeight(0, NavigationBarHeight);
    } else {
        if (!m_bar)
            return;
        TopNavigitionBar *bar = m_bar;
        // With m_bar cleared, the status setters and setBackAndHomeEnabled do nothing until a bar
        // is shown again.
        m_bar = nullptr;
        m_grid->removeItem(bar);
        m_grid->setRowHeight(0, 0.1);
    }
}

namespace {

// Status blocks arrive twice a second and mostly repeat the last one: only what differs is set, so an unchanged
// indicator costs no repaint.
void setStatus(NIconWidget *button, const QString &image, const QString &text, bool enabled)
{
    const QImage picture = NCoreApp::instance()->loadImage(NResources::path(image));
    if (button->image().cacheKey() != picture.cacheKey())
        button->setImage(picture);
    button->setText(text);
    if (button->isEnabled() != enabled)
        button->setEnabled(enabled);
}

} // namespace

void MainContentForm::setConnectionStatus(const QString &image, const QString &text, bool enabled)
{
    // Without a bar the status is dropped; it is not kept for a later bar.
    if (m_bar)
        setStatus(m_bar->connectionButton(), image, text, enabled);
}

void MainContentForm::setAlarmStatus(const QString &image, const QString &text, bool enabled)
{
    if (m_bar)
        setStatus(m_bar->alarmButton(), image, text, enabled);
}

void MainContentForm::setShowHideIcon(const QString &image)
{
    if (m_bar)
        m_bar->showHideButton()->setImage(NCoreApp::instance()->loadImage(NResources::path(image)));
}

void MainContentForm::buildPages(RoomsV1 *rooms)
{
    // The worker clears the stack and builds the pages for rooms; the background picture is
    // applied afterwards from the settings.
    m_worker->createElementForms(m_stack, rooms);
    ChangeFone();
}

void MainContentForm::gotoRoom(int pageId)
{
    m_worker->gotoRoom(pageId);
}

void MainContentForm::ChangeFone()
{
    NCoreApp *core = NCoreApp::instance();
    const QString name = core->settings().value(NAppSettings::FoneImage).toString();
    // An empty setting keeps the current picture; otherwise a name such as a.jpg is loaded as
    // fone/a.jpg.
    if (name.isEmpty())
        return;
    m_background->setImage(core->loadImage(QStringLiteral("fone/") + name));
}

void MainContentForm::stackIndexChanged(int index)
{
    // Indices outside the stack, and the current index, are ignored, so the worker's answer to a
    // change does not set the stack again.
    if (index >= 0 && index < m_stack->count() && index != m_stack->currentIndex())
        m_stack->setCurrentIndex(index);
}

void MainContentForm::stackTextChanged(QString text)
{
    m_backText = text;
    if (m_bar)
        m_bar->backButton()->setText(text);
}

void MainContentForm::updateRoomSettings(int index)
{
    // Only room pages reload; an index that holds a system page, or nothing, is ignored.
    if (auto *room = qobject_cast<RoomFormV1 *>(m_stack->widget(index)))
        room->reloadRoom();
}

void MainContentForm::controlsIsLoaded()
{
    emit controlsFinished();
}

void MainContentForm::systemFormsIsLoaded()
{
    emit systemFormsFinished();
}

void MainContentForm::lightFormsIsLoaded()
{
    emit lightFormsFinished();
}

void MainContentForm::heatFormsIsLoaded()
{
    emit heatFormsFinished();
}

void MainContentForm::subsustemFormsIsLoaded()
{
    emit subsystemFormsFinished();
}

void MainContentForm::showMenu()
{
    emit showMenuSignal();
}

void MainContentForm::ShowAlerts()
{
    // Alerts and connections open only while the stack is visible. Their indices are the
    // RoomConstantsV1 numbers under which the worker added its fixed pages.
    if (m_stack->isVisible())
        m_stack->setCurrentIndex(RoomConstantsV1::alerts);
}

void MainContentForm::ShowConnections()
{
    if (m_stack->isVisible())
        m_stack->setCurrentIndex(RoomConstantsV1::connection);
}

void MainContentForm::GotoHome()
{
    m_stack->setCurrentIndex(MainContentWorker::HomeIndex);
    setBackAndHomeEnabled(false);
}

void MainContentForm::CloseSystem()
{
    m_stack->setCurrentIndex(MainContentWorker::HomeIndex);
}

void MainContentForm::setBackAndHomeEnabled(bool enabled)
{
    if (!m_bar)
        return;
    m_bar->backButton()->setEnabled(enabled);
    m_bar->homeButton()->setEnabled(enabled);
}

void MainContentForm::TabIndexChanged(int index)
{
    // Back and home are enabled on every page except home; the worker then updates its history and
    // the back caption.
    setBackAndHomeEnabled(index != MainContentWorker::HomeIndex);
    m_worker->TabIndexChanged(index);
}

void MainContentForm::gotoBack()
{
    m_worker->gotoBack();
}

void MainContentForm::ResetHideTimer()
{
    m_hideCounter = 0;
}
