#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/models/sync/SharedEditHandBackNotice.hpp"

namespace dovede {
struct WorkspaceSnapshot;
}

// The banner of shared edits the store could not save and hands back to the user.
namespace dovede::SharedEditHandBackPresentation {

inline constexpr const char* copyButtonTitle = "Copy your text";
inline constexpr const char* dismissButtonTitle = "Dismiss";
inline constexpr const char* addToThreadButtonTitle = "Add to the thread";

// "<task title>: <message>" while the task exists, the message alone otherwise.
std::string headline(const SharedEditHandBack& handBack, const std::optional<std::string>& taskTitle);

SharedEditHandBackNotice notice(const SharedEditHandBack& handBack, const std::optional<std::string>& taskTitle);

// One notice per hand-back of the open project (or of no known project), in the list's
// order, titled from the snapshot's tasks: another project's failure says nothing here.
std::vector<SharedEditHandBackNotice> notices(const std::vector<SharedEditHandBack>& handBacks,
                                              const ProjectID& activeProjectID, const WorkspaceSnapshot& snapshot);

// Whether the hand-back's text was typed in Varid Ez (a decision, reason, note or comment on
// an assumption): it is told there, where it was typed, and nowhere else.
bool belongsToVaridEz(const SharedEditHandBack& handBack);

// The notices of Varid Ez, over the hand-backs of what was typed there: each offers to add
// its text to the thread of its assumption while the snapshot holds the assumption.
std::vector<SharedEditHandBackNotice> varidEzNotices(const std::vector<SharedEditHandBack>& handBacks,
                                                     const ProjectID& activeProjectID,
                                                     const WorkspaceSnapshot& snapshot);

// The notices of the Tasks screen: those of `notices` but the ones Varid Ez tells.
std::vector<SharedEditHandBackNotice> workSurfaceNotices(const std::vector<SharedEditHandBack>& handBacks,
                                                         const ProjectID& activeProjectID,
                                                         const WorkspaceSnapshot& snapshot);

}  // namespace dovede::SharedEditHandBackPresentation
