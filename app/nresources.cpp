/*
 * Names the application's compiled-in resources. init registers the two resource files. path and
 * defaultPicturePath prefix a file name with the ":/resources/" or ":/img-defaults/" folder.
 * imageNames lists picture names grouped by where they appear. copyDefaultPictures copies the
 * defaultPictureNames set from the img-defaults folder into an image directory, keeping files
 * already there and making each new copy owner-writable. It reports failure if the directory
 * cannot be made or any copy fails, yet still attempts every picture.
 */
#include "nresources.h"

#include "applogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A file-local helper that registers the resource files named resources and img_defaults, reached
// only through init.
static void initHearthlyResources()
{
    // Outside any namespace: the macro declares the registration function of the compiled resource file.
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(img_defaults);
}

void NResources::init()
{
    initHearthlyResources();
}

QString NResources::path(const QString &fileName)
{
    // No existence check is made, so path("logo.png") yields ":/resources/logo.png" whether or not
    // that file is in the resources.
    return QStringLiteral(":/resources/") + fileName;
}

QStringList NResources::imageNames()
{
    // The list is built afresh on each call and grouped by the inline comments according to where
    // the pictures appear.
    return {
        // loading page and menu
        QStringLiteral("logo.png"),
        QStringLiteral("background.png"),
        QStringLiteral("back3.png"),
        QStringLiteral("no_image.png"),
        QStringLiteral("graphics.png"),
        // navigation bar
        QStringLiteral("back2.png"),
        QStringLiteral("home.png"),
        QStringLiteral("menu.png"),
        QStringLiteral("minimize.png"),
        QStringLiteral("fullscreenicon.png"),
        // connection status
        QStringLiteral("connecting_ip1.png"),
        QStringLiteral("connecting_ip2.png"),
        QStringLiteral("connected_ip1-ok.png"),
        QStringLiteral("connected_ip2-ok.png"),
        QStringLiteral("connected_ip1-badtime.png"),
        QStringLiteral("connected_ip2-badtime.png"),
        // alarm status and alarm table
        QStringLiteral("alert.png"),
        QStringLiteral("alert_red.png"),
        QStringLiteral("alert_yellow.png"),
        QStringLiteral("onebit_accepted.png"),
        QStringLiteral("onebit_decline.png"),
        QStringLiteral("onebit_message.png"),
        QStringLiteral("onebit_alert.png"),
        // dialog buttons
        QStringLiteral("check.png"),
        QStringLiteral("no.png"),
        QStringLiteral("back.png"),
        QStringLiteral("close.png"),
        QStringLiteral("close_new.png"),
        QStringLiteral("close_button.png"),
        QStringLiteral("clock.png"),
        // edit mode tools
        QStringLiteral("element_add.png"),
        QStringLiteral("element_delete.png"),
        QStringLiteral("element_preferences.png"),
        QStringLiteral("Edit_new.png"),
        QStringLiteral("Save_new.png"),
        QStringLiteral("gear.png"),
        QStringLiteral("ic_action_edit.png"),
        QStringLiteral("ic_action_save.png"),
        QStringLiteral("texteditor.png"),
        // add-control buttons
        QStringLiteral("boolbtn.png"),
        QStringLiteral("bytebtn.png"),
        QStringLiteral("gbyte.png"),
        QStringLiteral("heatc.png"),
        QStringLiteral("hslider.png"),
        QStringLiteral("vslider.png"),
        QStringLiteral("insert_text.png"),
        QStringLiteral("text.png"),
        QStringLiteral("ktipoff.png"),
        QStringLiteral("level.png"),
        QStringLiteral("mpeg_icon.png"),
        QStringLiteral("camera.png"),
        QStringLiteral("options.png"),
        QStringLiteral("palette.png"),
        QStringLiteral("pincode.png"),
        QStringLiteral("quorvel_al.png"),
        QStringLiteral("scene_play.png"),
        QStringLiteral("system.png"),
        QStringLiteral("off.png"),
        // control faces
        QStringLiteral("power_on.png"),
        QStringLiteral("power_off.png"),
        QStringLiteral("none.png"),
        QStringLiteral("on.png"),
        QStringLiteral("sound_on.png"),
        QStringLiteral("sound_mute.png"),
        QStringLiteral("settings.png"),
        QStringLiteral("movies.png"),
        QStringLiteral("domautomation96.png"),
        // camera tools
        QStringLiteral("zoomin.png"),
        QStringLiteral("zoomout.png"),
        QStringLiteral("left_arrow.png"),
        QStringLiteral("right_arrow.png"),
        QStringLiteral("up_arrow.png"),
        QStringLiteral("down_arrow.png"),
        QStringLiteral("home_arrow.png"),
        QStringLiteral("ip_tools.png"),
        QStringLiteral("nosupport.png"),
        // weather
        QStringLiteral("sun.png"),
        QStringLiteral("sun_clouds.png"),
        QStringLiteral("sun_small_clouds.png"),
        QStringLiteral("sun_rain.png"),
        QStringLiteral("sun_snow.png"),
        QStringLiteral("sun_thunder.png"),
        QStringLiteral("moon.png"),
        QStringLiteral("moon_cloud.png"),
        QStringLiteral("moon_small_cloud.png"),
        QStringLiteral("moon_rain.png"),
        QStringLiteral("moon_snow.png"),
        QStringLiteral("moon_thunder.png"),
        QStringLiteral("clouds.png"),
        QStringLiteral("raind.png"),
        QStringLiteral("snow.png"),
        QStringLiteral("thunder.png"),
        QStringLiteral("na.png"),
        QStringLiteral("circle_double.png"),
        // paging
        QStringLiteral("forward.png"),
    };
}

