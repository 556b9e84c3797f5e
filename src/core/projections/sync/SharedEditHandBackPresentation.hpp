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

// "<task title>: <message>" while the task exists, the message alone otherwise.
std::string headline(const SharedEditHandBack& handBack, const std::optional<std::string>& taskTitle);

SharedEditHandBackNotice notice(const SharedEditHandBack& handBack, const std::optional<std::string>& taskTitle);

// One notice per hand-back of the open project (or of no known project), in the list's
// order, titled from the snapshot's tasks: another project's failure says nothing here.
std::vector<SharedEditHandBackNotice> notices(const std::vector<SharedEditHandBack>& handBacks,
                                              const ProjectID& activeProjectID, const WorkspaceSnapshot& snapshot);

}  // namespace dovede::SharedEditHandBackPresentation
