#pragma once

// The project list of the menu: open, delete and add projects; a project is added by downloading a project
// archive ("*.hrpa") and unpacking it into the data directory. GUI thread only.

#include "nflickabletextedit.h"
#include "ngraphicswidget.h"
#include "nlabelwidget.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringList>

class NFlickable;
class NIconWidget;
class NVerticalLayout;
class OpenMenuProjectCell;

class OpenMenuForm : public NGraphicsWidget
{
    Q_OBJECT

public:
    // A placeholder of the project's own under the reserved ".example" domain: nothing answers there, so a
    // panel never fetches anything its user did not name.
    static constexpr const char *DefaultProjectUrl = "https://downloads.hearthly.example/ftp/demo.hrpa";
    static constexpr int RowHeight = 40;

    explicit OpenMenuForm(QGraphicsItem *parent = nullptr);
    ~OpenMenuForm() override;

    QStringList projectNames() const { return m_names; }
    QString projectUrl() const { return m_url; }
    int selectedRow() const { return m_selected; }
    int rowCount() const { return m_names.size(); }
    int rowHeight() const { return RowHeight; }
    OpenMenuProjectCell *cell(int row) const { return m_cells.value(row); }

    NIconWidget *openButton() const { return m_open; }
    NIconWidget *addButton() const { return m_add; }
    NIconWidget *deleteButton() const { return m_delete; }
    NLabelWidget *emptyLabel() const { return m_empty; }
    // The text of the progress box while a download runs; empty otherwise.
    QString progressText() const;
    // The last progress text of the last download (kept after the progress box closed).
    QString lastProgressText() const { return m_lastProgress; }
    // The text of the message box shown last (errors and questions).
    QString messageText() const { return m_message; }
    NFlickableTextEdit *urlEditor() const { return m_urlEditor; }
    bool isDownloading() const { return m_reply != nullptr; }

signals:
    void backSignal();
    void openProject(QString path);

public slots:
    void onFinished(QNetworkReply *reply);
    void refreshList();
    void selectRow(int row);
    void OpenClicked();
    void DeleteClicked();
    void AddClicked();
    // The OK of the URL dialog with the dialog's text.
    void acceptUrl(const QString &url);
    void confirmDelete();
    void closeMessageBox();

private slots:
    void downloadProgress(qint64 received, qint64 total);

private:
    void showMessage(const QString &text);
    void showDialog(NDeclarativeItem *dialog, qreal width, qreal height);

    QNetworkAccessManager m_network;
    QStringList m_names;
    QString m_url = QLatin1String(DefaultProjectUrl);
    int m_selected = -1;
    NFlickable *m_list;
    NVerticalLayout *m_rows;
    QList<OpenMenuProjectCell *> m_cells;
    NLabelWidget *m_empty;
    NIconWidget *m_open;
    NIconWidget *m_add;
    NIconWidget *m_delete;
    QPointer<NLabelWidget> m_progressLabel;
    QPointer<NFlickableTextEdit> m_urlEditor;
    QPointer<QNetworkReply> m_reply;
    QString m_message;
    QString m_lastProgress;
};
