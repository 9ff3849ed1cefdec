/*
 * Implements the step editor's field and buttons. A press on the left or right square steps down
 * or up at once. A one-second hold timer then hands over to a 20 ms repeat timer that keeps
 * stepping until release or a lost grab, and the release commits. Text typed into the embedded
 * single-line editor is stored, reported through textEdited, and starts the guard period during
 * which program calls to setText are dropped. layoutFor splits the inner area into two square
 * buttons with the editor between them.
 */
#include "nabstractcombowidget.h"

#include "nflickabletextedit.h"
#include "nfontprovider.h"
#include "nimageutils.h"

#include <QDateTime>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

NAbstractComboWidget::NAbstractComboWidget(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_font(NFontProvider::font(NFontProvider::Regular)),
      m_editor(new NFlickableTextEdit(this))
{
    m_editor->setSingleLine(true);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setFrameShown(false);
    m_editor->setFont(m_font);
    // The editor starts out showing m_text's initial "0".
    m_editor->setText(m_text);
    // Every editor change goes through onEditorText, which discards the ones caused by showText.
    connect(m_editor, &NFlickableTextEdit::onDTextChanged, this, &NAbstractComboWidget::onEditorText);

    // Both timers are single-shot: the press starts the hold timer, and each repeat step re-arms
    // the repeat timer itself.
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(kRepeatDelayMs);
    // Coarse timers may fire up to 5 % early, which the elapsed-time check below would take for "too soon".
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_holdTimer, &QTimer::timeout, this, &NAbstractComboWidget::_timerRepeatStart);
    m_repeatTimer.setSingleShot(true);
    m_repeatTimer.setInterval(kRepeatIntervalMs);
    connect(&m_repeatTimer, &QTimer::timeout, this, &NAbstractComboWidget::_timerValueUpdateAction);
    setAcceptedMouseButtons(Qt::LeftButton);
}

NAbstractComboWidget::~NAbstractComboWidget() = default;

void NAbstractComboWidget::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

qint64 NAbstractComboWidget::now() const
{
    // Without an injected clock, wall-clock time is used.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void NAbstractComboWidget::setText(const QString &text)
{
    // Example: a user edit at t=10000 makes setText at 13000 a no-op, while one at 15000 is shown
    // (15000 − 10000 is not below 5000). m_edited is never cleared, so only the elapsed time ends
    // the guard.
    if (m_edited && now() - m_lastEditTime < kEditGuardMs)
        return;
    m_editor->unsetCursorFocus();
    showText(text);
}

void NAbstractComboWidget::showUserText(const QString &text)
{
    // Unlike setText, this ignores the edit guard.
    showText(text);
}

void NAbstractComboWidget::showText(const QString &text)
{
    m_text = text;
    // Our own writes into the editor are not user edits.
    m_settingEditor = true;
    m_editor->setText(text);
    m_settingEditor = false;
    update();
}

QString NAbstractComboWidget::valueText() const
{
    return m_text;
}

void NAbstractComboWidget::onEditorText(const QString &text)
{
    if (m_settingEditor)
        return;
    m_text = text;
    m_edited = true;
    m_lastEditTime = now();
    textEdited(text);
}

void NAbstractComboWidget::setFont(const QFont &font)
{
    m_font = font;
    m_editor->setFont(font);
    update();
}

void NAbstractComboWidget::setColor(const QColor &color)
{
    setBackgroundColor(color);
}

void NAbstractComboWidget::setTextColor(const QColor &color)
{
    m_editor->setTextColor(color);
    update();
}

QColor NAbstractComboWidget::textColor() const
{
    return m_editor->textColor();
}

void NAbstractComboWidget::setImages(const QImage &background, const QImage &leftButton, const QImage &rightButton)
{
    m_backgroundImage = background;
    m_leftImage = leftButton;
    m_rightImage = rightButton;
    update();
}

void NAbstractComboWidget::setButtonsShown(bool shown)
{
    m_buttonsShown = shown;
    // Hiding the buttons during a hold ends it without committing.
    if (!shown)
        releaseButtons(false);
    layoutFor(size());
    update();
}

void NAbstractComboWidget::setBackgroundShown(bool shown)
{
    m_backgroundShown = shown;
    update();
}

void NAbstractComboWidget::setAlpha(int alpha)
{
    // Out-of-range values are pinned: 300 becomes 255 and −5 becomes 0.
    m_alpha = std::clamp(alpha, 0, 255);
    update();
}

void NAbstractComboWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_editor->setReadOnly(readOnly);
    layoutFor(size());
    update();
}

void NAbstractComboWidget::setButtonLabels(const QString &left, const QString &right)
{
    m_leftLabel = left;
    m_rightLabel = right;
    update();
}

void NAbstractComboWidget::layoutFor(QSizeF size)
{
    // Empty or invalid sizes leave the previous layout in place; a NaN also fails this test.
    if (!(size.width() > 0 && size.height() > 0))
        return;
    const QMarginsF m = margins();
    // Example with zero margins and size 200×40: a=200, d=40, l=40. The left button spans x 0..40,
    // the right spans 160..200, and the editor spans 40..160.
    const qreal a = size.width() - (m.left() + m.right());
    const qreal d = size.height() - (m.top() + m.bottom());
    const qreal l = std::max<qreal>(std::min(a, d), 0);
    m_fieldRect = QRectF(m.left(), m.top(), a, d);
    m_leftRect = QRectF(m.left(), m.top(), l, l);
    m_rightRect = QRectF(m.left() + a - l, m.top(), l, l);
    if (m_buttonsShown)
        m_editorRect = QRectF(m.left() + l, m.top(), std::max<qreal>(a - 2 * l, 0), d);
    else
        m_editorRect = m_fieldRect;
    m_editor->setGeometry(m_editorRect);
}

