/*
 * Builds read-only pictures of shared sync from values the caller passes in. The session picture
 * takes its freshness from the phase and the last error or skip, lists the bound projects, and
 * then offers server projects that no binding covers. That order matters, because the second list
 * is filtered by local IDs gathered while building the first. The roster picture is built
 * separately, from one binding and the workspace it names.
 */
#include "core/models/sync/SyncSessionProjection.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/models/sharing/SharedWorkspaceRosterProjection.hpp"
#include "core/support/text/LocalizedText.hpp"

namespace dovede {

namespace {

// Gives the idle state its reason; without a recorded skip the reason stays absent.
std::optional<std::string> skipSentence(const WorkspaceSyncStatus& status) {
    if (!status.lastSkip) return std::nullopt;
    return std::string(displayLabel(status.lastSkip->reason));
}

// The workspace must be listed and not deleted, and must still contain the bound project; a match
// on the workspace alone is not enough.
bool isSwitchable(const SharedWorkspaceProjectBinding& binding, const std::vector<SharedWorkspace>& workspaces) {
    return std::any_of(workspaces.begin(), workspaces.end(), [&](const SharedWorkspace& workspace) {
        return workspace.id == binding.workspaceID && !workspace.deletedAt &&
               std::any_of(workspace.projects.begin(), workspace.projects.end(),
                           [&](const SharedWorkspaceProject& project) { return project.id == binding.serverProjectID; });
    });
}

}  // namespace

SyncFreshnessProjection::SyncFreshnessProjection(const SyncFreshnessPhase& phase, const WorkspaceSyncStatus& status) {
    if (const auto* upToDate = std::get_if<SyncFreshnessPhase::UpToDate>(&phase.value)) {
        value = UpToDate{upToDate->since};
    } else if (std::holds_alternative<SyncFreshnessPhase::OfflineRetrying>(phase.value)) {
        // The phase alone does not say why sync is offline, so the last error decides. With none
        // recorded, a general sentence stands in.
        if (!status.lastError) {
            value = OfflineRetrying{"The workspace server could not be reached."};
        } else if (status.lastError->kind == SyncRefreshErrorKind::authorizationRejected) {
            value = AuthorizationRejected{status.lastError->message};
        } else {
            value = OfflineRetrying{status.lastError->message};
        }
    } else {
        // Takes both `Syncing` and `Idle`.
        value = Idle{skipSentence(status)};
    }
}

// `cadence` is not set here and keeps its default figures.
SyncSessionProjection::SyncSessionProjection(
    const std::vector<SharedWorkspaceProjectBinding>& bindings,
    const std::optional<SharedWorkspaceProjectBinding>& activeBinding, const SyncFreshnessPhase& phase,
    const WorkspaceSyncStatus& status, std::optional<std::int64_t> availableCount,
    std::optional<std::int64_t> cachedEventCount, std::optional<std::string> localEventLogPath,
    std::optional<std::int64_t> serverLatestSequence, std::optional<std::string> viewerPersonID,
    const std::vector<SharedWorkspace>& serverWorkspaces, bool hasAcceptedWorkspaceListing)
    : activeProjectID(activeBinding ? std::optional(activeBinding->localProjectID) : std::nullopt),
      freshness(phase, status),
      cachedEventCount(cachedEventCount),
      localEventLogPath(std::move(localEventLogPath)),
      serverLatestSequence(serverLatestSequence),
      viewerPersonID(std::move(viewerPersonID)) {
    // Local IDs already taken by a binding, checked again below before a server project is
    // offered.
    std::unordered_set<std::string> boundIDs;
    for (const auto& binding : bindings) {
        SharedProjectSyncProjection project{binding.localProjectID, binding.workspaceID, binding.serverProjectID,
                                            binding.workspaceName,  binding.projectName,  binding.boardMode,
                                            binding.role,           std::nullopt};
        // Before a listing has been accepted, a project missing from `serverWorkspaces` proves
        // nothing, so the field is left unset instead of false.
        if (hasAcceptedWorkspaceListing) project.isSwitchable = isSwitchable(binding, serverWorkspaces);
        projects.push_back(std::move(project));
        boundIDs.insert(binding.localProjectID.rawValue);
    }

    // Only a workspace's first project is offered for binding; deleted workspaces too.
    for (const auto& workspace : serverWorkspaces) {
        // Also guards `front()`, which must not be called on an empty vector.
        if (workspace.projects.empty()) continue;
        const auto& first = workspace.projects.front();
        // Both IDs have to match: a binding to another project of the same workspace does not hide
        // the first one.
        const bool bound = std::any_of(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& b) {
            return b.workspaceID == workspace.id && b.serverProjectID == first.id;
        });
        if (bound) continue;
        auto localID = SharedWorkspaceProjectBinding::canonicalLocalProjectID(first.id);
        // Catches a binding whose server IDs differ but whose local ID equals the one derived from
        // this project; offering it would list the same local ID as both bound and unbound.
        if (boundIDs.contains(localID.rawValue)) continue;
        unboundProjects.push_back({std::move(localID), workspace.id, first.id, workspace.name, first.name});
    }

    // `this->` is needed because the parameter hides the field of the same name. On other boards,
    // or with no active project, the field stays empty even if a count was passed.
    if (activeBinding && activeBinding->boardMode == ProjectBoardMode::collective) this->availableCount = availableCount;
}

SharedWorkspaceRosterProjection::SharedWorkspaceRosterProjection(const SharedWorkspaceProjectBinding& binding,
                                                                 const std::vector<SharedWorkspace>& workspaces)
    : workspaceID(binding.workspaceID), projectID(binding.localProjectID) {
    auto workspace = std::find_if(workspaces.begin(), workspaces.end(),
                                  [&](const SharedWorkspace& w) { return w.id == binding.workspaceID; });
    // A workspace that is not listed leaves the roster with its IDs and no members.
    if (workspace == workspaces.end()) return;
    std::vector<const SharedWorkspaceMember*> sorted;
    // Pointers into `workspaces` are sorted so that no member is copied before its place is known;
    // they are used only within this constructor.
    for (const auto& member : workspace->members) sorted.push_back(&member);
    std::stable_sort(sorted.begin(), sorted.end(), [](const SharedWorkspaceMember* a, const SharedWorkspaceMember* b) {
        // Emails that compare equal, such as two differing only in case, are ordered by ID, so the
        // roster does not depend on the order the members arrived in.
        const auto byEmail = text::localizedCaseInsensitiveCompare(a->email, b->email);
        if (byEmail != 0) return byEmail < 0;
        return a->id.uuidString() < b->id.uuidString();
    });
    for (const auto* member : sorted) members.push_back({member->userID, member->displayName, member->role});
}

}  // namespace dovede
