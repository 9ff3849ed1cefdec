#pragma once

// A text held in controller memory (local 8-bit code page), shown and optionally edited.
// Plain data owned by its page, GUI thread; see ControlTypes for the type number.

#include "dynamiccontrolv1.h"

#include <QString>

class DynTextControlV1 : public DynamicControlV1
{
public:
    DynTextControlV1();
    DynTextControlV1(const QString &name, const QString &textB, double posX, double posY);
    DynTextControlV1(const DynTextControlV1 &other) = default;
    ~DynTextControlV1() override;

    DynTextControlV1 *clone() const override;
    int controlType() const override;

    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &value) { m_fontFamily = value; }
    QString fontColor() const { return m_fontColor; }
    void setFontColor(const QString &value) { m_fontColor = value; }
    int width() const { return m_width; }
    void setWidth(int value) { m_width = extent(value); }
    int height() const { return m_height; }
    void setHeight(int value) { m_height = extent(value); }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int value) { m_fontSize = extent(value); }
    // Text length in bytes, also the data length.
    int maximum() const { return m_maximum; }
    bool showRound() const { return m_showRound; }
    void setShowRound(bool value) { m_showRound = value; }
    int fontType() const { return m_fontType; }
    void setFontType(int value) { m_fontType = value; }
    int textAlign() const { return m_textAlign; }
    void setTextAlign(int value) { m_textAlign = value; }
    // Run-time.
    QString text() const { return m_text; }
    void setText(const QString &value) { m_text = value; }

    // maximum = n clamped to 0..MaxDataLength (a controller block cannot carry a longer text),
    // and the data length with it.
    void setMaximum(int n);
    // text = the value bytes up to the first zero byte, from the local 8-bit code page.
    bool applyData() override;

private:
    QString m_fontFamily = QStringLiteral("Arial");
    QString m_fontColor = QStringLiteral("#FFFFFF");
    int m_width = 120;
    int m_height = 50;
    int m_fontSize = 12;
    int m_maximum = 20;
    bool m_showRound = true;
    int m_fontType = 50;
    int m_textAlign = 132;
    QString m_text;
};
