#pragma once

#include "ngraphicswidget.h"

#include <QStaticText>
#include <QTextCursor>

class NFlickable;
class NTextEdit;

// Text field: an editable text item inside a drag scroller that keeps the cursor in view, with an optional
// rounded frame that shows focus. A single-line field that is not being edited paints its text itself and
// only hands it to the text item when editing starts: live values refresh many fields every poll, and a
// text document relayout per value would cost more than the whole rest of the refresh. GUI thread only.
class NFlickableTextEdit : public NGraphicsWidget
{
    Q_OBJECT

public:
    explicit NFlickableTextEdit(QGraphicsItem *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setSingleLine(bool single);
    // Horizontal and vertical centring of the text in the field.
    void setAlignment(Qt::Alignment alignment);
    void setFrameShown(bool shown);
    bool isFrameShown() const { return m_frameShown; }
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setFont(const QFont &font);
    QFont font() const;
    // Longer input is cut back to this many characters.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
    bool isFocused() const { return m_focused; }
    // A masked single-line field shows a dot per character whenever it is not being edited (passwords on a
    // panel anyone can walk up to); the text shows only while the field has focus, and goes back to dots when
    // focus leaves. text() is always the real text.
    void setMasked(bool masked);
    bool isMasked() const { return m_masked; }

    NTextEdit *textItem() const { return m_edit; }
    NFlickable *flickable() const { return m_flickable; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void onDTextChanged(QString text);
    void focusTextChanged(bool value);

public slots:
    void focusIn();
    void focusOut();
    void textChanged();
    void setCursorFocus();
    void unsetCursorFocus();
    void focusChanged(bool value);
    void onTextCursorPositionChanged(QTextCursor curs);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The field shows m_text painted by itself; the text item is hidden and may hold older text.
    bool isResting() const { return m_resting; }
    void wake();
    // Back to painting the text itself; only for a single-line field without focus.
    void rest();
    void paintResting(QPainter *painter);

    NFlickable *m_flickable;
    NTextEdit *m_edit;
    int m_maxLength = 255;
    QString m_text;
    bool m_focused = false;
    bool m_frameShown = true;
    bool m_readOnly = false;
    bool m_trimming = false;
    bool m_resting = false;
    bool m_masked = false;
    // m_text laid out once for painting at rest; empty when it must be laid out again.
    QStaticText m_restingText;
};
