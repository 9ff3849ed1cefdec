#pragma once

// The registry of the numbered font slots every screen draws its texts with. GUI thread only.

#include <QFont>
#include <QMap>
#include <QObject>

class NFonts : public QObject
{
    Q_OBJECT

public:
    explicit NFonts(QObject *parent = nullptr);
    ~NFonts() override;

    // A copy of the slot's font, or a default font for a slot that does not exist.
    QFont font(int slot) const;
    int count() const;

    // Makes the bundled font alias and the Liberation Sans files known to the font database, so "Arial"
    // resolves to a metric-compatible face on systems without it. Safe to call more than once.
    static void registerFonts();

private:
    QMap<int, QFont> m_fonts;
};
