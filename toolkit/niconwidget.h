#pragma once

#include "nbasewidget.h"

#include <QFont>
#include <QImage>

#include <memory>

class NIconWidgetPrivate;

// Icon button: an image alone, an image over a caption strip, or an image followed by a text, with the pressed,
// disabled and highlighted looks. Most room-page controls derive from it. GUI thread only.
class NIconWidget : public NBaseWidget
{
    Q_OBJECT

public:
    enum LayoutMode
    {
        IconOnly = 0,
        IconWithCaption = 1,
        IconWithText = 2
    };
    Q_ENUM(LayoutMode)

    explicit NIconWidget(QGraphicsItem *parent = nullptr);
    ~NIconWidget() override;

    void setImage(const QImage &image, bool stretch = false);
    QImage image() const;
    bool isStretched() const;
    void setCaption(const QString &caption);
    QString caption() const;
    void setText(const QString &text);
    QString text() const;
    void setMode(int mode);
    int mode() const;
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setFont(const QFont &font);
    QFont font() const;
    void setCaptionBox(bool captionBox);
    bool hasCaptionBox() const;
    void setOverlay(bool overlay);
    bool hasOverlay() const;
    void setElide(bool elide);
    bool isElided() const;

    // Rectangles of the last layout, in item coordinates.
    QRectF imageRect() const;
    QRectF captionBoxRect() const;
    QRectF textRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    // Sizes the widget to its content (image, caption or text plus margins).
    virtual void adjustSize();
    virtual void layoutContent(QSizeF size);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QSizeF measure(const QString &text) const;
    const QImage &imageForState(QPainter *painter) const;

    const std::unique_ptr<NIconWidgetPrivate> d;
};
