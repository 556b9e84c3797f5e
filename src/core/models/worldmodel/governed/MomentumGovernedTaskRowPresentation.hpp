#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/board/SignalTone.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// One displayed task row of the governed momentum screen, every text worded.
struct MomentumGovernedTaskRowPresentation {
    WorkItemID id;
    std::string title;
    bool isPlaceholder = false;
    // The snapshot holds the task, so the row may open it.
    bool canOpen = false;
    std::optional<std::string> detail;
    std::optional<std::string> bandLabel;
    std::optional<SignalTone> bandTone;
    std::vector<std::string> tags;
    std::optional<std::string> ownerLine;
    std::optional<std::string> waitingLabel;
    std::string accessibilityLabel;

    friend bool operator==(const MomentumGovernedTaskRowPresentation&,
                           const MomentumGovernedTaskRowPresentation&) = default;
};

}  // namespace dovede
