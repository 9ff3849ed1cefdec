/*
 * Shows the controller's alarm and message list as a table, refreshed from queued controller
 * reports while the page is visible, and sends the user's SMS, siren and deactivation ticks back
 * to the controller. Each report passes through setRows, which sizes the table and caches each
 * row's cells, and then through applyPending, which keeps a just-written flag byte on screen until
 * it is confirmed or expires. At most once per refresh interval, refreshTable redraws only the
 * cells whose data differs from the Shown cache, then reapplies the filter. refreshTable and
 * cellItemChanged share m_refreshing, so the form's own cell writes are not taken for user edits.
 */
#include "alertform.h"

#include "controlerdata.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "nhorizontallayout.h"
#include "nlabelwidget.h"
#include "nradiobuttonwidget.h"
#include "nresources.h"
#include "ntableitem.h"
#include "ntablewidget.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

// Bits of a message's flag byte as the table reads and writes them; cellItemChanged changes only
// the active, SMS and siren bits and passes every other bit through.
constexpr quint8 ActiveBit = 0x04;
constexpr quint8 AlarmBit = 0x08;
constexpr quint8 SmsBit = 0x10;
constexpr quint8 SirenBit = 0x20;
constexpr quint8 NotifiedBit = 0x80;
constexpr int FormFont = 4;

// A written change stands at least this long before the table believes the controller's report again: long
// enough for the write and one report after it even on the slowest poll period.
constexpr qint64 MinPendingMs = 1500;

} // namespace

AlertForm::AlertForm(QGraphicsItem *parent)
    : NTitledForm(parent), m_caption(new NLabelWidget), m_all(new NRadioButtonWidget), m_messa(new NRadioButtonWidget),
      m_error(new NRadioButtonWidget), m_table(new NTableWidget)
{
    NCoreApp *core = NCoreApp::instance();
    const QFont font = core->font(FormFont);

    auto *filters = new NHorizontalLayout;
    filters->setSpacing(12);
    for (NRadioButtonWidget *radio : {m_all, m_messa, m_error}) {
        radio->setTextColor(Qt::white);
        radio->setFont(font);
        radio->setWidth(200);
        filters->addItem(radio);
    }
    m_all->setChecked(true);
    m_caption->setTextColor(Qt::white);
    m_caption->setFont(font);
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_table->setRowHeight(30);
    m_table->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Время"), QStringLiteral("Описание"),
                              QStringLiteral("Параметр"), QStringLiteral("Тип"), QStringLiteral("Активна"),
                              QStringLiteral("SMS"), QStringLiteral("Сирена"), tr("Извещено")});
    // The parameter column is wider than its 60: the header "Параметр" needs 76 at the table font.
    const qreal widths[ColumnCount] = {40, 130, 0, 80, 40, 70, 70, 70, 70};
    for (int c = 0; c < ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);

    auto *grid = new NGridLayout;
    grid->setColumnWidth(0, 10);
    grid->setColumnWidth(1, 0);
    grid->setColumnWidth(2, 260);
    grid->setColumnWidth(3, 10);
    grid->setRowHeight(0, 34);
    grid->setRowHeight(1, 6);
    grid->setRowHeight(2, 0);
    grid->setRowHeight(3, 10);
    grid->addItem(filters, 0, 1);
    grid->addItem(m_caption, 0, 2);
    grid->addItem(m_table, 2, 1, 1, 2);
    setBody(grid);

    const auto image = [core](const char *name) { return core->loadImage(NResources::path(QLatin1String(name))); };
    m_alarmImage = image("onebit_alert.png");
    m_messageImage = image("onebit_message.png");
    m_notifiedImage = image("onebit_accepted.png");
    m_unnotifiedImage = image("onebit_decline.png");

    setRows(core->settings().messages());

    connect(m_all, &NRadioButtonWidget::valueChanged, this, &AlertForm::showAll);
    connect(m_messa, &NRadioButtonWidget::valueChanged, this, &AlertForm::showMessa);
    connect(m_error, &NRadioButtonWidget::valueChanged, this, &AlertForm::showError);
    connect(m_table, &NTableWidget::cellItemChanged, this, &AlertForm::cellItemChanged);
    connect(this, &NTitledForm::closeRequested, this, &AlertForm::closeControls);
    connect(this, &NTitledForm::closeRequested, this, &AlertForm::closeSignal);
    connect(&core->locale(), &NLocale::changedLocale, this, &AlertForm::changedLocale);
    retranslate();
}

