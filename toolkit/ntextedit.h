#pragma once

#include <QEvent>
#include <QGraphicsTextItem>
#include <QTextCursor>

// Editable text item of the text field: reports focus, text and cursor moves, asks the view for the
// software input panel while focused, and paints without the style's selection or focus frame. GUI thread only.
class NTextEdit : public QGraphicsTextItem
{
    Q_OBJECT

public:
    explicit NTextEdit(QGraphicsItem *parent = nullptr);
    // A focused field that goes away closes the input panel it opened.
    ~NTextEdit() override;

    // Single-line editors swallow Return and Enter instead of starting a new block.
    void setSingleLine(bool single);
    bool isSingleLine() const { return m_singleLine; }
    // Rectangle of the cursor position in item coordinates.
    QRectF cursorRect(const QTextCursor &cursor) const;

    Q_INVOKABLE void openSoftwareInputPanel();
    Q_INVOKABLE void closeSoftwareInputPanel();

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void focusSetted();
    void focusLosted();
    void onTextChanged(QString text);
    void cursorPositionChanged(QTextCursor cursor);
    // The input panel was asked to open (true) or close (false) through the focused view showing this item.
    void softwareInputPanelRequested(bool open);

public slots:
    void textCharChandged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool sendToFocusedView(QEvent::Type type);
    void watchDocument();

    bool m_singleLine = false;
    QSizeF m_lastSize;
};
