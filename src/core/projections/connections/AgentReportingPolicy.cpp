/*
 * Chooses the shared projects whose agent reporting is read and turns failed reads into states to
 * show. Project references flow through one list that drops repeats and then sorts, so the result
 * does not depend on the order of the input. Server errors are told apart by status code through
 * one shared check, and whatever that check does not recognise falls back to a weaker answer, such
 * as unknown or a plain failure. Nothing is kept between calls.
 */
#include "core/projections/connections/AgentReportingPolicy.hpp"

#include <algorithm>

#include "core/models/connections/AgentConnectionsCopy.hpp"

namespace dovede::AgentReportingPolicy {

std::vector<AgentProjectRef> targets(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                     const std::vector<SharedWorkspace>& workspaces) {
    // The loop over bindings looks workspaces up by identifier, so the deleted ones are collected
    // first. A binding whose workspace is not in the list at all is kept.
    std::unordered_set<UUID> deleted;
    for (const SharedWorkspace& workspace : workspaces) {
        if (workspace.deletedAt) deleted.insert(workspace.id);
    }
    std::vector<AgentProjectRef> refs;
    std::unordered_set<UUID> seen;
    const auto add = [&refs, &seen](AgentProjectRef ref) {
        // The first reference to a project wins, so a workspace's own entry stands when a binding
        // names the same project.
        if (seen.insert(ref.projectID).second) refs.push_back(ref);
    };
    for (const SharedWorkspace& workspace : workspaces) {
        if (workspace.deletedAt || workspace.projects.empty()) continue;
        const auto& first = workspace.projects.front();
        add(AgentProjectRef{first.workspaceID, first.id});
    }
    for (const SharedWorkspaceProjectBinding& binding : bindings) {
        if (!deleted.contains(binding.workspaceID)) add(AgentProjectRef::of(binding));
    }
    // Each sort key is built once here instead of at every comparison.
    std::vector<std::pair<std::string, AgentProjectRef>> keyed;
    keyed.reserve(refs.size());
    for (const AgentProjectRef& ref : refs) keyed.emplace_back(ref.projectID.uuidString(), ref);
    std::ranges::stable_sort(keyed, {}, &std::pair<std::string, AgentProjectRef>::first);
    std::vector<AgentProjectRef> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, ref] : keyed) sorted.push_back(ref);
    return sorted;
}

std::unordered_map<UUID, AgentReportingState> merged(std::unordered_map<UUID, AgentReportingState> read,
                                                     const std::unordered_set<UUID>& confirmedOn) {
    // This also adds confirmed projects that the read did not return.
    for (const UUID& projectID : confirmedOn) read.insert_or_assign(projectID, AgentReportingState::on());
    return read;
}

bool isStatus(const SharedWorkspaceAPIError& error, std::int64_t status) {
    const auto* server = std::get_if<SharedWorkspaceAPIError::Server>(&error.value);
    return server && server->statusCode == status;
}

AgentReportingState stateAfter(const SharedWorkspaceAPIError& error) {
    if (isStatus(error, 403) || isStatus(error, 404) || isStatus(error, 410)) {
        return AgentReportingState::off(AgentReportingOff::unavailable);
    }
    return AgentReportingState::unknown();
}

std::string sentence(const SharedWorkspaceAPIError& error) {
    return error.errorDescription().value_or(std::string(AgentConnectionsCopy::networkLine));
}

AvailabilityLoadState connectionsLoadStateAfter(const SharedWorkspaceAPIError& error) {
    if (error.is<SharedWorkspaceAPIError::Transport>()) {
        return AvailabilityLoadState::failed(std::string(AgentConnectionsCopy::networkLine));
    }
    // Unlike in stateAfter, only 404 means unavailable here; 403 and 410 are failures shown with
    // their own sentence.
    if (isStatus(error, 404)) return AvailabilityLoadState::unavailable(std::string(AgentConnectionsCopy::unavailableLine));
    return AvailabilityLoadState::failed(sentence(error));
}

}  // namespace dovede::AgentReportingPolicy