AlertForm::~AlertForm() = default;

// Milliseconds since the first call by any AlertForm, from one function-local timer; pending
// deadlines and refresh throttling both use it.
qint64 AlertForm::monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void AlertForm::changedLocale(QString)
{
    retranslate();
}

void AlertForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61200));
    m_all->setText(catalogue.text(61202));
    m_messa->setText(catalogue.text(61203));
    m_error->setText(catalogue.text(61204));
    // Each filter as wide as its text: the Russian labels are half as long again as the English ones.
    for (NRadioButtonWidget *radio : {m_all, m_messa, m_error}) {
        const qreal text = QFontMetricsF(radio->font()).horizontalAdvance(radio->text());
        radio->setWidth(std::ceil(text) + NRadioButtonWidget::kIndicator + radio->marginsLeft() +
                        radio->marginsRight() + 16);
    }
    setCaption();
}

void AlertForm::setCaption()
{
    m_caption->setText(NCoreApp::instance()->locale().text(61201).arg(m_messageId));
}

void AlertForm::loadBackground()
{
    const QString name = NCoreApp::instance()->settings().value(NAppSettings::AlertBackground).toString();
    m_background = name.isEmpty() ? QImage() : NCoreApp::instance()->loadImage(name, true);
    update();
}

void AlertForm::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NTitledForm::paint(painter, option, widget);
    if (!m_background.isNull())
        painter->drawImage(boundingRect(), m_background);
}

void AlertForm::setRows(const QList<AlertStruct> &rows)
{
    // Rows past MaxRows are dropped. When the count is unchanged, only m_rows is replaced; the
    // cells and the Shown cache stay for refreshRow to compare against.
    m_rows = rows.mid(0, MaxRows);
    if (m_table->rowCount() == m_rows.size())
        return;
    const int before = m_table->rowCount();
    m_table->setRowCount(m_rows.size());
    m_shown.resize(m_rows.size());
    // Only rows added beyond the old count are set up, each with a fresh, invalid Shown entry so
    // that its first refreshRow writes every cell. Shrinking just drops the tail of m_shown.
    for (int r = before; r < m_rows.size(); ++r) {
        Shown &shown = m_shown[r];
        shown = Shown();
        for (int c = 0; c < ColumnCount; ++c)
            shown.cells[c] = m_table->item(r, c);
        shown.cells[TimeColumn]->setText(QStringLiteral("-"));
        shown.cells[ValueColumn]->setText(QStringLiteral("0"));
        shown.cells[TextColumn]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        shown.cells[TypeColumn]->setKind(NTableItem::ImageKind);
        shown.cells[NotifiedColumn]->setKind(NTableItem::ImageKind);
        for (int c : {ActiveColumn, SmsColumn, SirenColumn})
            shown.cells[c]->setKind(NTableItem::SwitchKind);
    }
}

void AlertForm::onShown()
{
    NTitledForm::onShown();
    retranslate();
    loadBackground();
    const bool hide = NCoreApp::instance()->settings().value(NAppSettings::IsHideAlertColumns).toBool();
    for (int c : {SmsColumn, SirenColumn, NotifiedColumn})
        m_table->setColumnHidden(c, hide);
    // The first report after showing fills the table at once.
    m_lastRefresh = monotonicMs() - m_refreshMs;
    // m_listening stops repeated showings from connecting the report signal twice.
    if (!m_listening) {
        connect(&NCoreApp::instance()->controler(), &ControlerData::ReadyUpdateAlerts, this,
                &AlertForm::readyToUpdateResVars, Qt::QueuedConnection);
        m_listening = true;
    }
}

