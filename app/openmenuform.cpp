/*
 * Shows the stored projects as a scrollable list of selectable rows, with Open, Add and Delete
 * buttons below it. refreshList rebuilds the rows from ProjectStorage and clears the selection;
 * selectRow enables Open and Delete. Add asks for a URL, and acceptUrl starts a single download
 * whose reply is held in m_reply until onFinished. onFinished unpacks the body into the data
 * directory and refreshes the list. Dialogs go through QuestionBox, so only one dialog shows at a
 * time and each new one replaces the one before.
 */
#include "openmenuform.h"

#include "applogging.h"
#include "menubutton.h"
#include "ncoreapp.h"
#include "nflickable.h"
#include "nflickabletextedit.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nimagewidget.h"
#include "nlabelwidget.h"
#include "nrectwidget.h"
#include "nresources.h"
#include "nspinwidget.h"
#include "nverticallayout.h"
#include "openmenuprojectcell.h"
#include "projectstorage.h"
#include "questionbox.h"
#include "zipreader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// A project archive holds pages, pictures and sounds; a body beyond this is no project and would only
// exhaust the panel's memory.
constexpr qint64 MaxArchiveBytes = qint64(512) * 1024 * 1024;

// Bytes as mebibytes with two decimals: 1572864 bytes gives "1.50".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1048576.0, 'f', 2);
}


} // namespace

// The empty-list label, the table background and the list are stacked in the same grid cell, row 3
// across columns 1 to 6. The label only shows when there are no projects.
OpenMenuForm::OpenMenuForm(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_list(new NFlickable), m_rows(new NVerticalLayout),
      m_empty(new NLabelWidget(QStringLiteral("Project list is empty.\r\nPress Add... button to add a new project."))),
      m_open(MenuButton::create(QStringLiteral("Open"), QColor(88, 96, 109))),
      m_add(MenuButton::create(QStringLiteral("Add..."), QColor(96, 103, 117))),
      m_delete(MenuButton::create(QStringLiteral("Delete"), QColor(118, 124, 134)))
{
    auto *grid = new NGridLayout;
    // Column widths, left to right: margin, back button, title, a 0 column, Open, a gap, Delete,
    // margin.
    const qreal columns[] = {10, 40, 60, 0, 100, 10, 100, 10};
    for (int i = 0; i < 8; ++i)
        grid->setColumnWidth(i, columns[i]);
    // Row heights, top to bottom: space, title row, space, the list's row (0), space, buttons,
    // space, logo, space.
    const qreal rows[] = {20, 40, 20, 0, 10, 40, 10, 30, 10};
    for (int i = 0; i < 9; ++i)
        grid->setRowHeight(i, rows[i]);

    NIconWidget *back = MenuButton::image(NResources::path(QStringLiteral("back3.png")));
    grid->addItem(back, 1, 1);
    auto *title = new NLabelWidget(QStringLiteral("OPEN"));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(44);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setTextColor(Qt::white);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addItem(title, 1, 2, 1, 3);

    auto *tableBackground = new NRectWidget;
    tableBackground->setColor(QColor(0, 0, 0, 50));
    grid->addItem(tableBackground, 3, 1, 1, 6);
    m_rows->setParentItem(m_list);
    // A short list starts at the top like any list, not in the middle of the table.
    m_list->setCenterVertically(false);
    m_list->setCenterHorizontally(false);
    grid->addItem(m_list, 3, 1, 1, 6);
    m_empty->setTextColor(QColor(118, 124, 134));
    QFont emptyFont(QStringLiteral("Arial"));
    emptyFont.setPixelSize(16);
    m_empty->setFont(emptyFont);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    grid->addItem(m_empty, 3, 1, 1, 6);

    grid->addItem(m_add, 5, 1, 1, 2);
    grid->addItem(m_open, 5, 4);
    grid->addItem(m_delete, 5, 6);

    auto *logo = new NImageWidget;
    logo->setFillMode(NImageWidget::PreserveAspectFit);
    logo->setImage(NCoreApp::instance()->loadImage(NResources::path(QStringLiteral("logo.png"))));
    grid->addItem(logo, 7, 3);
    setContentItem(grid);

    connect(back, &NBaseWidget::clicked, this, &OpenMenuForm::backSignal);
    connect(m_open, &NBaseWidget::clicked, this, &OpenMenuForm::OpenClicked);
    connect(m_delete, &NBaseWidget::clicked, this, &OpenMenuForm::DeleteClicked);
    connect(m_add, &NBaseWidget::clicked, this, &OpenMenuForm::AddClicked);
    // The row layout is not managed by the grid, so it takes the list's width whenever the list's
    // geometry changes.
    connect(m_list, &NGraphicsWidget::onGeometryChanged, this,
            [this](QRectF geometry) { m_rows->setWidth(geometry.width()); });
    // Every reply of m_network ends in onFinished, including a reply that was aborted.
    connect(&m_network, &QNetworkAccessManager::finished, this, &OpenMenuForm::onFinished);
    // The list is filled at construction, so the first showing already has the stored projects.
    refreshList();
}

// The reply and the manager are disconnected before the abort. An abort emits finished, which
// would otherwise run onFinished on an object that is being destroyed.
OpenMenuForm::~OpenMenuForm()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    m_network.disconnect(this);
}

