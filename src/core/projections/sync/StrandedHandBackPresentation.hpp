#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/models/sync/SharedEditHandBackNotice.hpp"
#include "core/support/identity/ProjectID.hpp"

// The hand-backs of shared projects that can no longer be opened (deleted, left, removed):
// no project's banner shows them, so Settings › Projects does, each with the person's text
// to copy and "Dismiss".
namespace dovede::StrandedHandBackPresentation {

inline constexpr const char* title = "Not saved in projects you can no longer open";

// Why typing owed to a project whose workspace was deleted was not saved.
inline constexpr std::string_view deletedSentence = "This shared project has been deleted, so this was not saved.";
// The same hand-back once its project is restored and open again: it stands in that
// project's own notices, and the reason no longer says the project is deleted.
inline constexpr std::string_view restoredSentence =
    "This shared project was deleted before this was saved, so it was not saved. The project has been restored "
    "since: you can make the change again.";

// One notice per hand-back of a project outside `openProjects`, in the list's order; its
// headline is the project's name before the reason, when the name is still known, else the
// reason alone. A hand-back of no project (a notice every project shows) is not among them.
std::vector<SharedEditHandBackNotice> notices(const std::vector<SharedEditHandBack>& handBacks,
                                              const std::unordered_set<ProjectID>& openProjects,
                                              const std::unordered_map<ProjectID, std::string>& projectNames);

}  // namespace dovede::StrandedHandBackPresentation