void AlertForm::onHidden()
{
    NTitledForm::onHidden();
    if (m_listening) {
        disconnect(&NCoreApp::instance()->controler(), &ControlerData::ReadyUpdateAlerts, this,
                   &AlertForm::readyToUpdateResVars);
        m_listening = false;
    }
}

void AlertForm::applyPending(qint64 now)
{
    // For each pending id, the first row with that id decides. Equal flags confirm the write and
    // drop the entry; until the deadline, differing reported flags are replaced by the written
    // ones. An id that no row has stays until it expires. Example: with a deadline of 11500 ms, a
    // report at 10400 with the old flags still shows the new ones, and a report at 11600 drops the
    // entry.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        bool confirmed = false;
        for (AlertStruct &row : m_rows) {
            if (row.id != it.key())
                continue;
            confirmed = row.flags == it->flags;
            if (!confirmed && now < it->until)
                row.flags = it->flags;
            break;
        }
        if (confirmed || now >= it->until)
            it = m_pending.erase(it);
        else
            ++it;
    }
}

void AlertForm::readyToUpdateResVars(ReservVariables value)
{
    const qint64 now = monotonicMs();
    // Rows and the pending overlay are updated even for reports that are not drawn, so
    // cellItemChanged always works on the latest flags.
    setRows(value.messages);
    applyPending(now);
    // With m_refreshMs 1000 and the last refresh at 5000 ms, a report at 5600 is only stored and
    // one at 6000 is drawn; the caption changes only on a drawn report.
    if (now - m_lastRefresh < m_refreshMs)
        return;
    m_lastRefresh = now;
    m_messageId = value.messageId;
    setCaption();
    refreshTable();
}

void AlertForm::refreshTable()
{
    m_refreshing = true;
    for (int r = 0; r < m_rows.size(); ++r)
        refreshRow(r);
    m_refreshing = false;
    ++m_refreshes;
    applyFilter();
}

QString AlertForm::scaledText(const AlertStruct &message)
{
    // In whole hundredths: binary doubles put 2.55 / 255 just under 0.01, which a cut would turn into 0.00.
    const qint64 low = std::llround(message.minimum * 100.0);
    const qint64 high = std::llround(message.maximum * 100.0);
    const qint64 hundredths = (low * 255 + (high - low) * qint64(message.value)) / 255;
    return QString::number(double(hundredths) / 100.0, 'g', 6);
}

