/*
 * Edits the controller connection settings: four address octets, port, poll period, hex offset and
 * reconnect time. It also shows the controller's and the panel's clocks, with a button that sets
 * the controller clock. onShown clears the changed mark and loads the stored values while
 * m_reading is set, so those loads do not count as edits. Any later edit sets m_changed, and
 * onHidden then writes every field back and emits settingsChanged. While shown, the form takes
 * queued controller reports only to update the two clocks.
 */
#include "connsettform.h"

#include "ncombohexwidget.h"
#include "ncombonumericwidget.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "ngroupboxwidget.h"
#include "nhorizontallayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nresources.h"

#include <QDateTime>

namespace {

// Indexes into m_labels; LabelCount sets how many labels the constructor makes.
enum LabelIndex
{
    IpLabel,
    PortLabel,
    PeriodLabel,
    OffsetLabel,
    ControlerClockLabel,
    InterfaceClockLabel,
    NoteLabel,
    ReconnectLabel,
    LabelCount
};

NLabelWidget *makeLabel()
{
    auto *label = new NLabelWidget;
    label->setTextColor(Qt::white);
    label->setFont(NCoreApp::instance()->font(4));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

// Precision 0 makes each of these edits show whole numbers.
NComboNumericWidget *makeNumber(double minimum, double maximum, double step)
{
    auto *edit = new NComboNumericWidget;
    edit->setMinimum(minimum);
    edit->setMaximum(maximum);
    edit->setStep(step);
    edit->setPrecision(0);
    edit->setFont(NCoreApp::instance()->font(4));
    return edit;
}

NGroupBoxWidget *makeGroup(NDeclarativeItem *content)
{
    auto *group = new NGroupBoxWidget;
    group->setTextColor(Qt::white);
    group->setBorderColor(QColor(150, 160, 175));
    group->setFont(NCoreApp::instance()->font(4));
    group->setMargins(14, 30, 14, 10);
    group->setContentItem(content);
    return group;
}

} // namespace

ConnSettForm::ConnSettForm(QGraphicsItem *parent)
    : NTitledForm(parent), m_port(makeNumber(1, 65535, 1)), m_period(makeNumber(100, 2000, 100)),
      m_offset(new NComboHexWidget), m_reconnect(makeNumber(0, 1440, 1)), m_controlerClock(makeLabel()),
      m_interfaceClock(makeLabel()), m_sync(new NIconWidget), m_notice(makeLabel())
{
    // Fills m_labels before any m_labels[...] lookup below.
    for (int i = 0; i < LabelCount; ++i)
        m_labels.append(makeLabel());

    auto *address = new NGridLayout;
    address->setColumnWidth(0, 260);
    address->setColumnWidth(1, 0);
    for (int row = 0; row < 4; ++row)
        address->setRowHeight(row, 44);
    auto *octetRow = new NHorizontalLayout;
    octetRow->setSpacing(6);
    // Each octet is limited to 0 to 255, and every octet edit marks the form changed.
    for (int i = 0; i < 4; ++i) {
        NComboNumericWidget *octet = makeNumber(0, 255, 1);
        octet->setWidth(140);
        m_octets.append(octet);
        octetRow->addItem(octet);
        connect(octet, &NComboNumericWidget::valueChanged, this, qOverload<double>(&ConnSettForm::valueChangedUpdate));
    }
    m_offset->setMinimum(0);
    m_offset->setMaximum(0xFFFF);
    m_offset->setFont(NCoreApp::instance()->font(4));
    address->addItem(m_labels[IpLabel], 0, 0);
    address->addItem(octetRow, 0, 1);
    address->addItem(m_labels[PortLabel], 1, 0);
    address->addItem(m_port, 1, 1);
    address->addItem(m_labels[PeriodLabel], 2, 0);
    address->addItem(m_period, 2, 1);
    address->addItem(m_labels[OffsetLabel], 3, 0);
    address->addItem(m_offset, 3, 1);
    m_addressGroup = makeGroup(address);

    auto *clocks = new NGridLayout;
    clocks->setColumnWidth(0, 260);
    clocks->setColumnWidth(1, 160);
    clocks->setColumnWidth(2, 0);
    // Room for "Синхронизировать" beside the clock picture.
    clocks->setColumnWidth(3, 290);
    clocks->setRowHeight(0, 50);
    clocks->setRowHeight(1, 50);
    clocks->setRowHeight(2, 50);
    clocks->addItem(m_labels[ControlerClockLabel], 0, 0);
    clocks->addItem(m_controlerClock, 0, 1);
    clocks->addItem(m_labels[InterfaceClockLabel], 1, 0);
    clocks->addItem(m_interfaceClock, 1, 1);
    clocks->addItem(m_labels[NoteLabel], 2, 0, 1, 4);
    m_sync->setImage(NCoreApp::instance()->loadImage(NResources::path(QStringLiteral("clock.png"))));
    m_sync->setMode(NIconWidget::IconWithText);
    m_sync->setTextColor(Qt::white);
    m_sync->setFont(NCoreApp::instance()->font(4));
    m_sync->setBackgroundColor(QColor(88, 96, 109));
    m_sync->setCornerRadius(6);
    m_sync->setElide(true);
    // The sync button spans the two clock rows in column 3.
    clocks->addItem(m_sync, 0, 3, 2, 1);
    m_clockGroup = makeGroup(clocks);

    auto *reconnect = new NGridLayout;
    reconnect->setColumnWidth(0, 260);
    reconnect->setColumnWidth(1, 200);
    reconnect->setColumnWidth(2, 0);
    reconnect->setRowHeight(0, 44);
    reconnect->addItem(m_labels[ReconnectLabel], 0, 0);
    reconnect->addItem(m_reconnect, 0, 1);
    m_reconnectGroup = makeGroup(reconnect);

    auto *grid = new NGridLayout;
    grid->setColumnWidth(0, 30);
    grid->setColumnWidth(1, 0);
    grid->setColumnWidth(2, 30);
    const qreal rows[] = {10, 230, 10, 200, 10, 90, 0};
    for (int i = 0; i < 7; ++i)
        grid->setRowHeight(i, rows[i]);
    grid->addItem(m_addressGroup, 1, 1);
    grid->addItem(m_clockGroup, 3, 1);
    grid->addItem(m_reconnectGroup, 5, 1);
    m_notice->setTextColor(QColor(255, 200, 80));
    m_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The notice stays hidden until setNotice gives it text.
    m_notice->setVisible(false);
    grid->addItem(m_notice, 6, 1);
    setBody(grid);

    for (NComboNumericWidget *edit : {m_port, m_period, m_reconnect})
        connect(edit, &NComboNumericWidget::valueChanged, this, qOverload<double>(&ConnSettForm::valueChangedUpdate));
    connect(m_offset, &NComboHexWidget::valueChanged, this, qOverload<QString>(&ConnSettForm::valueChangedUpdate));
    connect(m_sync, &NBaseWidget::clicked, this, &ConnSettForm::syncTime);
    connect(this, &NTitledForm::closeRequested, this, &ConnSettForm::closeSignal);
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &ConnSettForm::changedLocale);
    retranslate();
}

