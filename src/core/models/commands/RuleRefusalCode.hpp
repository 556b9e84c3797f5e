#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The domain rules by which the workspace server refuses a command. Each code is bound to
// one failure status; a refusal shows the server's own message, so the codes carry no
// sentence.
enum class RuleRefusalCode : std::uint8_t {
    taskOwnerRequired,
    taskClaimRequired,
    useAgentLaneStatus,
    taskCompletionBlocked,
    commandIDConflict,
    taskMoveRequiresClaimant,
    taskAlreadyClaimed,
    claimReleaseForbidden,
    completedDeleteForbidden,
    assumptionDecisionForbidden,
    ownerRequired,
};

template <>
struct EnumTraits<RuleRefusalCode> {
    static constexpr std::string_view typeName = "RuleRefusalCode";
    static constexpr std::array cases{
        EnumCase<RuleRefusalCode>{RuleRefusalCode::taskOwnerRequired, "TASK_OWNER_REQUIRED"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::taskClaimRequired, "TASK_CLAIM_REQUIRED"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::useAgentLaneStatus, "USE_AGENT_LANE_STATUS"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::taskCompletionBlocked, "TASK_COMPLETION_BLOCKED"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::commandIDConflict, "COMMAND_ID_CONFLICT"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::taskMoveRequiresClaimant, "TASK_MOVE_REQUIRES_CLAIMANT"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::taskAlreadyClaimed, "TASK_ALREADY_CLAIMED"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::claimReleaseForbidden, "CLAIM_RELEASE_FORBIDDEN"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::completedDeleteForbidden, "COMPLETED_DELETE_FORBIDDEN"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::assumptionDecisionForbidden, "ASSUMPTION_DECISION_FORBIDDEN"},
        EnumCase<RuleRefusalCode>{RuleRefusalCode::ownerRequired, "OWNER_REQUIRED"},
    };
};

// The failure status the code is sent with: 403 or 409.
constexpr std::int64_t httpStatus(RuleRefusalCode code) {
    switch (code) {
        case RuleRefusalCode::taskOwnerRequired:
        case RuleRefusalCode::claimReleaseForbidden:
        case RuleRefusalCode::completedDeleteForbidden:
        case RuleRefusalCode::assumptionDecisionForbidden:
        case RuleRefusalCode::ownerRequired:
            return 403;
        case RuleRefusalCode::taskClaimRequired:
        case RuleRefusalCode::useAgentLaneStatus:
        case RuleRefusalCode::taskCompletionBlocked:
        case RuleRefusalCode::commandIDConflict:
        case RuleRefusalCode::taskMoveRequiresClaimant:
        case RuleRefusalCode::taskAlreadyClaimed:
            return 409;
    }
    return 409;
}

// The refusal a failure reports: the code's case only when the code is present, is one of
// the raw values exactly, and came with that case's own status.
constexpr std::optional<RuleRefusalCode> ruleRefusalCode(std::optional<std::string_view> code,
                                                         std::int64_t statusCode) {
    if (!code) return std::nullopt;
    auto refusal = fromRawValue<RuleRefusalCode>(*code);
    if (!refusal || httpStatus(*refusal) != statusCode) return std::nullopt;
    return refusal;
}

}  // namespace dovede

template <>
struct std::hash<dovede::RuleRefusalCode> {
    std::size_t operator()(dovede::RuleRefusalCode value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
