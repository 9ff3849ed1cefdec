/*
 * Implements a text field whose value lives in m_text, kept apart from what the NTextEdit item
 * currently holds. The item sits inside an NFlickable that is this widget's content item. A
 * single-line field without focus is resting: the item is hidden, and paint() draws m_text through
 * a cached QStaticText, which is cleared whenever the text, font or masking changes. wake() copies
 * m_text into the item and shows it before editing, and rest() hides it again. Edits come back
 * through textChanged(), which enforces m_maxLength and emits onDTextChanged, while cursor moves
 * scroll the flickable to keep the cursor in view.
 */
#include "nflickabletextedit.h"

#include "nflickable.h"
#include "nfontprovider.h"
#include "ntextedit.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTextDocument>

// Neither child gets a parent here: setContentItem parents the scroller to this widget, and the
// text item is then placed inside the scroller.
NFlickableTextEdit::NFlickableTextEdit(QGraphicsItem *parent)
    : NGraphicsWidget(parent), m_flickable(new NFlickable), m_edit(new NTextEdit)
{
    setMargins(2, 0, 2, 0);
    setContentItem(m_flickable);
    m_edit->setFont(NFontProvider::font(NFontProvider::Regular));
    // As the first child item added to the scroller, the text item becomes the content the
    // scroller moves and clips.
    m_edit->setParentItem(m_flickable);
    setAcceptedMouseButtons(Qt::LeftButton);

    connect(m_flickable, &NFlickable::mouseClicked, this, &NFlickableTextEdit::setCursorFocus);
    connect(m_edit, &NTextEdit::focusSetted, this, &NFlickableTextEdit::focusIn);
    connect(m_edit, &NTextEdit::focusLosted, this, &NFlickableTextEdit::focusOut);
    connect(m_edit, &NTextEdit::onTextChanged, this, &NFlickableTextEdit::textChanged);
    connect(m_edit, &NTextEdit::cursorPositionChanged, this, &NFlickableTextEdit::onTextCursorPositionChanged);
}

void NFlickableTextEdit::setText(const QString &text)
{
    // m_text never exceeds the limit; with the default of 255, a 300-character string keeps its
    // first 255.
    const QString cut = text.left(m_maxLength);
    if (m_edit->isSingleLine() && !m_edit->hasFocus()) {
        // Repeated identical values on a resting field return before any repaint, so frequent
        // refreshes of the same value cost nothing.
        if (m_resting && cut == m_text)
            return;
        m_text = cut;
        m_restingText = QStaticText();
        rest();
        update();
        return;
    }
    // Assigning m_text before setPlainText means the textChanged() call this triggers finds the
    // texts equal and emits no onDTextChanged.
    wake();
    m_text = cut;
    if (m_edit->toPlainText() != m_text)
        m_edit->setPlainText(m_text);
}

QString NFlickableTextEdit::text() const
{
    return m_text;
}

void NFlickableTextEdit::wake()
{
    if (!m_resting)
        return;
    m_resting = false;
    // The item's own text may be stale; m_text is what the field shows.
    if (m_edit->toPlainText() != m_text)
        m_edit->setPlainText(m_text);
    m_edit->setVisible(true);
    update();
}

void NFlickableTextEdit::rest()
{
    // Only a single-line field without focus may rest; a focused or multi-line field keeps its
    // live text item.
    if (m_resting || !m_edit->isSingleLine() || m_edit->hasFocus())
        return;
    m_resting = true;
    m_edit->setVisible(false);
    update();
}

void NFlickableTextEdit::setMasked(bool masked)
{
    if (masked == m_masked)
        return;
    m_masked = masked;
    // The cache holds either masking characters or the plain text, so a change of mode must lay it
    // out again.
    m_restingText = QStaticText();
    // Turning masking off does not wake the field; a resting field keeps painting itself, now with
    // the plain text.
    if (masked)
        rest();
    update();
}

void NFlickableTextEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_edit->setTextInteractionFlags(readOnly ? Qt::NoTextInteraction : Qt::TextSelectableByKeyboard | Qt::TextEditable);
    // Dropping focus stops an edit in progress, and setCursorFocus refuses to give focus back
    // while m_readOnly is set.
    if (readOnly)
        unsetCursorFocus();
}

void NFlickableTextEdit::setSingleLine(bool single)
{
    // Becoming single-line does not rest the field by itself; that waits for the next setText,
    // masking change or masked focus loss.
    if (!single)
        wake();
    m_edit->setSingleLine(single);
}

void NFlickableTextEdit::setAlignment(Qt::Alignment alignment)
{
    // Only the AlignHCenter and AlignVCenter bits count; any other alignment leaves the text at
    // the start.
    m_flickable->setCenterHorizontally(alignment & Qt::AlignHCenter);
    m_flickable->setCenterVertically(alignment & Qt::AlignVCenter);
    update();
}

void NFlickableTextEdit::setFrameShown(bool shown)
{
    if (shown == m_frameShown)
        return;
    m_frameShown = shown;
    update();
}

void NFlickableTextEdit::setTextColor(const QColor &color)
{
    m_edit->setDefaultTextColor(color);
    update();
}

QColor NFlickableTextEdit::textColor() const
{
    return m_edit->defaultTextColor();
}

void NFlickableTextEdit::setFont(const QFont &font)
{
    m_edit->setFont(font);
    m_restingText = QStaticText();
    update();
}

QFont NFlickableTextEdit::font() const
{
    return m_edit->font();
}

void NFlickableTextEdit::setMaxLength(int length)
{
    // A negative limit becomes 0. Going through setText cuts an existing value, so 10 characters
    // under a new limit of 4 become the first 4.
    m_maxLength = qMax(0, length);
    if (text().size() > m_maxLength)
        setText(text());
}

