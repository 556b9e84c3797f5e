#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {
class Scheduler;
class SelectionStore;
class TaskEditingStore;
}  // namespace dovede

namespace dovede::app {

// What the "Start Here" tour reads and changes: the journey and graduation, where the
// window is (section, composer, selection), clearing Veze's blocker, and the few kernel
// values it reads through functions.
struct TourStores {
    WorkspaceStoreNotifications notifications;
    IntroductionStore& introduction;
    SelectionStore& selection;
    TaskEditingStore& editing;
    std::function<const WorkspaceSnapshot&()> snapshot;
    std::function<const ProjectID&()> activeProjectID;
    std::function<std::optional<std::string>()> lastError;
    // The overlay fades and moves on it; none with reduced motion.
    Scheduler* scheduler = nullptr;
    // Opens the import screens; empty while there are none (the sheet then hides its
    // import button).
    std::function<void()> importProject;

    // The coach's own state, which the composer writes too; the window refreshes the tour
    // on the rest of what it reads (the section, the composer, the journey).
    static WorkspaceStoreFieldSet fields() { return IntroductionStore::fields(); }
};

}  // namespace dovede::app
