#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/connections/AgentProjectRef.hpp"
#include "core/models/connections/AgentReportingState.hpp"
#include "core/models/connections/AvailabilityLoadState.hpp"

// The pure rules of the connection and agent-reporting store flows.
namespace dovede::AgentReportingPolicy {

// The shared projects whose reporting the store reads: the first project of every live
// workspace, then every binding outside a deleted workspace; each project once, ordered by
// its upper-case identifier.
std::vector<AgentProjectRef> targets(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                     const std::vector<SharedWorkspace>& workspaces);
// The read states with every confirmed project on: reporting cannot be turned off, so a
// turn-on this client saw succeed outweighs an older read.
std::unordered_map<UUID, AgentReportingState> merged(std::unordered_map<UUID, AgentReportingState> read,
                                                     const std::unordered_set<UUID>& confirmedOn);
// What a failed enablement read stands for: 403, 404 and 410 are off for good here,
// everything else is unknown.
AgentReportingState stateAfter(const SharedWorkspaceAPIError& error);
// What a failed connections read leaves.
AvailabilityLoadState connectionsLoadStateAfter(const SharedWorkspaceAPIError& error);
// The error's own sentence.
std::string sentence(const SharedWorkspaceAPIError& error);
// Whether the error is a server answer with the status.
bool isStatus(const SharedWorkspaceAPIError& error, std::int64_t status);

}  // namespace dovede::AgentReportingPolicy