QString OpenMenuForm::progressText() const
{
    return m_progressLabel ? m_progressLabel->text() : QString();
}

// The names come again from storage and every row is rebuilt. An old row index might name another
// project by now, so the selection is dropped and Open and Delete are disabled until a row is
// picked.
void OpenMenuForm::refreshList()
{
    m_names = ProjectStorage::projectNames();
    m_selected = -1;
    m_open->setEnabled(false);
    m_delete->setEnabled(false);
    m_empty->setVisible(m_names.isEmpty());

    // The old cells are deleted before the new ones are added, so rows from earlier calls do not
    // pile up in the layout.
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int row = 0; row < m_names.size(); ++row) {
        auto *cell = new OpenMenuProjectCell;
        cell->setHeight(RowHeight);
        cell->setName(m_names.at(row));
        // Each row's lambda captures the row number that the cell had when it was built. The list
        // is rebuilt whenever the names change, so that number stays right.
        connect(cell, &NBaseWidget::clicked, this, [this, row]() { selectRow(row); });
        m_rows->addItem(cell);
        m_cells.append(cell);
    }
    m_rows->setWidth(m_list->width());
    // The content height is RowHeight times the row count: three projects give 120. The offset
    // reset then scrolls back to the top.
    m_rows->setHeight(qreal(RowHeight) * m_names.size());
    m_list->setContentOffset(QPointF(0, 0));
}

// Out-of-range rows are ignored. Exactly one cell is marked selected.
void OpenMenuForm::selectRow(int row)
{
    if (row < 0 || row >= m_names.size())
        return;
    m_selected = row;
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setSelected(i == row);
    m_open->setEnabled(true);
    m_delete->setEnabled(true);
}

// Opening the project also asks the menu to go back, so the panel leaves the list.
void OpenMenuForm::OpenClicked()
{
    if (m_selected < 0 || m_selected >= m_names.size())
        return;
    emit openProject(m_names.at(m_selected));
    emit backSignal();
}

void OpenMenuForm::showDialog(NDeclarativeItem *dialog, qreal width, qreal height)
{
    QuestionBox::show(dialog, width, height);
}

void OpenMenuForm::closeMessageBox()
{
    QuestionBox::hide();
}

