#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// What the move policy answers for a move or a creation on a shared board: go ahead, go
// ahead and take the task for the actor, or one of five refusals.
enum class TaskMoveResponsibilityDecision : std::uint8_t {
    allow,
    autoClaim,
    assignedToAnother,
    authenticationRequired,
    responsibilityUnavailable,
    claimRequired,
    ownerRequired,
};

template <>
struct EnumTraits<TaskMoveResponsibilityDecision> {
    static constexpr std::string_view typeName = "TaskMoveResponsibilityDecision";
    static constexpr std::array cases{
        EnumCase<TaskMoveResponsibilityDecision>{TaskMoveResponsibilityDecision::allow, "allow"},
        EnumCase<TaskMoveResponsibilityDecision>{TaskMoveResponsibilityDecision::autoClaim, "auto_claim"},
        EnumCase<TaskMoveResponsibilityDecision>{TaskMoveResponsibilityDecision::assignedToAnother,
                                                 "assigned_to_another"},
        EnumCase<TaskMoveResponsibilityDecision>{TaskMoveResponsibilityDecision::authenticationRequired,
                                                 "authentication_required"},
        EnumCase<TaskMoveResponsibilityDecision>{TaskMoveResponsibilityDecision::responsibilityUnavailable,
                                                 "responsibility_unavailable"},
        EnumCase<TaskMoveResponsibilityDecision>{TaskMoveResponsibilityDecision::claimRequired, "claim_required"},
        EnumCase<TaskMoveResponsibilityDecision>{TaskMoveResponsibilityDecision::ownerRequired, "owner_required"},
    };
};

// Whether the decision ends the gesture: false for allow and autoClaim.
constexpr bool refusesMove(TaskMoveResponsibilityDecision decision) {
    return decision != TaskMoveResponsibilityDecision::allow && decision != TaskMoveResponsibilityDecision::autoClaim;
}

// The sentence the user reads for a refusal; absent for allow and autoClaim.
std::optional<std::string_view> refusalMessage(TaskMoveResponsibilityDecision decision);

}  // namespace dovede

template <>
struct std::hash<dovede::TaskMoveResponsibilityDecision> {
    std::size_t operator()(dovede::TaskMoveResponsibilityDecision value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
