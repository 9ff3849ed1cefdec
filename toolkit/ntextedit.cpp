/*
 * A QGraphicsTextItem that edits text in place and reports its state through signals. Document
 * content and cursor changes are passed on, and document size changes become widthChanged and
 * heightChanged. Gaining or losing focus asks the focused QGraphicsView to open or close the
 * software input panel. Single-line mode limits the document to one block and ignores Return and
 * Enter, and paint clears the style state so the base class draws no selection or focus
 * decoration.
 */
#include "ntextedit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

NTextEdit::NTextEdit(QGraphicsItem *parent) : QGraphicsTextItem(parent)
{
    setDefaultTextColor(Qt::black);
    setFlags(flags() | ItemIsFocusable | ItemIsSelectable);
    // Editing and keyboard selection only; no mouse text interaction flag is set.
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextEditable);
    document()->setDocumentMargin(1);
    // Connections go to document(), so they cover the document that exists at construction.
    watchDocument();
}

NTextEdit::~NTextEdit()
{
    if (hasFocus())
        closeSoftwareInputPanel();
}

void NTextEdit::watchDocument()
{
    QTextDocument *doc = document();
    connect(doc, &QTextDocument::contentsChanged, this, &NTextEdit::textCharChandged);
    connect(doc, &QTextDocument::cursorPositionChanged, this, &NTextEdit::cursorPositionChanged);
    // The text item has no size of its own: its size is the document's, which containers must hear about.
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this](const QSizeF &s) {
        // Only the dimensions that actually changed are signalled, e.g. adding a line changes the
        // height but not the width.
        const QSizeF old = m_lastSize;
        m_lastSize = s;
        if (s.width() != old.width())
            emit widthChanged();
        if (s.height() != old.height())
            emit heightChanged();
    });
    // The stored size starts at the current document size, so the first change is compared with
    // real values.
    m_lastSize = doc->size();
}

void NTextEdit::setSingleLine(bool single)
{
    m_singleLine = single;
    // A maximum of 1 keeps a single block in the document; 0 removes the limit.
    document()->setMaximumBlockCount(single ? 1 : 0);
}

QRectF NTextEdit::cursorRect(const QTextCursor &cursor) const
{
    const QTextBlock block = cursor.block();
    const QTextLayout *layout = block.layout();
    if (!block.isValid() || !layout)
        return QRectF();
    // The position is made relative to the block, e.g. cursor 12 in a block starting at 10 gives
    // 2.
    const int pos = cursor.position() - block.position();
    const QTextLine line = layout->lineForTextPosition(pos);
    const QRectF blockRect = document()->documentLayout()->blockBoundingRect(block);
    // With no laid-out line, the caret becomes a 1 px bar at the block's top-left, as tall as the
    // block.
    if (!line.isValid())
        return QRectF(blockRect.topLeft(), QSizeF(1, blockRect.height()));
    return QRectF(blockRect.x() + line.cursorToX(pos), blockRect.y() + line.y(), 1, line.height());
}

void NTextEdit::openSoftwareInputPanel()
{
    // The signal fires only when the event actually reached a view.
    if (sendToFocusedView(QEvent::RequestSoftwareInputPanel))
        emit softwareInputPanelRequested(true);
}

void NTextEdit::closeSoftwareInputPanel()
{
    if (sendToFocusedView(QEvent::CloseSoftwareInputPanel))
        emit softwareInputPanelRequested(false);
}

bool NTextEdit::sendToFocusedView(QEvent::Type type)
{
    auto *view = qobject_cast<QGraphicsView *>(QApplication::focusWidget());
    // Only a QGraphicsView with keyboard focus that shows this item's scene receives the event;
    // otherwise nothing is sent.
    if (!view || !scene() || view->scene() != scene())
        return false;
    // The application object turns these two events into showing or hiding the platform's input panel
    // (the on-screen keyboard of a touch panel).
    QEvent event(type);
    QApplication::sendEvent(view, &event);
    return true;
}

void NTextEdit::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QStyleOptionGraphicsItem plain(*option);
    // Clearing the whole state removes Selected and HasFocus, the flags the base class uses to
    // draw its highlight frame.
    plain.state = QStyle::State_None;
    QGraphicsTextItem::paint(painter, &plain, widget);
}

void NTextEdit::textCharChandged()
{
    // The full plain text is emitted on each content change.
    emit onTextChanged(toPlainText());
}

void NTextEdit::focusInEvent(QFocusEvent *event)
{
    QGraphicsTextItem::focusInEvent(event);
    // The base class handles focus first; then the panel is requested and the signal is emitted.
    openSoftwareInputPanel();
    emit focusSetted();
}

void NTextEdit::focusOutEvent(QFocusEvent *event)
{
    QGraphicsTextItem::focusOutEvent(event);
    closeSoftwareInputPanel();
    emit focusLosted();
}

void NTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_singleLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // The ignored key travels on to the parent items instead of splitting the block.
        event->ignore();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
    // The document's cursor signal fires only for edits, so pure cursor moves are reported here
    // after the base class has moved the cursor.
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        emit cursorPositionChanged(textCursor());
        break;
    default:
        break;
    }
}
