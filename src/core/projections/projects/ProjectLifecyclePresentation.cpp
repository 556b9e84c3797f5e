#include "core/projections/projects/ProjectLifecyclePresentation.hpp"
#include "core/support/text/IsolatedText.hpp"

#include <algorithm>

namespace dovede::ProjectLifecyclePresentation {

// The names in the titles of these decisions come from other people: each is isolated, so it
// cannot reorder the question it stands in.
std::string deleteTitle(std::string_view workspaceName) { return "Delete " + IsolatedText::isolated(workspaceName) + "?"; }

std::string deleteConsequence(std::size_t memberCount) {
    const std::string restore = " straight away. You can restore it for " + WorkspaceLifecycle::retentionPhrase() + ".";
    // "for all 1 member" reads as a slip: a project of one member is simply removed.
    if (memberCount == 1) return "This removes the project" + restore;
    return "This removes the project for all " + std::to_string(memberCount) + " members" + restore;
}

std::string deleteConfirmLabel(std::string_view workspaceName) {
    return "Type " + std::string(workspaceName) + " to confirm";
}

std::string deletedNotice(std::string_view projectName) {
    return IsolatedText::isolated(projectName) + ": This shared project has been deleted.";
}

std::string transferTitle(std::string_view workspaceName) { return "Transfer " + IsolatedText::isolated(workspaceName); }

std::string inviteTitle(std::string_view workspaceName) { return "Invite to " + IsolatedText::isolated(workspaceName); }

std::vector<SharedWorkspaceMember> transferCandidates(const SharedWorkspace& workspace,
                                                      const std::optional<UUID>& viewerUserID) {
    std::vector<SharedWorkspaceMember> candidates;
    if (!viewerUserID) return candidates;
    for (const auto& member : workspace.members) {
        if (member.userID != *viewerUserID) candidates.push_back(member);
    }
    return candidates;
}

bool canTransfer(const std::optional<SharedWorkspaceMember>& chosen, const std::vector<SharedWorkspaceMember>& candidates) {
    if (!chosen) return false;
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const SharedWorkspaceMember& candidate) { return candidate.id == chosen->id; });
}

}  // namespace dovede::ProjectLifecyclePresentation