ConnSettForm::~ConnSettForm() = default;

// Date and time go on separate lines of the clock label.
QString ConnSettForm::clockText(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\n') + time.toString(QStringLiteral("hh:mm:ss"));
}

QString ConnSettForm::zeroClockText()
{
    return QStringLiteral("00.00.0000\n00:00:00");
}

void ConnSettForm::setNotice(const QString &text)
{
    m_notice->setText(text);
    // Empty text hides the notice, and any other text shows it.
    m_notice->setVisible(!text.isEmpty());
}

QString ConnSettForm::notice() const
{
    return m_notice->text();
}

void ConnSettForm::changedLocale(QString)
{
    retranslate();
}

void ConnSettForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61040));
    m_addressGroup->setTitle(catalogue.text(61041));
    m_labels[IpLabel]->setText(catalogue.text(61043));
    m_labels[PortLabel]->setText(catalogue.text(61044));
    m_labels[PeriodLabel]->setText(catalogue.text(61045));
    m_labels[OffsetLabel]->setText(catalogue.text(61046));
    m_clockGroup->setTitle(catalogue.text(61042));
    m_labels[ControlerClockLabel]->setText(catalogue.text(61047));
    m_labels[InterfaceClockLabel]->setText(catalogue.text(61052));
    m_labels[NoteLabel]->setText(catalogue.text(61048));
    m_sync->setText(catalogue.text(61049));
    m_reconnectGroup->setTitle(catalogue.text(61050));
    m_labels[ReconnectLabel]->setText(catalogue.text(61051));
}

