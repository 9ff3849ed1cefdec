/*
 * Declares the table cell: its kind (text, image or switch), the appearance values that paint()
 * reads, and the checkbox child that holds a switch cell's value.
 */
#pragma once

#include "ngraphicswidget.h"

#include <QFont>
#include <QImage>

class NCheckboxWidget;

// One cell of a table: a text, an image or an on/off switch filling the cell. GUI thread only.
class NTableItem : public NGraphicsWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        TextKind = 0,
        ImageKind = 1,
        SwitchKind = 2
    };
    // Q_ENUM registers the Kind names with the meta-object system, so they can be used as strings
    // in properties and debug output.
    Q_ENUM(Kind)

    explicit NTableItem(QGraphicsItem *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setFont(const QFont &font);
    QFont font() const { return m_font; }
    void setAlignment(Qt::Alignment alignment);
    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    // The switch value (switch cells).
    bool value() const;
    void setValue(bool value);
    // The checkbox is created in the constructor as a child of the cell, so this is never null,
    // whatever the kind.
    NCheckboxWidget *switchWidget() const { return m_switch; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void clicked();
    void valuechanged(bool value);

public slots:
    // Connected to the checkbox's valueChanged; it only re-emits the new value as valuechanged.
    void valuecheck(bool val);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // New cells are text cells: black, centred, in the regular font set by the constructor.
    Kind m_kind = TextKind;
    QString m_text;
    QColor m_textColor = Qt::black;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QImage m_image;
    NCheckboxWidget *m_switch;
};
