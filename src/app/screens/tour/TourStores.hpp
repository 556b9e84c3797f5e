#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {
class IntroductionStore;
class Scheduler;
class SelectionStore;
class TaskEditingStore;
}  // namespace dovede

namespace dovede::app {

// What the "Start Here" tour reads and changes: the journey and graduation, where the
// window is (section, composer, selection), clearing Veze's blocker, and the few kernel
// values it reads through functions.
struct TourStores {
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
};

}  // namespace dovede::app
