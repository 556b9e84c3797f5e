#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/board/SignalTone.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One displayed task row of the governed momentum screen, every text worded. The wire form
// carries the row as it is (MomentumGovernedWireTaskRow).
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

    static constexpr auto members = std::tuple{
        &MomentumGovernedTaskRowPresentation::id,          &MomentumGovernedTaskRowPresentation::title,
        &MomentumGovernedTaskRowPresentation::isPlaceholder, &MomentumGovernedTaskRowPresentation::canOpen,
        &MomentumGovernedTaskRowPresentation::detail,      &MomentumGovernedTaskRowPresentation::bandLabel,
        &MomentumGovernedTaskRowPresentation::bandTone,    &MomentumGovernedTaskRowPresentation::tags,
        &MomentumGovernedTaskRowPresentation::ownerLine,   &MomentumGovernedTaskRowPresentation::waitingLabel,
        &MomentumGovernedTaskRowPresentation::accessibilityLabel};

    friend bool operator==(const MomentumGovernedTaskRowPresentation&,
                           const MomentumGovernedTaskRowPresentation&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedTaskRowPresentation);
