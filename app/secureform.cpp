/*
 * Builds a security keypad page: a status line and a digit display over a grid of digit, CE, back
 * and Enter keys. Digit, CE and back keys only edit the display text. Enter either sends the
 * parsed number to the controller through a queued WritePassword call or, when the link is not
 * authorized, shows a timed notice instead. While the page is shown, controller alert blocks
 * arrive queued. Each block stores the security state and shows its project text, except while a
 * notice is still running, so m_noticeUntil ties TakeSecure and readyToUpdateResVars together.
 */
#include "secureform.h"

#include "controlerdata.h"
#include "ncoreapp.h"
#include "ngridlayout.h"
#include "niconwidget.h"
#include "nlabelwidget.h"
#include "nrectwidget.h"
#include "nresources.h"

#include <QDateTime>

namespace {

// The keypad is touched with a finger: keys get the large font slot.
constexpr int KeyFont = 2;
constexpr int StatusFont = 4;
// How long a refused Enter keeps its notice on the status line before the controller's state shows again.
constexpr qint64 NoticeMs = 3000;

// Every key gets the same look. The back key is built with empty text and later switched to
// icon-only.
NIconWidget *makeKey(const QString &text)
{
    auto *key = new NIconWidget;
    key->setMode(NIconWidget::IconWithText);
    key->setText(text);
    key->setTextColor(Qt::white);
    QFont font = NCoreApp::instance()->font(KeyFont);
    font.setBold(true);
    key->setFont(font);
    key->setBackgroundColor(QColor(88, 96, 109));
    key->setCornerRadius(6);
    return key;
}

} // namespace

SecureForm::SecureForm(QGraphicsItem *parent)
    : NTitledForm(parent), m_panel(new NRectWidget), m_status(new NLabelWidget), m_display(new NLabelWidget),
      m_clear(makeKey(QStringLiteral("CE"))), m_back(makeKey(QString())), m_enter(makeKey(QStringLiteral("Enter")))
{
    auto *grid = new NGridLayout;
    grid->setHorizontalPadding(3);
    grid->setVerticalPadding(3);
    // Outer columns 0 and 5 and rows 0 and 8 get zero size; the keypad occupies columns 1..4 and
    // rows 1..7, with row 3 a 20-high gap between display and keys.
    const qreal columns[] = {0, 60, 60, 60, 60, 0};
    for (int i = 0; i < 6; ++i)
        grid->setColumnWidth(i, columns[i]);
    const qreal rows[] = {0, 40, 50, 20, 50, 50, 50, 50, 0};
    for (int i = 0; i < 9; ++i)
        grid->setRowHeight(i, rows[i]);

    m_panel->setColor(QColor(0, 0, 0, 200));
    m_panel->setBrush(QColor(0, 0, 0, 200));
    m_panel->setCornerRadius(6);
    // The panel spans rows 1-2 and columns 1-4, the same cells the status line (row 1) and display
    // (row 2) take below.
    grid->addItem(m_panel, 1, 1, 2, 4);
    m_status->setTextColor(Qt::white);
    m_status->setFont(NCoreApp::instance()->font(StatusFont));
    m_status->setWordWrap(true);
    m_status->setMargins(8, 4, 8, 0);
    m_status->setText(tr("Empty"));
    grid->addItem(m_status, 1, 1, 1, 4);
    QFont displayFont = NCoreApp::instance()->font(KeyFont);
    displayFont.setBold(true);
    m_display->setFont(displayFont);
    m_display->setTextColor(QColor(140, 230, 140));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setText(QStringLiteral("0"));
    m_display->setMargins(12, 0, 12, 0);
    grid->addItem(m_display, 2, 1, 1, 4);

    // Keys are appended in digit order, so m_digits.at(digit) and digitKey(digit) find the key by
    // its digit. AddNumber tells keys apart by the clicked key's text.
    for (int digit = 0; digit <= 9; ++digit) {
        NIconWidget *key = makeKey(QString::number(digit));
        key->setObjectName(QStringLiteral("secureKey%1").arg(digit));
        m_digits.append(key);
        connect(key, &NBaseWidget::clicked, this, &SecureForm::AddNumber);
    }
    // 1 2 3 / 4 5 6 / 7 8 9 / wide 0 and CE; back over the three-row Enter in the fourth column.
    for (int digit = 1; digit <= 9; ++digit)
        grid->addItem(m_digits.at(digit), 4 + (digit - 1) / 3, 1 + (digit - 1) % 3);
    // The loop above places digit 5 at row 4 + 4/3 = 5, column 1 + 4%3 = 2. Zero spans columns 1-2
    // of row 7.
    grid->addItem(m_digits.at(0), 7, 1, 1, 2);
    grid->addItem(m_clear, 7, 3);
    m_back->setImage(NCoreApp::instance()->loadImage(NResources::path(QStringLiteral("back.png"))));
    m_back->setMode(NIconWidget::IconOnly);
    grid->addItem(m_back, 4, 4);
    grid->addItem(m_enter, 5, 4, 3, 1);
    m_enter->setBackgroundColor(QColor(46, 125, 80));
    // "Enter" is the longest key label: a smaller size keeps it inside the 60-wide key.
    QFont enterFont = m_enter->font();
    // A pixel-sized font shrinks to 70% but not below 8 px (20 → 14, 10 → 8). Otherwise the point
    // size shrinks; a font with neither size positive stays as is.
    if (enterFont.pixelSize() > 0)
        enterFont.setPixelSize(qMax(8, enterFont.pixelSize() * 7 / 10));
    else if (enterFont.pointSizeF() > 0)
        enterFont.setPointSizeF(enterFont.pointSizeF() * 0.7);
    m_enter->setFont(enterFont);
    m_enter->setElide(true);
    setBody(grid);

    connect(m_clear, &NBaseWidget::clicked, this, &SecureForm::ClearNumber);
    connect(m_back, &NBaseWidget::clicked, this, &SecureForm::BackNumber);
    connect(m_enter, &NBaseWidget::clicked, this, &SecureForm::TakeSecure);
    connect(this, &NTitledForm::closeRequested, this, &SecureForm::closeSignal);
    connect(&NCoreApp::instance()->locale(), &NLocale::changedLocale, this, &SecureForm::changedLocale);
    retranslate();
}