// The text is kept for messageText. The box has the text in row 0 across all three columns and a
// single centred OK button under it.
void OpenMenuForm::showMessage(const QString &text)
{
    m_message = text;
    auto *box = new NGridLayout;
    box->setBackgroundColor(QColor(70, 74, 80));
    box->setCornerRadius(6);
    box->setColumnWidth(0, 0);
    box->setColumnWidth(1, 120);
    box->setColumnWidth(2, 0);
    const qreal rows[] = {0, 40, 14};
    for (int i = 0; i < 3; ++i)
        box->setRowHeight(i, rows[i]);
    box->addItem(QuestionBox::label(text, 16), 0, 0, 1, 3);
    NIconWidget *ok = MenuButton::create(QStringLiteral("OK"));
    box->addItem(ok, 1, 1);
    connect(ok, &NBaseWidget::clicked, this, &OpenMenuForm::closeMessageBox);
    showDialog(box, 400, 200);
}

// Only builds the question. The project is removed only when Yes reaches confirmDelete.
void OpenMenuForm::DeleteClicked()
{
    if (m_selected < 0 || m_selected >= m_names.size())
        return;
    m_message = QStringLiteral("Are you sure remove the project: ") + m_names.at(m_selected);
    NIconWidget *yes = nullptr;
    NIconWidget *no = nullptr;
    NGridLayout *box = QuestionBox::question(m_message, &yes, &no);
    connect(yes, &NBaseWidget::clicked, this, &OpenMenuForm::confirmDelete);
    connect(no, &NBaseWidget::clicked, this, &OpenMenuForm::closeMessageBox);
    showDialog(box, 400, 200);
}

// The selection is checked again before removing. A failed removal is only logged, and the list is
// rebuilt either way, which also clears the selection.
void OpenMenuForm::confirmDelete()
{
    if (m_selected >= 0 && m_selected < m_names.size()) {
        if (!ProjectStorage::removeProject(m_names.at(m_selected)))
            qCWarning(lcApp) << "cannot remove project" << m_names.at(m_selected);
    }
    closeMessageBox();
    refreshList();
}

// The editor starts with m_url, the default URL at first and later the last URL that was accepted.
// m_urlEditor lets the OK lambda read the text at click time.
void OpenMenuForm::AddClicked()
{
    auto *box = new NGridLayout;
    box->setBackgroundColor(QColor(70, 74, 80));
    box->setCornerRadius(6);
    const qreal columns[] = {14, 0, 120, 20, 120, 0, 14};
    for (int i = 0; i < 7; ++i)
        box->setColumnWidth(i, columns[i]);
    const qreal rows[] = {10, 40, 44, 0, 40, 14};
    for (int i = 0; i < 6; ++i)
        box->setRowHeight(i, rows[i]);
    box->addItem(QuestionBox::label(QStringLiteral("Enter the project URL:"), 16), 1, 1, 1, 5);

    auto *editor = new NFlickableTextEdit;
    editor->setSingleLine(true);
    editor->setText(m_url);
    editor->setTextColor(Qt::white);
    editor->setBackgroundColor(QColor(0, 0, 0, 50));
    editor->setMargins(10, 10, 10, 10);
    box->addItem(editor, 2, 1, 1, 5);
    m_urlEditor = editor;

    NIconWidget *ok = MenuButton::create(QStringLiteral("OK"));
    NIconWidget *cancel = MenuButton::create(QStringLiteral("Cancel"));
    box->addItem(ok, 4, 2);
    box->addItem(cancel, 4, 4);
    // The editor is read through a guarded pointer. If the dialog has already been destroyed, OK
    // does nothing.
    connect(ok, &NBaseWidget::clicked, this, [this]() {
        if (m_urlEditor)
            acceptUrl(m_urlEditor->text());
    });
    connect(cancel, &NBaseWidget::clicked, this, &OpenMenuForm::closeMessageBox);
    showDialog(box, 400, 200);
}

