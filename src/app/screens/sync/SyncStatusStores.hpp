#pragma once

#include "app/platform/ProjectionClock.hpp"

namespace dovede {
class AccessStore;
class SharedSyncStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the sync status panel and its sheet read and start: the sync record and its
// refreshes, the access rules (the active binding, the viewer's member and the people), the
// store's own task scope the refreshes run in, and the projection clock ages are told from.
// The panel is read again by whoever shows it (the sheet, or the settings pane on the
// window's refresh), so it hears no notification of its own.
struct SyncStatusStores {
    SharedSyncStore& sync;
    const AccessStore& access;
    TaskScope& tasks;
    ProjectionClock now;
};

}  // namespace dovede::app
