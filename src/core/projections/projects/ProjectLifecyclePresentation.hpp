#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"

// The wording of the lifecycle sheet's delete and transfer modes and who ownership can go to.
namespace dovede::ProjectLifecyclePresentation {

// "Delete Roadmap?"
std::string deleteTitle(std::string_view workspaceName);
// "This removes the project for all 3 members straight away. You can restore it for 36 hours."
std::string deleteConsequence(std::size_t memberCount);
std::string deleteConfirmLabel(std::string_view workspaceName);
inline constexpr std::string_view deleteButton = "Delete Project";

std::string transferTitle(std::string_view workspaceName);
// "Invite to Roadmap", the invite sheet's title.
std::string inviteTitle(std::string_view workspaceName);
inline constexpr std::string_view transferExplanation =
    "The new owner can invite, remove and delete this project. You keep your work either way.";
inline constexpr std::string_view transferAndStay = "Transfer and Stay";
inline constexpr std::string_view transferAndLeave = "Transfer and Leave";
// Every member but the viewer, in member order; none while the viewer is unknown.
std::vector<SharedWorkspaceMember> transferCandidates(const SharedWorkspace& workspace,
                                                      const std::optional<UUID>& viewerUserID);
bool canTransfer(const std::optional<SharedWorkspaceMember>& chosen, const std::vector<SharedWorkspaceMember>& candidates);

// "Roadmap: This shared project has been deleted.", said once when the window leaves a
// shared project its owner deleted; the name is isolated, as every outside name is.
std::string deletedNotice(std::string_view projectName);

inline constexpr std::string_view nowhereToMove =
    "There is nowhere to move this project. Create a team first, or ask an owner of one to let members add projects.";

}  // namespace dovede::ProjectLifecyclePresentation
