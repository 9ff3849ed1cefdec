#pragma once

// The compiled-in resources: the two string catalogues, the interface images under ":/resources/" and the
// default control pictures every project carries in its "img/" folder. Stateless; any thread.

#include <QString>
#include <QStringList>

class NResources
{
public:
    // Registers the resources linked in from this library; call once at program start before any lookup.
    static void init();

    // ":/resources/" joined with an image or catalogue file name.
    static QString path(const QString &fileName);

    // Every interface image the resource tree holds, by file name.
    static QStringList imageNames();

    // The pictures that control records name as "img/<name>" by default; held under ":/img-defaults/".
    static QStringList defaultPictureNames();
    static QString defaultPicturePath(const QString &fileName);

    // Copies the default pictures into a project's image folder, leaving pictures the project already has.
    // Returns false when the folder cannot be created or a picture cannot be written.
    static bool copyDefaultPictures(const QString &imageDir);
};
