/*
 * Supplies the event types behind the disclosure text, the export status line and the Export Now
 * rule, each computed from its arguments or a fixed set.
 */
#include "core/projections/projects/WorldModelExportDisclosure.hpp"

namespace dovede::WorldModelExportDisclosure {

const std::set<std::string>& describedEventTypes() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::set<std::string> types{"task.created",     "task.completed",    "task.delayed",
                                             "blocker.created",  "approval.requested", "blocker.resolved",
                                             "decision.deferred", "assumption.challenged"};
    return types;
}

std::string statusLine(const std::optional<std::string>& exportStatus, bool openProjectIsShared) {
    // Checked first, so a shared project hides even an existing export status.
    if (openProjectIsShared) return "The open project is shared, so it's already on the server.";
    if (!exportStatus) return "Not exported yet";
    return *exportStatus;
}

bool canExportNow(bool isEnabled, bool isSignedIn, bool openProjectIsShared) {
    return isEnabled && isSignedIn && !openProjectIsShared;
}

}  // namespace dovede::WorldModelExportDisclosure
