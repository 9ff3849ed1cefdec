/*
 * Declares a scene selector's data: an area, two font sets (one for the items, one for the title),
 * three image paths, a round flag and an ordered item list, plus a run-time value that applyData
 * fills. Width, height and both font sizes pass through extent() when set; every other setter
 * stores its value as given. The defaulted copy constructor copies the item list too, which is
 * what clone() relies on.
 */
#pragma once

// A scene selector: a byte of controller memory chosen from a list of (value, text) items.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QList>
#include <QString>

class SceneControlV1 : public DynamicControlV1
{
public:
    // Two items are equal only when both value and text match, so the same value with different
    // text counts as a different item.
    struct SceneItem
    {
        int value = 0;
        QString text;

        bool operator==(const SceneItem &other) const { return value == other.value && text == other.text; }
    };

    SceneControlV1();
    SceneControlV1(const QString &name, const QString &textB, double posX, double posY);
    SceneControlV1(const SceneControlV1 &other) = default;
    ~SceneControlV1() override;

    SceneControlV1 *clone() const override;
    int controlType() const override;

    int width() const { return m_width; }
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    // Run-time.
    int value() const { return m_value; }
    // Stored unchecked, so a value set here may lie outside 0 to 255 even though applyData never
    // produces one.
    void setValue(int value) { m_value = value; }
    bool showRound() const { return m_showRound; }
    void setShowRound(bool value) { m_showRound = value; }
    QString defaultText() const { return m_defaultText; }
    void setDefaultText(const QString &value) { m_defaultText = value; }
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &value) { m_fontFamily = value; }
    QString fontColor() const { return m_fontColor; }
    void setFontColor(const QString &value) { m_fontColor = value; }
    int fontType() const { return m_fontType; }
    void setFontType(int value) { m_fontType = value; }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int value) { m_fontSize = extent(value); }
    QString titleFontFamily() const { return m_titleFontFamily; }
    void setTitleFontFamily(const QString &value) { m_titleFontFamily = value; }
    QString titleFontColor() const { return m_titleFontColor; }
    void setTitleFontColor(const QString &value) { m_titleFontColor = value; }
    int titleFontType() const { return m_titleFontType; }
    void setTitleFontType(int value) { m_titleFontType = value; }
    int titleFontSize() const { return m_titleFontSize; }
    void setTitleFontSize(int value) { m_titleFontSize = extent(value); }
    QString image() const { return m_image; }
    void setImage(const QString &value) { m_image = value; }
    QString imageMinus() const { return m_imageMinus; }
    void setImageMinus(const QString &value) { m_imageMinus = value; }
    QString imagePlus() const { return m_imagePlus; }
    void setImagePlus(const QString &value) { m_imagePlus = value; }
    // Items keep insertion order; appendSceneItem accepts duplicates, and nothing here checks that
    // values are unique.
    const QList<SceneItem> &sceneItems() const { return m_sceneItems; }
    void setSceneItems(const QList<SceneItem> &value) { m_sceneItems = value; }
    void appendSceneItem(const SceneItem &item) { m_sceneItems.append(item); }

    // value = v[0].
    bool applyData() override;

private:
    // Defaults a new selector starts with: a 120 by 40 area, and font size 12 in Arial #000000 for
    // both the items and the title.
    int m_width = 120;
    int m_height = 40;
    int m_value = 0;
    bool m_showRound = true;
    QString m_defaultText;
    QString m_fontFamily = QStringLiteral("Arial");
    QString m_fontColor = QStringLiteral("#000000");
    int m_fontType = 50;
    int m_fontSize = 12;
    QString m_titleFontFamily = QStringLiteral("Arial");
    QString m_titleFontColor = QStringLiteral("#000000");
    int m_titleFontType = 50;
    int m_titleFontSize = 12;
    // Image paths start empty.
    QString m_image;
    QString m_imageMinus;
    QString m_imagePlus;
    QList<SceneItem> m_sceneItems;
};
