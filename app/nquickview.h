#pragma once

// The scaling graphics view every screen is drawn in: one scene, one root item filling it and the message box
// above it; the scene is scaled uniformly to the window. GUI thread only.

#include <QGraphicsView>

class NDeclarativeItem;
class ExtMessageBox;

class NQuickView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit NQuickView(QWidget *parent = nullptr);
    ~NQuickView() override;

    void setContent(NDeclarativeItem *root);
    NDeclarativeItem *content() const { return m_root; }
    ExtMessageBox *messageBox() const { return m_messageBox; }

    // The item becomes the message box's content (the previous content is deleted) and the box is shown.
    void showMessageBox(NDeclarativeItem *item);
    void hideMessageBox();
    bool isMessageBoxVisible() const;

    virtual qreal referenceHeight() const;
    virtual bool isScaled() const;

    // The view of the process's window, for screens that show dialogs in its message box.
    static NQuickView *current();

public slots:
    void updateScale();
    void _contentItemDestroyed();
    void _messageBoxDestroyed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QGraphicsScene *m_scene;
    NDeclarativeItem *m_root = nullptr;
    ExtMessageBox *m_messageBox = nullptr;
};
