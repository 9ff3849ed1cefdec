/*
 * Returns fonts by slot number. An installed provider function takes precedence; without one, a
 * font is built from a fixed table of pixel sizes and weights. The provider lives in a
 * function-local static that setProvider replaces.
 */
#include "nfontprovider.h"

QFont NFontProvider::font(int slot)
{
    const Provider &p = provider();
    // An empty std::function tests false, so clearing the provider falls back to the table.
    return p ? p(slot) : builtinFont(slot);
}

void NFontProvider::setProvider(Provider provider)
{
    NFontProvider::provider() = std::move(provider);
}

QFont NFontProvider::builtinFont(int slot)
{
    struct Entry
    {
        int pixelSize;
        int weight;
    };
    static const Entry table[] = {{12, QFont::Normal}, {24, QFont::Normal}, {24, QFont::Normal}, {24, QFont::Bold},
                                  {18, QFont::Normal}, {12, QFont::Bold},   {12, QFont::Normal}};
    // Slots outside the table get a default QFont.
    if (slot < 0 || slot >= int(sizeof(table) / sizeof(table[0])))
        return QFont();
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(table[slot].pixelSize);
    f.setWeight(table[slot].weight);
    return f;
}

NFontProvider::Provider &NFontProvider::provider()
{
    static Provider current;
    return current;
}
