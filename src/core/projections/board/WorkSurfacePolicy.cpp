/*
 * Holds the small rules for shared boards: when card actions are enabled, what the available pill
 * says, which command a card action becomes and whether an edit is unsent. Each function depends
 * only on its arguments.
 */
#include "core/projections/board/WorkSurfacePolicy.hpp"

namespace dovede::WorkSurfacePolicy {

namespace {

// A project without a binding is not collective.
bool isCollective(const std::optional<SharedWorkspaceProjectBinding>& binding) {
    return binding && binding->boardMode == ProjectBoardMode::collective;
}

}  // namespace

bool collectiveCardActionEnabled(const std::optional<UUID>& activeAuthUserID, bool isSharedWorkspaceWorking) {
    return activeAuthUserID.has_value() && !isSharedWorkspaceWorking;
}

// nullopt means there is no count to give, which differs from a collective board with zero tasks.
std::optional<std::int64_t> availableTaskCount(const std::optional<SharedWorkspaceProjectBinding>& binding,
                                               std::int64_t availableCollectiveTaskCount) {
    if (!isCollective(binding)) return std::nullopt;
    return availableCollectiveTaskCount;
}

std::string availablePillText(std::int64_t count) { return std::to_string(count) + " available"; }

// Only 1 is singular, so 0 gives "0 available tasks".
std::string availablePillAccessibleName(std::int64_t count) {
    return count == 1 ? std::string("1 available task") : std::to_string(count) + " available tasks";
}

std::expected<WorkspaceCommand, std::string> collectiveActionCommand(
    CollectiveTaskCardAction action, const WorkItemID& itemID, WorkspaceCommandID commandID,
    const std::optional<SharedWorkspaceProjectBinding>& binding, const std::optional<std::string>& claimRefusal) {
    // Release returns before the refusal is looked at, so a claim refusal can't block giving a
    // task back.
    if (action == CollectiveTaskCardAction::release) {
        return WorkspaceCommand{WorkspaceCommand::ReleaseWorkItem{std::move(commandID), itemID}};
    }
    // Outside a collective board the refusal text is ignored and the claim command is built.
    if (isCollective(binding) && claimRefusal) return std::unexpected(*claimRefusal);
    return WorkspaceCommand{WorkspaceCommand::ClaimWorkItem{std::move(commandID), itemID}};
}

// A draft for the same task under another project doesn't count.
bool isSharedEditUnsent(const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits,
                        const ProjectID& activeProjectID, const WorkItemID& itemID) {
    const auto found = sharedEdits.find(itemID);
    return found != sharedEdits.end() && found->second.projectID == activeProjectID;
}

}  // namespace dovede::WorkSurfacePolicy
