#pragma once

#include "ngraphicswidget.h"

#include <QFont>

// Passive text item: one line (or word-wrapped lines) of text in a colour over an optional background.
// GUI thread only.
class NLabelWidget : public NGraphicsWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor colortext READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor colorbackground READ labelBackground WRITE setLabelBackground)
    Q_PROPERTY(QString labelT READ text WRITE setText)
    Q_PROPERTY(QFont font READ font WRITE setFont)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit NLabelWidget(QGraphicsItem *parent = nullptr);
    NLabelWidget(const QString &text, QGraphicsItem *parent = nullptr);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor labelBackground() const { return m_background; }
    void setLabelBackground(const QColor &color);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap);

    // The flags the text is drawn with: the alignment plus word wrap or single line.
    int textFlags() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QColor m_textColor = Qt::white;
    QColor m_background = Qt::transparent;
    QString m_text;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_wordWrap = false;
};