void AlertForm::refreshRow(int r)
{
    const AlertStruct &row = m_rows.at(r);
    Shown &shown = m_shown[r];
    NTableItem *const *cells = shown.cells;
    const bool first = !shown.valid;
    if (first || shown.time != row.time) {
        cells[TimeColumn]->setText(
            row.time == 0 ? QStringLiteral("-")
                          : QDateTime::fromSecsSinceEpoch(row.time).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    }
    if (first || shown.id != row.id)
        cells[IdColumn]->setText(QString::number(row.id));
    cells[TextColumn]->setText(row.text);
    // The scale comes from the settings and may change with them.
    if (first || shown.value != row.value || shown.minimum != row.minimum || shown.maximum != row.maximum)
        cells[ValueColumn]->setText(scaledText(row));
    // All flag-driven cells are rewritten when any bit differs: the type picture follows AlarmBit
    // and the notified picture follows NotifiedBit.
    if (first || shown.flags != row.flags) {
        cells[TypeColumn]->setImage(row.flags & AlarmBit ? m_alarmImage : m_messageImage);
        cells[ActiveColumn]->setValue(row.flags & ActiveBit);
        cells[SmsColumn]->setValue(row.flags & SmsBit);
        cells[SirenColumn]->setValue(row.flags & SirenBit);
        cells[NotifiedColumn]->setImage(row.flags & NotifiedBit ? m_notifiedImage : m_unnotifiedImage);
    }
    shown.valid = true;
    shown.id = row.id;
    shown.minimum = row.minimum;
    shown.maximum = row.maximum;
    shown.flags = row.flags;
    shown.value = row.value;
    shown.time = row.time;
}

bool AlertForm::rowShown(int r) const
{
    if (r < 0 || r >= m_rows.size())
        return false;
    const AlertStruct &row = m_rows.at(r);
    // A row is on only when both its active field and ActiveBit are set. All entries checks the
    // active field alone, so an inactive row is hidden under every filter.
    const bool on = row.active && (row.flags & ActiveBit);
    switch (m_filter) {
    case ActiveMessages:
        return on && !(row.flags & AlarmBit);
    case ActiveAlarms:
        return on && (row.flags & AlarmBit);
    case AllEntries:
        break;
    }
    return row.active;
}

void AlertForm::applyFilter()
{
    QVector<bool> hidden(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r)
        hidden[r] = !rowShown(r);
    m_table->setRowsHidden(hidden);
}

void AlertForm::showAll(bool val)
{
    // Unchecking the previous button also emits valueChanged, with false; only the newly checked
    // button sets the filter.
    if (!val)
        return;
    m_filter = AllEntries;
    applyFilter();
}

void AlertForm::showMessa(bool val)
{
    if (!val)
        return;
    m_filter = ActiveMessages;
    applyFilter();
}

void AlertForm::showError(bool val)
{
    if (!val)
        return;
    m_filter = ActiveAlarms;
    applyFilter();
}

void AlertForm::cellItemChanged(NTableItem *, int row, int column, bool val)
{
    if (m_refreshing || row < 0 || row >= m_rows.size() || row >= MaxRows || column < 0 || column >= ColumnCount)
        return;
    AlertStruct &message = m_rows[row];
    quint8 flags = message.flags;
    // The active tick can only clear ActiveBit, so ticking it leaves the flags unchanged and the
    // redraw below resets the tick; other columns change no bits.
    if (column == SmsColumn)
        flags = val ? (flags | SmsBit) : (flags & ~SmsBit);
    else if (column == SirenColumn)
        flags = val ? (flags | SirenBit) : (flags & ~SirenBit);
    else if (column == ActiveColumn && !val)
        flags &= ~ActiveBit;

    ControlerData &controler = NCoreApp::instance()->controler();
    // Without authorization nothing is written and message.flags keeps its value, so the ticks
    // spring back.
    if (controler.isAuthorized()) {
        const int id = message.id;
        const char data = char(flags);
        QMetaObject::invokeMethod(
            &controler, [link = &controler, id, data] { link->WriteAlarm(id, data); }, Qt::QueuedConnection);
        const int period = NCoreApp::instance()->settings().value(NAppSettings::Timeout).toInt();
        // The write stands for the greater of 1500 ms and three poll periods: a period of 300
        // gives 1500, and a period of 2000 gives 6000. A second write for the same id replaces the
        // first entry.
        m_pending.insert(message.id, Pending{flags, monotonicMs() + std::max<qint64>(MinPendingMs, 3 * period)});
        message.flags = flags;
    }
    // The ticks show what stands now: a refused change, or an activation the user may not make, springs back.
    m_refreshing = true;
    NTableItem *const *cells = m_shown[row].cells;
    cells[ActiveColumn]->setValue(message.flags & ActiveBit);
    cells[SmsColumn]->setValue(message.flags & SmsBit);
    cells[SirenColumn]->setValue(message.flags & SirenBit);
    m_refreshing = false;
    // Caching the drawn flags stops the next refreshRow from redrawing these cells unless a report
    // differs; the type and notified pictures are untouched because their bits never change here.
    m_shown[row].flags = message.flags;
}

void AlertForm::closeControls()
{
    emit CloseClicked();
}