void ConnSettForm::readValues()
{
    NAppSettings &settings = NCoreApp::instance()->settings();
    // m_reading makes valueChangedUpdate ignore any valueChanged that these setValue calls raise.
    m_reading = true;
    const QStringList parts = settings.value(NAppSettings::IpAddress).toString().split(QLatin1Char('.'));
    // Only as many octets as the stored address has parts are set, up to four; the rest keep their
    // earlier values, and a part that is not a number becomes 0.
    for (int i = 0; i < parts.size() && i < m_octets.size(); ++i)
        m_octets[i]->setValue(parts.at(i).toInt());
    m_port->setValue(settings.value(NAppSettings::IpPort).toInt());
    m_period->setValue(settings.value(NAppSettings::Timeout).toInt());
    m_offset->setValue(settings.value(NAppSettings::Offset).toString());
    m_reconnect->setValue(settings.value(NAppSettings::ReconnectTime).toInt());
    m_reading = false;
}

void ConnSettForm::onShown()
{
    NTitledForm::onShown();
    // Reset before readValues, so only edits made while shown count; the clocks show zeros until
    // the first report.
    m_changed = false;
    m_controlerClock->setText(zeroClockText());
    m_interfaceClock->setText(zeroClockText());
    retranslate();
    readValues();
    if (!m_listening) {
        connect(&NCoreApp::instance()->controler(), &ControlerData::ReadyUpdateAlerts, this,
                &ConnSettForm::readyToUpdateResVars, Qt::QueuedConnection);
        m_listening = true;
    }
}

void ConnSettForm::onHidden()
{
    NTitledForm::onHidden();
    if (m_listening) {
        disconnect(&NCoreApp::instance()->controler(), &ControlerData::ReadyUpdateAlerts, this,
                   &ConnSettForm::readyToUpdateResVars);
        m_listening = false;
    }
    // Nothing is written unless something was edited; otherwise all fields are saved together, and
    // the address is joined from the four octets with dots.
    if (!m_changed)
        return;
    NAppSettings &settings = NCoreApp::instance()->settings();
    settings.setValue(NAppSettings::IpPort, int(m_port->value()));
    settings.setValue(NAppSettings::Timeout, int(m_period->value()));
    settings.setValue(NAppSettings::Offset, m_offset->hexValue());
    settings.setValue(NAppSettings::ReconnectTime, int(m_reconnect->value()));
    QStringList octets;
    for (NComboNumericWidget *octet : qAsConst(m_octets))
        octets.append(QString::number(int(octet->value())));
    settings.setValue(NAppSettings::IpAddress, octets.join(QLatin1Char('.')));
    emit settingsChanged();
}

void ConnSettForm::readyToUpdateResVars(ReservVariables value)
{
    m_interfaceClock->setText(clockText(QDateTime::currentDateTime()));
    // An invalid controller time, or any year up to 1970, shows as zeros.
    if (!value.controlerTime.isValid() || value.controlerTime.date().year() <= 1970)
        m_controlerClock->setText(zeroClockText());
    else
        m_controlerClock->setText(clockText(value.controlerTime));
}

void ConnSettForm::syncTime()
{
    ControlerData *link = &NCoreApp::instance()->controler();
    // The current time in whole seconds is sent through a queued call into the controller object's
    // thread; the form does not wait for the result.
    const uint now = uint(QDateTime::currentSecsSinceEpoch());
    QMetaObject::invokeMethod(link, [link, now] { link->SinchronizeTime(now); }, Qt::QueuedConnection);
}

void ConnSettForm::valueChangedUpdate(double)
{
    // Both overloads ignore the value itself and only record that an edit was made outside
    // readValues.
    if (!m_reading)
        m_changed = true;
}

void ConnSettForm::valueChangedUpdate(QString)
{
    if (!m_reading)
        m_changed = true;
}
