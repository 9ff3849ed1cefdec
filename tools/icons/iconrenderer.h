#pragma once

// Turns the SVG sources of an image set into PNG files at their display sizes, and lays out a contact sheet
// of rendered images on the dark and light backgrounds they are shown on. GUI thread (needs fonts).

#include "iconmanifest.h"

#include <QImage>
#include <QString>
#include <QStringList>

class IconRenderer
{
public:
    // Renders every entry to "<outDir>/<name>"; returns false on the first source that does not render.
    static bool renderSet(const IconManifest &manifest, const QString &outDir, QString *error);

    static QImage renderSvg(const QString &svgFile, const QSize &size, QString *error);

    // One sheet of every PNG of the set found in pngDir, each with its name and pixel size; zoom (1 to 4)
    // enlarges the previews for close inspection.
    static QImage contactSheet(const IconManifest &manifest, const QString &pngDir, const QString &title, int zoom = 1);
};
