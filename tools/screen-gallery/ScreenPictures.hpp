#pragma once

#include <QDir>

namespace dovede::gallery {

// Each screen's pictures, saved into `folder` (or handed to the check; see
// GalleryPictures.hpp). False when one could not be written. One file each.
bool saveMainWindow(const QDir& folder);
bool saveInspector(const QDir& folder);
bool saveAttachments(const QDir& folder);
bool saveBoard(const QDir& folder);
bool saveHeadsUp(const QDir& folder);
bool saveSettings(const QDir& folder);
bool saveProjects(const QDir& folder);
bool saveImport(const QDir& folder);
bool saveTimeAway(const QDir& folder);
bool saveProjectSwitcher(const QDir& folder);
bool saveVizaduze(const QDir& folder);
bool saveAgents(const QDir& folder);
bool saveConnections(const QDir& folder);
bool saveSync(const QDir& folder);
bool saveSignIn(const QDir& folder);
bool saveTour(const QDir& folder);

}  // namespace dovede::gallery
