#pragma once

// Alarm and message table page of the content stack (fixed page): one row per configured message with its last
// report, scaled parameter, type and flags, filtered by all reported, active messages or active alarms. The SMS,
// siren and active ticks go back to the controller. GUI thread only; reports arrive queued while the page is shown.

#include "abstractlocalizable.h"
#include "alertstruct.h"
#include "controlerdatatypes.h"
#include "ntitledform.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QVector>

class NLabelWidget;
class NRadioButtonWidget;
class NTableItem;
class NTableWidget;

class AlertForm : public NTitledForm, public AbstractLocalizable
{
    Q_OBJECT

public:
    enum Column
    {
        IdColumn = 0,
        TimeColumn = 1,
        TextColumn = 2,
        ValueColumn = 3,
        TypeColumn = 4,
        ActiveColumn = 5,
        SmsColumn = 6,
        SirenColumn = 7,
        NotifiedColumn = 8,
        ColumnCount = 9
    };
    enum Filter
    {
        AllEntries,
        ActiveMessages,
        ActiveAlarms
    };
    // A message identifier is one byte; the controller's alarm command addresses at most this many rows.
    static constexpr int MaxRows = 255;
    static constexpr qint64 RefreshMs = 1000;

    explicit AlertForm(QGraphicsItem *parent = nullptr);
    ~AlertForm() override;

    void retranslate() override;

    // The parameter as shown: minimum + (maximum - minimum) * raw / 255, cut towards zero to hundredths.
    static QString scaledText(const AlertStruct &message);

    NTableWidget *table() const { return m_table; }
    NLabelWidget *captionLabel() const { return m_caption; }
    NRadioButtonWidget *allButton() const { return m_all; }
    NRadioButtonWidget *messagesButton() const { return m_messa; }
    NRadioButtonWidget *alarmsButton() const { return m_error; }
    QList<AlertStruct> rows() const { return m_rows; }
    Filter filter() const { return m_filter; }
    int refreshCount() const { return m_refreshes; }
    // Benchmarks refresh on every report; the panel keeps RefreshMs.
    void setRefreshInterval(qint64 ms) { m_refreshMs = ms; }
    // Whether row i passes the current filter.
    bool rowShown(int row) const;

signals:
    void CloseClicked();
    void closeSignal();

public slots:
    void readyToUpdateResVars(ReservVariables value);
    void closeControls();
    void showAll(bool val);
    void showMessa(bool val);
    void showError(bool val);
    void cellItemChanged(NTableItem *item, int row, int column, bool val);
    void changedLocale(QString locale);
    void onShown() override;
    void onHidden() override;

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // What a row shows now, so that a refresh touches only the cells whose message changed.
    struct Shown
    {
        // The row's cells, looked up once: a table lookup walks every cell of the grid.
        NTableItem *cells[ColumnCount] = {};
        bool valid = false;
        quint8 id = 0;
        quint8 flags = 0;
        quint8 value = 0;
        quint32 time = 0;
        double minimum = 0;
        double maximum = 0;
    };
    // A change written from the table: it stands for the row until a report shows it or its time is up.
    struct Pending
    {
        quint8 flags = 0;
        qint64 until = 0;
    };

    void setRows(const QList<AlertStruct> &rows);
    void refreshTable();
    void refreshRow(int row);
    void applyFilter();
    void applyPending(qint64 now);
    void setCaption();
    void loadBackground();
    static qint64 monotonicMs();

    NLabelWidget *m_caption;
    NRadioButtonWidget *m_all;
    NRadioButtonWidget *m_messa;
    NRadioButtonWidget *m_error;
    NTableWidget *m_table;
    QList<AlertStruct> m_rows;
    QVector<Shown> m_shown;
    QHash<quint8, Pending> m_pending;
    Filter m_filter = AllEntries;
    qint64 m_lastRefresh = 0;
    qint64 m_refreshMs = RefreshMs;
    quint8 m_messageId = 0;
    int m_refreshes = 0;
    bool m_listening = false;
    bool m_refreshing = false;
    QImage m_alarmImage;
    QImage m_messageImage;
    QImage m_notifiedImage;
    QImage m_unnotifiedImage;
    QImage m_background;
};