void NFlickableTextEdit::focusIn()
{
    focusChanged(true);
}

void NFlickableTextEdit::focusOut()
{
    focusChanged(false);
}

void NFlickableTextEdit::textChanged()
{
    // The setPlainText below can re-enter this slot through the item's signal; the flag makes that
    // inner call return, so the outer call handles the trimmed text once.
    if (m_trimming)
        return;
    QString current = m_edit->toPlainText();
    if (current.size() > m_maxLength) {
        // Typed or pasted past the limit: cut back and keep the cursor at the end of what remains.
        m_trimming = true;
        // With a limit of 5, pasting that yields "abcdefg" leaves "abcde" with the cursor after
        // the "e".
        current.truncate(m_maxLength);
        m_edit->setPlainText(current);
        QTextCursor cursor = m_edit->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_edit->setTextCursor(cursor);
        m_trimming = false;
    }
    // Echoes of setText and unchanged content end here without a signal.
    if (current == m_text)
        return;
    m_text = current;
    m_restingText = QStaticText();
    // A hidden item cannot repaint itself, so the field repaints to show the new m_text.
    if (m_resting)
        update();
    emit onDTextChanged(m_text);
}

void NFlickableTextEdit::setCursorFocus()
{
    if (m_readOnly || !isEnabled())
        return;
    // The field is woken first, so the item is visible and holds m_text before it takes focus.
    wake();
    QTextCursor cursor = m_edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_edit->setTextCursor(cursor);
    m_edit->setFocus(Qt::MouseFocusReason);
    // Called directly so the scroller brings the end into view even when no position change is
    // signalled.
    onTextCursorPositionChanged(cursor);
}

void NFlickableTextEdit::unsetCursorFocus()
{
    if (m_edit->hasFocus())
        m_edit->clearFocus();
}

void NFlickableTextEdit::focusChanged(bool value)
{
    if (value == m_focused)
        return;
    m_focused = value;
    // Only masked fields go back to resting on focus loss; an unmasked one stays live until the
    // next setText.
    if (!value && m_masked)
        rest();
    update();
    emit focusTextChanged(value);
}

void NFlickableTextEdit::onTextCursorPositionChanged(QTextCursor curs)
{
    // cursorRect is in the text item's coordinates, which are the scroller's content coordinates
    // that ensureVisible expects.
    m_flickable->ensureVisible(m_edit->cursorRect(curs));
}

void NFlickableTextEdit::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press in the margins outside the scroller also focuses the field; accepting it keeps the
    // press from reaching items beneath.
    setCursorFocus();
    event->accept();
}

void NFlickableTextEdit::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    NGraphicsWidget::paint(painter, option, widget);
    // The left margin insets both sides; the frame spans the full height.
    const qreal inset = margins().left();
    const QRectF frame = QRectF(0, 0, width(), height()).adjusted(inset, 0, -inset, 0);
    if (m_frameShown) {
        QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
        gradient.setColorAt(0, QColor(200, 200, 200));
        gradient.setColorAt(1, QColor(244, 244, 244));
        painter->setBrush(gradient);
        painter->setPen(QPen(m_focused ? QColor(Qt::black) : QColor(0, 0, 0, 100), 1));
        painter->drawRoundedRect(frame, 5, 5);
    }
    // Disabled fields get a translucent overlay whether or not the frame is shown.
    if (!isEnabled()) {
        painter->setBrush(QColor(200, 200, 200, 200));
        painter->setPen(QColor(0, 0, 0, 100));
        painter->drawRoundedRect(frame, 5, 5);
    }
    // Resting text is drawn last, over the frame and any overlay.
    if (m_resting)
        paintResting(painter);
}

void NFlickableTextEdit::paintResting(QPainter *painter)
{
    // Besides drawing nothing, this keeps an empty m_text from being mistaken below for a cleared
    // cache on every paint.
    if (m_text.isEmpty())
        return;
    // Where the text item would stand in the scroller at rest: centred where asked and where it fits,
    // otherwise at the start, inside the document's margin.
    const QFont textFont = m_edit->font();
    const QFontMetricsF metrics(textFont);
    if (m_restingText.text().isEmpty()) {
        // When masked, the text is replaced by one fixed character per character of m_text, so
        // only the length shows.
        m_restingText.setText(m_masked ? QString(m_text.size(), QChar(0x2022)) : m_text);
        m_restingText.setTextFormat(Qt::PlainText);
        m_restingText.setPerformanceHint(QStaticText::AggressiveCaching);
        m_restingText.prepare(painter->transform(), textFont);
    }
    // With a view 100 wide, text 40 wide and margin 4, boxW is 48 and x is 26, so the text starts
    // at view.x() + 30; a 120-wide box gets x = 0 and is clipped.
    const qreal margin = m_edit->document()->documentMargin();
    const QRectF view = m_flickable->geometry();
    const qreal boxW = m_restingText.size().width() + 2 * margin;
    const qreal boxH = metrics.height() + 2 * margin;
    qreal x = 0;
    qreal y = 0;
    if (m_flickable->centerHorizontally() && boxW <= view.width())
        x = (view.width() - boxW) / 2;
    if (m_flickable->centerVertically() && boxH <= view.height())
        y = (view.height() - boxH) / 2;
    painter->save();
    // Clipped to the scroller's rectangle so long text does not spill over the margins and frame.
    painter->setClipRect(view, Qt::IntersectClip);
    painter->setFont(textFont);
    painter->setPen(m_edit->defaultTextColor());
    painter->drawStaticText(QPointF(view.x() + x + margin, view.y() + y + margin), m_restingText);
    painter->restore();
}