QStringList NResources::defaultPictureNames()
{
    // Several names here (on.png, off.png, hslider.png, vslider.png) also appear in imageNames,
    // but in this set they are read from ":/img-defaults/".
    return {
        QStringLiteral("on.png"),        QStringLiteral("off.png"),       QStringLiteral("lighton.png"),
        QStringLiteral("lightoff.png"),  QStringLiteral("switch.png"),    QStringLiteral("switchscn.png"),
        QStringLiteral("piron.png"),     QStringLiteral("piroff.png"),    QStringLiteral("pirdis.png"),
        QStringLiteral("hslider.png"),   QStringLiteral("hsliderbg.png"), QStringLiteral("vslider.png"),
        QStringLiteral("vsliderbg.png"),
    };
}

QString NResources::defaultPicturePath(const QString &fileName)
{
    // For example, "switch.png" becomes ":/img-defaults/switch.png", the source that
    // copyDefaultPictures reads.
    return QStringLiteral(":/img-defaults/") + fileName;
}

bool NResources::copyDefaultPictures(const QString &imageDir)
{
    // mkpath also creates missing parent folders and succeeds when the folder already exists; only
    // a failure here stops the work before any picture is copied.
    if (!QDir().mkpath(imageDir)) {
        qCWarning(lcApp) << "cannot create" << imageDir;
        return false;
    }
    const QDir dir(imageDir);
    bool ok = true;
    for (const QString &name : defaultPictureNames()) {
        const QString target = dir.filePath(name);
        // An existing file is kept unchanged, so a project's own version is never overwritten and
        // a repeat call copies only the missing names.
        if (QFileInfo::exists(target))
            continue;
        // Resource files are read-only; the copy must be writable so the project can be edited and re-archived.
        if (!QFile::copy(defaultPicturePath(name), target)) {
            // A failed copy turns the result false, but the loop goes on with the next name.
            qCWarning(lcApp) << "cannot write" << target;
            ok = false;
            continue;
        }
        // WriteOwner is OR-ed into the copy's current permissions, leaving its other permission
        // bits as they were.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    // True only when the folder exists or was made and every missing picture was copied.
    return ok;
}
