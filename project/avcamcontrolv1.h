/*
 * Declares the stream camera record as plain getters and setters. Address, port, credentials and
 * the seven PTZ paths match the names PtzManager::setFromRecord reads, next to tile size, frame
 * rate and two display flags.
 */
#pragma once

// A stream (RTSP/RTMP) camera tile; textB holds the camera name, the ptz strings are request paths.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "basecontrolv1.h"

#include <QString>

class AVCamControlV1 : public BaseControlV1
{
public:
    AVCamControlV1();
    AVCamControlV1(const QString &name, const QString &textB, double posX, double posY);
    // Member-wise copy that clone relies on, so a field added here is cloned with no further code.
    AVCamControlV1(const AVCamControlV1 &other) = default;
    ~AVCamControlV1() override;

    AVCamControlV1 *clone() const override;
    int controlType() const override;

    QString ipaddress() const { return m_ipaddress; }
    void setIpaddress(const QString &value) { m_ipaddress = value; }
    QString port() const { return m_port; }
    void setPort(const QString &value) { m_port = value; }
    QString initial() const { return m_initial; }
    void setInitial(const QString &value) { m_initial = value; }
    QString ptzMoveLeft() const { return m_ptzMoveLeft; }
    void setPtzMoveLeft(const QString &value) { m_ptzMoveLeft = value; }
    QString ptzMoveRight() const { return m_ptzMoveRight; }
    void setPtzMoveRight(const QString &value) { m_ptzMoveRight = value; }
    QString ptzMoveUp() const { return m_ptzMoveUp; }
    void setPtzMoveUp(const QString &value) { m_ptzMoveUp = value; }
    QString ptzMoveDown() const { return m_ptzMoveDown; }
    void setPtzMoveDown(const QString &value) { m_ptzMoveDown = value; }
    QString ptzMoveHome() const { return m_ptzMoveHome; }
    void setPtzMoveHome(const QString &value) { m_ptzMoveHome = value; }
    QString ptzZoomIn() const { return m_ptzZoomIn; }
    void setPtzZoomIn(const QString &value) { m_ptzZoomIn = value; }
    QString ptzZoomOut() const { return m_ptzZoomOut; }
    void setPtzZoomOut(const QString &value) { m_ptzZoomOut = value; }
    QString login() const { return m_login; }
    void setLogin(const QString &value) { m_login = value; }
    QString password() const { return m_password; }
    void setPassword(const QString &value) { m_password = value; }
    int width() const { return m_width; }
    // Width and height go through the base class's extent before they are stored.
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    int fps() const { return m_fps; }
    void setFps(int value) { m_fps = value; }
    bool showptz() const { return m_showptz; }
    void setShowptz(bool value) { m_showptz = value; }
    bool showRound() const { return m_showRound; }
    void setShowRound(bool value) { m_showRound = value; }

private:
    // Used by PtzManager as the host; while it is empty, no PTZ request is sent.
    QString m_ipaddress;
    QString m_port;
    QString m_initial;
    // An empty path makes the matching PtzManager command do nothing.
    QString m_ptzMoveLeft;
    QString m_ptzMoveRight;
    QString m_ptzMoveUp;
    QString m_ptzMoveDown;
    QString m_ptzMoveHome;
    QString m_ptzZoomIn;
    QString m_ptzZoomOut;
    // With an empty login PtzManager answers no authentication challenge, and the password goes
    // unused.
    QString m_login;
    QString m_password;
    // The 300 defaults are set directly and do not pass through extent.
    int m_width = 300;
    int m_height = 300;
    int m_fps = 0;
    bool m_showptz = false;
    bool m_showRound = false;
};
