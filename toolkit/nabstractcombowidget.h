#pragma once

#include "ngraphicswidget.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <functional>

class NFlickableTextEdit;

// Step editor: a value field between a minus button (left) and a plus button (right). Holding a button repeats
// the step; program updates are dropped while a button is held or shortly after the user typed. Subclasses give
// the value type. GUI thread only.
class NAbstractComboWidget : public NGraphicsWidget
{
    Q_OBJECT

public:
    // Program updates are dropped for this long after the user's last edit.
    static constexpr qint64 kEditGuardMs = 5000;
    static constexpr int kRepeatDelayMs = 1000;
    static constexpr int kRepeatIntervalMs = 20;

    explicit NAbstractComboWidget(QGraphicsItem *parent = nullptr);
    ~NAbstractComboWidget() override;

    // Shows a text from the program; ignored within the edit guard time after the user's last edit.
    virtual void setText(const QString &text);
    virtual QString valueText() const;
    virtual void setFont(const QFont &font);
    QFont font() const { return m_font; }
    virtual void setColor(const QColor &color);
    virtual void setTextColor(const QColor &color);
    QColor textColor() const;
    virtual void setImages(const QImage &background, const QImage &leftButton, const QImage &rightButton);
    virtual void setButtonsShown(bool shown);
    bool buttonsShown() const { return m_buttonsShown; }
    virtual void setBackgroundShown(bool shown);
    virtual void setAlpha(int alpha);
    int alpha() const { return m_alpha; }
    virtual void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setButtonLabels(const QString &left, const QString &right);
    QString leftLabel() const { return m_leftLabel; }
    QString rightLabel() const { return m_rightLabel; }

    bool isLeftPressed() const { return m_leftPressed; }
    bool isRightPressed() const { return m_rightPressed; }
    QRectF fieldRect() const { return m_fieldRect; }
    QRectF leftButtonRect() const { return m_leftRect; }
    QRectF rightButtonRect() const { return m_rightRect; }
    QRectF editorRect() const { return m_editorRect; }
    NFlickableTextEdit *editor() const { return m_editor; }

    // Time source in milliseconds since the epoch; tests drive the guards through it.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void _timerValueUpdateAction();
    // The hold delay after a press has passed: auto-repeat begins if a button is still held.
    void _timerRepeatStart();

protected:
    virtual void stepUp() = 0;
    virtual void stepDown() = 0;
    virtual void commit() = 0;
    virtual void textEdited(const QString &text) = 0;
    virtual void layoutFor(QSizeF size);

    // Shows a value the user produced (buttons, commit): the edit guard protects only against the program.
    void showUserText(const QString &text);
    bool buttonHeld() const { return m_leftPressed || m_rightPressed; }
    qint64 now() const;

    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    void showText(const QString &text);
    void onEditorText(const QString &text);
    void releaseButtons(bool commitValue);
    void paintButton(QPainter *painter, const QRectF &rect, const QString &label, const QImage &image, bool pressed);

    QFont m_font;
    QString m_text = QStringLiteral("0");
    QString m_rightLabel;
    QString m_leftLabel;
    QImage m_backgroundImage;
    QImage m_rightImage;
    QImage m_leftImage;
    int m_alpha = 255;
    bool m_buttonsShown = true;
    bool m_backgroundShown = true;
    bool m_readOnly = false;
    NFlickableTextEdit *m_editor = nullptr;
    qint64 m_lastButtonTime = 0;
    qint64 m_lastEditTime = 0;
    bool m_edited = false;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
    bool m_settingEditor = false;
    QRectF m_fieldRect;
    QRectF m_leftRect;
    QRectF m_rightRect;
    QRectF m_editorRect;
    QTimer m_holdTimer;
    QTimer m_repeatTimer;
    Clock m_clock;
};
