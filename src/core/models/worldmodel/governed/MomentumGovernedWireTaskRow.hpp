#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/board/SignalTone.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A displayed task row in the wire form, field for field as the presentation has it.
struct MomentumGovernedWireTaskRow {
    WorkItemID id;
    std::string title;
    bool isPlaceholder = false;
    bool canOpen = false;
    std::optional<std::string> detail;
    std::optional<std::string> bandLabel;
    std::optional<SignalTone> bandTone;
    std::vector<std::string> tags;
    std::optional<std::string> ownerLine;
    std::optional<std::string> waitingLabel;
    std::string accessibilityLabel;

    static constexpr auto members = std::tuple{
        &MomentumGovernedWireTaskRow::id,          &MomentumGovernedWireTaskRow::title,
        &MomentumGovernedWireTaskRow::isPlaceholder, &MomentumGovernedWireTaskRow::canOpen,
        &MomentumGovernedWireTaskRow::detail,      &MomentumGovernedWireTaskRow::bandLabel,
        &MomentumGovernedWireTaskRow::bandTone,    &MomentumGovernedWireTaskRow::tags,
        &MomentumGovernedWireTaskRow::ownerLine,   &MomentumGovernedWireTaskRow::waitingLabel,
        &MomentumGovernedWireTaskRow::accessibilityLabel};
    friend bool operator==(const MomentumGovernedWireTaskRow&, const MomentumGovernedWireTaskRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedWireTaskRow);
