#pragma once

// The room editor's property editor: every row of every kind of item is always shown over the dimmed page, and
// loading a control or a page enables the rows that item has and fills them from its record. apply() writes the
// shown values back into the record; saving the page file and telling the controller is the room page's part.
// GUI thread only.

#include "abstractlocalizable.h"
#include "baseform.h"

#include <QVector>
#include <memory>

class BaseControlV1;
class BaseRoomV1;
class ExtToolWidget;
class NCheckboxWidget;
class NComboNumericWidget;
class NComboTextWidget;
class NFlickableTextEdit;
class NIconWidget;
class NLabelWidget;
class UniSettingsPrivate;

class UniSettings : public BaseForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    enum Row
    {
        Name,
        Text,
        Width,
        Height,
        Image,
        FontType,
        ImageOff,
        ImageOn,
        Address,
        ByteNumber,
        BitNumber,
        ImageScene,
        Minimum,
        Maximum,
        MaxVal,
        Value,
        Step,
        SystemType,
        DataType,
        Precision,
        FontName,
        FontSize,
        FontColor,
        Number,
        Dimmer,
        OnlyRead,
        Editable,
        TextRect,
        Fone,
        Scenes,
        // What a weather tile needs besides its city name (the Text row).
        CityId,
        // What a camera tile needs to reach its camera.
        CameraHost,
        CameraPort,
        CameraPath,
        CameraLogin,
        CameraPassword,
        PtzLeft,
        PtzRight,
        PtzUp,
        PtzDown,
        PtzHome,
        PtzZoomIn,
        PtzZoomOut,
        ShowPtz,
        RowCount
    };
    Q_ENUM(Row)

    enum RowKind
    {
        TextRow,
        NumberRow,
        ChoiceRow,
        CheckRow
    };

    explicit UniSettings(QGraphicsItem *parent = nullptr);
    ~UniSettings() override;

    static RowKind rowKind(Row row);
    // The fixed entries of the choice rows (the font name row may add the record's own family).
    static QStringList choices(Row row);
    // The value range of the data-type dependent Value row for a data type index (0 BYTE, 1 WORD, 2 DINT).
    static void dataTypeRange(int index, double *minimum, double *maximum);

    // Whether the page files keep what a row edits for records of this type; rows they do not keep stay disabled.
    static bool isKeptInPageFiles(int controlType, Row row);

    void retranslate() override;

    // Disables and clears every row, then enables and fills the rows of the item. Null loads nothing.
    void loadControl(BaseControlV1 *control);
    void loadPage(BaseRoomV1 *page);
    // Disables and clears every row and forgets the item.
    void clear();

    bool editsPage() const;
    BaseControlV1 *control() const;
    BaseRoomV1 *page() const;

    // Writes every enabled row into the loaded item. Numeric input that is not a number leaves the field as it was.
    // Returns whether any field changed.
    bool apply();

    bool isRowEnabled(Row row) const;
    QVector<Row> enabledRows() const;
    // What a row shows: the text, the number as shown, the chosen entry, or "1" / "0" for a check box.
    QString rowText(Row row) const;
    bool rowChecked(Row row) const;
    int rowIndex(Row row) const;
    // The range a number row accepts now.
    double rowMinimum(Row row) const;
    double rowMaximum(Row row) const;
    // As the user would do it: typing the whole text of a text or number row, toggling a check box, choosing an
    // entry (the data type row then adapts the Value row like a choice on the screen).
    void setRowText(Row row, const QString &text);
    void setRowChecked(Row row, bool checked);
    void setRowIndex(Row row, int index);

    // The input widget of a row, for real mouse and key events, and its label (null for check boxes).
    NGraphicsWidget *rowWidget(Row row) const;
    NLabelWidget *rowLabel(Row row) const;
    // The typing field of a text or number row, null for other rows.
    NFlickableTextEdit *rowEditor(Row row) const;
    NComboNumericWidget *numberWidget(Row row) const;
    NComboTextWidget *choiceWidget(Row row) const;
    NCheckboxWidget *checkWidget(Row row) const;

    ExtToolWidget *saveButton() const;
    ExtToolWidget *cancelButton() const;
    NIconWidget *closeButton() const;

signals:
    void CloseClicked();
    void SaveClicked();

public slots:
    void closeControls();
    void saveControls();
    // The data type chosen for the Value row: its range becomes that type's and its value 0.
    void updateByteMax(int index);
    void changedLocale(QString locale);

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void showBindings();
    void setRowEnabled(Row row, bool enabled);
    void layoutRows();

    const std::unique_ptr<UniSettingsPrivate> d;
};