SecureForm::~SecureForm() = default;

QString SecureForm::displayText() const
{
    return m_display->text();
}

QString SecureForm::statusText() const
{
    return m_status->text();
}

void SecureForm::changedLocale(QString)
{
    retranslate();
}

void SecureForm::retranslate()
{
    const NLocale &catalogue = NCoreApp::instance()->locale();
    // The title changes only when acceptLanguage accepts the catalogue's language.
    if (!acceptLanguage(catalogue.language()))
        return;
    setTitle(catalogue.text(61090));
}

void SecureForm::onShown()
{
    NTitledForm::onShown();
    retranslate();
    // The flag keeps one connection per showing; connecting on every onShown would deliver each
    // block more than once.
    if (!m_listening) {
        connect(&NCoreApp::instance()->controler(), &ControlerData::ReadyUpdateAlerts, this,
                &SecureForm::readyToUpdateResVars, Qt::QueuedConnection);
        m_listening = true;
    }
}

void SecureForm::onHidden()
{
    NTitledForm::onHidden();
    if (m_listening) {
        disconnect(&NCoreApp::instance()->controler(), &ControlerData::ReadyUpdateAlerts, this,
                   &SecureForm::readyToUpdateResVars);
        m_listening = false;
    }
}

void SecureForm::AddNumber()
{
    // When there is no sender, or it is not an NIconWidget, nothing is added.
    auto *key = qobject_cast<NIconWidget *>(sender());
    if (key)
        addDigit(key->text());
}

void SecureForm::addDigit(const QString &digit)
{
    if (digit.size() != 1 || !digit.at(0).isDigit())
        return;
    const QString shown = m_display->text();
    // The leading "0" is replaced rather than extended: "0" then 7 gives "7", then 3 gives "73".
    // Digits beyond MaxDigits are ignored.
    if (shown.size() >= MaxDigits)
        return;
    m_display->setText(shown == QLatin1String("0") ? digit : shown + digit);
}

void SecureForm::BackNumber()
{
    const QString shown = m_display->text();
    // "73" becomes "7"; a single digit, including "0", becomes "0".
    m_display->setText(shown.size() >= 2 ? shown.left(shown.size() - 1) : QStringLiteral("0"));
}

void SecureForm::ClearNumber()
{
    m_display->setText(QStringLiteral("0"));
}

void SecureForm::TakeSecure()
{
    ControlerData &controler = NCoreApp::instance()->controler();
    // The link drops commands while it is down or not let in; the code stays on the display so that the user
    // sees it was not sent and can send it again.
    if (!controler.isAuthorized()) {
        QString notice = NCoreApp::instance()->locale().text(61011);
        // The status line shows the catalogue text on one line, with CRLF breaks turned into
        // spaces.
        notice.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        m_status->setText(notice);
        // Until this moment, readyToUpdateResVars stores new states without showing them.
        m_noticeUntil = QDateTime::currentMSecsSinceEpoch() + NoticeMs;
        return;
    }
    bool ok = false;
    const int code = m_display->text().toInt(&ok, 10);
    // The display is reset and any notice is cleared before sending. The last state is shown again
    // if one has arrived; m_state stays -1 until the first block.
    m_display->setText(QStringLiteral("0"));
    m_noticeUntil = 0;
    if (m_state >= 0)
        showState(m_state);
    // If the text does not parse, nothing is sent, but the display is still reset. The queued call
    // runs WritePassword later from the controller's event loop, with the code captured by value.
    if (ok)
        QMetaObject::invokeMethod(
            &controler, [link = &controler, code] { link->WritePassword(code); }, Qt::QueuedConnection);
}

void SecureForm::readyToUpdateResVars(ReservVariables value)
{
    // The state is stored even while a notice shows, so that TakeSecure can show the latest state
    // afterwards.
    m_state = value.secureState;
    if (m_noticeUntil > QDateTime::currentMSecsSinceEpoch())
        return;
    m_noticeUntil = 0;
    showState(m_state);
}

void SecureForm::showState(int state)
{
    // The first entry whose number equals the state gives the text. No match leaves the status
    // line empty.
    const NAppSettings::NumberedList texts = NCoreApp::instance()->settings().secureTexts();
    for (const auto &entry : texts) {
        if (entry.second == state) {
            m_status->setText(entry.first);
            return;
        }
    }
    m_status->setText(QString());
}
