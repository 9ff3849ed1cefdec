#pragma once

#include <QList>
#include <QString>
#include <functional>

// The gallery's contact sheets, in the order they are rendered. To add a sheet, write one function that builds a
// GallerySheet and saves it to the path it is given, and list it in gallerySheets().
struct GalleryEntry
{
    QString fileName;
    QString description;
    std::function<bool(const QString &path)> render;
};

QList<GalleryEntry> gallerySheets();
