#pragma once

// One bit of controller memory shown as an image (optionally an image sequence).
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QMap>
#include <QString>

class BoolControlV1 : public DynamicControlV1
{
public:
    BoolControlV1();
    BoolControlV1(const QString &name, const QString &textB, double posX, double posY);
    BoolControlV1(const BoolControlV1 &other) = default;
    ~BoolControlV1() override;

    BoolControlV1 *clone() const override;
    int controlType() const override;

    // Image children with pathOff, by id.
    const QMap<int, QString> &offImages() const { return m_offImages; }
    void setOffImages(const QMap<int, QString> &value) { m_offImages = value; }
    // Image children with pathOn, by id.
    const QMap<int, QString> &onImages() const { return m_onImages; }
    void setOnImages(const QMap<int, QString> &value) { m_onImages = value; }
    void insertOffImage(int id, const QString &path) { m_offImages.insert(id, path); }
    void insertOnImage(int id, const QString &path) { m_onImages.insert(id, path); }
    QString imageOn() const { return m_imageOn; }
    void setImageOn(const QString &value) { m_imageOn = value; }
    QString imageOff() const { return m_imageOff; }
    void setImageOff(const QString &value) { m_imageOff = value; }
    int bitNumber() const { return m_bitNumber; }
    void setBitNumber(int value) { m_bitNumber = value; }
    int interval() const { return m_interval; }
    void setInterval(int value) { m_interval = value; }
    // Run-time.
    bool value() const { return m_value; }
    void setValue(bool value) { m_value = value; }
    bool onePass() const { return m_onePass; }
    void setOnePass(bool value) { m_onePass = value; }

    // value = bit bitNumber of the first value byte; bit numbers outside 0..7 ignore the data.
    bool applyData() override;

private:
    QMap<int, QString> m_offImages;
    QMap<int, QString> m_onImages;
    QString m_imageOn = QStringLiteral("img/on.png");
    QString m_imageOff = QStringLiteral("img/off.png");
    int m_bitNumber = 0;
    int m_interval = 0;
    bool m_value = false;
    bool m_onePass = false;
};