// A click while a download runs is ignored, so m_reply never points at two transfers. The trimmed
// text is stored even when it is rejected, so the next Add dialog shows it again.
void OpenMenuForm::acceptUrl(const QString &text)
{
    if (m_reply)
        return;
    m_url = text.trimmed();
    // fromUserInput also accepts text without a scheme. Only the path is checked, so a query after
    // the name does not matter: for ".../demo.hrpa?x=1" the suffix is "hrpa". The comparison is
    // case-sensitive, so "DEMO.HRPA" is rejected.
    const QUrl url = QUrl::fromUserInput(m_url);
    if (!url.isValid() || QFileInfo(url.path()).suffix() != QLatin1String("hrpa")) {
        showMessage(QStringLiteral("Unsupported extension!"));
        return;
    }
    QCoreApplication::processEvents();

    QNetworkRequest request(url);
    // Redirects are followed, but never from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The last progress text is cleared only here, so it still holds the previous download's text
    // until a new one starts.
    m_lastProgress.clear();
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &OpenMenuForm::downloadProgress);

    // This progress box replaces the URL dialog: a spinner over a "Loading" label whose text
    // downloadProgress rewrites.
    auto *box = new NGridLayout;
    box->setBackgroundColor(QColor(70, 74, 80));
    box->setCornerRadius(6);
    box->setColumnWidth(0, 0);
    box->setColumnWidth(1, 40);
    box->setColumnWidth(2, 0);
    box->setRowHeight(0, 10);
    box->setRowHeight(1, 40);
    box->setRowHeight(2, 0);
    auto *spinner = new NSpinWidget;
    spinner->setColor(Qt::white);
    spinner->start();
    box->addItem(spinner, 1, 1);
    auto *label = QuestionBox::label(QStringLiteral("Loading"), 12);
    box->addItem(label, 2, 0, 1, 3);
    // The label is held through a guarded pointer, so a box that was already hidden is never
    // written to.
    m_progressLabel = label;
    showDialog(box, 180, 90);
}

// received or total above MaxArchiveBytes aborts the transfer. The abort then reaches onFinished
// as an error and shows the download error message.
void OpenMenuForm::downloadProgress(qint64 received, qint64 total)
{
    if (received > MaxArchiveBytes || total > MaxArchiveBytes) {
        qCWarning(lcApp) << "project archive larger than" << MaxArchiveBytes << "bytes; download stopped";
        if (m_reply)
            m_reply->abort();
        return;
    }
    QString text = QStringLiteral("Loading ") + megabytes(received);
    // At its end a transfer of unannounced length reports what arrived as its total; only a length the server
    // announced is a total worth showing.
    const bool announced = m_reply && m_reply->header(QNetworkRequest::ContentLengthHeader).isValid();
    // Qt reports a total of -1 when the length is unknown, and that is skipped here. With a length
    // header of 2097152 and 1048576 bytes received, the label reads "Loading 1.00 from 2.00 MB".
    if (total > 0 && announced)
        text += QStringLiteral(" from ") + megabytes(total);
    text += QStringLiteral(" MB");
    m_lastProgress = text;
    if (m_progressLabel)
        m_progressLabel->setText(text);
}

// The progress box is closed first, whatever the result. m_reply is cleared only for this form's
// own reply, and the Add button works again after that.
void OpenMenuForm::onFinished(QNetworkReply *reply)
{
    closeMessageBox();
    m_progressLabel = nullptr;
    if (reply == m_reply)
        m_reply = nullptr;
    if (!reply)
        return;

    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcApp) << "project download failed:" << reply->errorString();
        showMessage(QStringLiteral("Download error! Check the internet connection."));
    } else {
        // The whole body is held in memory and read as a zip archive straight from that buffer. A
        // partial extraction is only logged. The list is refreshed either way, so whatever
        // projects arrived show up.
        QByteArray body = reply->readAll();
        QBuffer buffer(&body);
        buffer.open(QIODevice::ReadOnly);
        zip::ZipReader archive(&buffer);
        if (!archive.extractAll(ProjectStorage::dataDirectory()))
            qCWarning(lcApp) << "project archive not fully extracted";
        archive.close();
        buffer.close();
        refreshList();
    }
    // The reply is deleted later, not at once, because this runs inside the reply's own finished
    // signal.
    reply->deleteLater();
}
