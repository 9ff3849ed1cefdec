#pragma once

#include <QFont>
#include <functional>

// Where toolkit items take their default fonts from, by font slot (0 to 6, the application's numbered fonts).
// The application installs its own registry once at start-up; until then the built-in "Arial" table is used.
// GUI thread only.
class NFontProvider
{
public:
    using Provider = std::function<QFont(int slot)>;

    enum Slot
    {
        Regular = 0,
        Large = 1,
        LargeAlt = 2,
        LargeBold = 3,
        Medium = 4,
        Bold = 5,
        Small = 6
    };

    static QFont font(int slot);
    // An empty provider restores the built-in table.
    static void setProvider(Provider provider);
    static QFont builtinFont(int slot);

private:
    static Provider &provider();
};