void NAbstractComboWidget::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    NGraphicsWidget::geometryChanged(newGeometry, oldGeometry);
    // A pure move keeps the size, so no re-layout is needed.
    if (newGeometry.size() != oldGeometry.size())
        layoutFor(newGeometry.size());
}

void NAbstractComboWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Disabled state, hidden buttons or a non-left button leave the event to the base class.
    if (!isEnabled() || !m_buttonsShown || event->button() != Qt::LeftButton) {
        NGraphicsWidget::mousePressEvent(event);
        return;
    }
    m_leftPressed = m_leftRect.contains(event->pos());
    // If the two squares overlap on a narrow field, the left one takes the press.
    m_rightPressed = !m_leftPressed && m_rightRect.contains(event->pos());
    if (m_leftPressed)
        stepDown();
    else if (m_rightPressed)
        stepUp();
    else {
        NGraphicsWidget::mousePressEvent(event);
        return;
    }
    // The press time feeds the elapsed check in _timerRepeatStart. Stopping the repeat timer and
    // restarting the hold timer makes a new press begin a fresh one-second wait.
    m_lastButtonTime = now();
    m_repeatTimer.stop();
    m_holdTimer.start(kRepeatDelayMs);
    // Accepting makes this item the mouse grabber, so the matching release arrives here.
    event->accept();
    update();
}

void NAbstractComboWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_lastButtonTime = now();
    // A release that ends a hold commits the stepped value. Any other release goes to the base
    // class.
    if (buttonHeld())
        releaseButtons(true);
    else
        NGraphicsWidget::mouseReleaseEvent(event);
    update();
}

bool NAbstractComboWidget::sceneEvent(QEvent *event)
{
    // A lost grab (a dialog closing over us, the page switching) ends the hold like a release would.
    if (event->type() == QEvent::UngrabMouse && buttonHeld())
        releaseButtons(true);
    return NGraphicsWidget::sceneEvent(event);
}

void NAbstractComboWidget::releaseButtons(bool commitValue)
{
    m_holdTimer.stop();
    m_repeatTimer.stop();
    const bool wasHeld = buttonHeld();
    m_leftPressed = false;
    m_rightPressed = false;
    // A commit happens only if a button was actually held, so a second release call does not
    // commit again.
    if (wasHeld && commitValue)
        commit();
    update();
}

void NAbstractComboWidget::_timerRepeatStart()
{
    if (!buttonHeld())
        return;
    // Example: a wake at 960 ms gives elapsed 960, so the timer is restarted for 40 ms. A negative
    // elapsed, from a clock stepped back, waits the full 1000 ms.
    const qint64 elapsed = now() - m_lastButtonTime;
    if (elapsed < kRepeatDelayMs) {
        // Woken early (or the clock stepped): wait out the rest instead of never repeating.
        m_holdTimer.start(int(kRepeatDelayMs - std::max<qint64>(elapsed, 0)));
        return;
    }
    // The first repeated step runs immediately; later ones follow on the repeat timer.
    _timerValueUpdateAction();
}

void NAbstractComboWidget::_timerValueUpdateAction()
{
    // A release between timer ticks stops the repetition here.
    if (!buttonHeld()) {
        m_repeatTimer.stop();
        return;
    }
    if (m_rightPressed)
        stepUp();
    else
        stepDown();
    // Re-arming after each step gives about 50 steps per second while held.
    m_repeatTimer.start();
}

void NAbstractComboWidget::paintButton(QPainter *painter, const QRectF &rect, const QString &label, const QImage &image,
                                       bool pressed)
{
    if (rect.isEmpty())
        return;
    if (!image.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // A pressed image button is shown darkened rather than in its own colours.
        painter->drawImage(rect, pressed ? NImageUtils::darkenImage(image) : image);
        return;
    }
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    // A pressed button uses a darker gradient: 200 to 156 instead of 244 to 200.
    const int top = pressed ? 200 : 244;
    const int bottom = pressed ? 156 : 200;
    gradient.setColorAt(0, QColor(top, top, top, m_alpha));
    gradient.setColorAt(1, QColor(bottom, bottom, bottom, m_alpha));
    painter->setBrush(gradient);
    // The border alpha follows m_alpha: 255 gives 100, and 128 gives 50.
    painter->setPen(QColor(0, 0, 0, 100 * m_alpha / 255));
    // The half-pixel inset keeps the one-pixel outline inside the button rectangle.
    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter->setPen(textColor());
    painter->setFont(m_font);
    painter->drawText(rect, Qt::AlignCenter, label);
}

void NAbstractComboWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (m_backgroundShown && !m_fieldRect.isEmpty()) {
        if (!m_backgroundImage.isNull()) {
            painter->drawImage(m_fieldRect, m_backgroundImage);
        } else {
            // The field gradient runs from darker at the top to lighter at the bottom, the reverse
            // of the buttons.
            QLinearGradient gradient(m_fieldRect.topLeft(), m_fieldRect.bottomLeft());
            gradient.setColorAt(0, QColor(200, 200, 200, m_alpha));
            gradient.setColorAt(1, QColor(244, 244, 244, m_alpha));
            painter->setBrush(gradient);
            painter->setPen(Qt::NoPen);
            painter->drawRoundedRect(m_fieldRect, 5, 5);
        }
    }
    if (m_buttonsShown) {
        paintButton(painter, m_leftRect, m_leftLabel, m_leftImage, m_leftPressed);
        paintButton(painter, m_rightRect, m_rightLabel, m_rightImage, m_rightPressed);
    }
    // The grey veil is drawn last, so when disabled it also covers the buttons inside the field.
    if (!isEnabled()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(200, 200, 200, 200));
        painter->drawRoundedRect(m_fieldRect, 5, 5);
    }
}
