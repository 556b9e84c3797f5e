// The screens' scenes: windows over prepared stores, in the states a person meets them,
// each handed to the gallery's pictures (see GalleryPictures.hpp). Each screen's scenes are
// in a file of their own (ScreenPictures.hpp); this table is the order the gallery walks.

#include "GalleryPictures.hpp"

#include <QTextStream>

#include "ScreenPictures.hpp"

namespace dovede::gallery {

namespace {

// A screen by name, and the function that saves its pictures.
struct ScreenScenes {
    const char* screen;
    bool (*save)(const QDir& folder);
};

constexpr ScreenScenes screens[] = {
    {"main window", saveMainWindow},
    {"inspector", saveInspector},
    {"attachments", saveAttachments},
    {"board", saveBoard},
    {"heads-up", saveHeadsUp},
    {"settings", saveSettings},
    {"projects", saveProjects},
    {"import", saveImport},
    {"time away", saveTimeAway},
    {"project switcher", saveProjectSwitcher},
    {"vizaduze and meetings", saveVizaduze},
    {"agents", saveAgents},
    {"connections", saveConnections},
    {"sync", saveSync},
    {"sign-in", saveSignIn},
    {"tour", saveTour},
};

}  // namespace

bool drawScreens(const QDir& folder) {
    bool written = true;
    for (const ScreenScenes& scenes : screens) {
        if (scenes.save(folder)) continue;
        // Which screen fell short, as a missing widget stops its scenes without a file's name.
        QTextStream(stderr) << "The " << scenes.screen << " scenes were not all taken\n";
        written = false;
    }
    return written;
}

}  // namespace dovede::gallery
