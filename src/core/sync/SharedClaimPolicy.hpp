#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

struct SharedSyncPorts;

// The checks a take or a release of a collective board task passes on this device before
// it is sent. They spare the user a round trip that is bound to fail; the server still
// decides, and nothing here stands in for its checks.
namespace SharedClaimPolicy {

inline constexpr std::string_view collectiveBoardMessage =
    "Taking or releasing a task requires a shared Collective board project.";
inline constexpr std::string_view activeTaskOnlyMessage = "Only an active Collective board task can be taken.";
inline constexpr std::string_view releaseNotAllowedMessage =
    "Only the person who took this task or the project owner can release it.";

// The board sentence unless the open project is bound to a collective board.
std::optional<std::string> boardRefusal(const SharedSyncPorts& store);
// Why the viewer may not take the task: it is missing or complete, its responsibility is
// not known yet, or somebody holds it. The board itself is not checked here.
std::optional<std::string> takeRefusal(const SharedSyncPorts& store, const WorkItemID& itemID);
// Why the viewer may not release the task: only a claimed, live task, by its claimant or
// the project's owner. The board itself is not checked here.
std::optional<std::string> releaseRefusal(const SharedSyncPorts& store, const WorkItemID& itemID);

}  // namespace SharedClaimPolicy

}  // namespace dovede
