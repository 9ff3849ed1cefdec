#pragma once

// Text control: a word-wrapped text, and for texts the panel may write to the controller an edit button that
// swaps the text for an editor and a save button. GUI thread only.

#include "nbasewidget.h"

#include <memory>

class TextControlV1;
class DynTextControlV1;
class NFlickableTextEdit;
class NIconWidget;
class NLabelWidget;
class ExtTextWidgetPrivate;

class ExtTextWidget : public NBaseWidget
{
    Q_OBJECT

public:
    explicit ExtTextWidget(QGraphicsItem *parent = nullptr);
    ~ExtTextWidget() override;

    // A fixed text.
    void setControl(const TextControlV1 *record);
    // A controller text: editable unless the record is read-only; at most the record's maximum characters.
    void setControl(const DynTextControlV1 *record);
    // Shows the record's text unless the user is editing it.
    void updateControl(const DynTextControlV1 *record);

    void setText(const QString &text);
    QString text() const;
    void setEditable(bool editable);
    bool isEditable() const;
    bool isEditing() const;
    void setMaxLength(int length);
    int maxLength() const;

    NLabelWidget *label() const;
    NFlickableTextEdit *editor() const;
    NIconWidget *editButton() const;
    NIconWidget *saveButton() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void onHidden() override;

signals:
    void textChanged(QString text);

public slots:
    void editStartedSlot();
    void editClosedSlot();
    void editSavedSlot();

private:
    template <typename Record> void configure(const Record *record);

    const std::unique_ptr<ExtTextWidgetPrivate> d;
};
