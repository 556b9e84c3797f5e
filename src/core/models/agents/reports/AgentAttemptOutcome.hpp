/*
 * Pairs each way an attempt can end with its raw text, through an EnumTraits specialisation that
 * generic enum code can look up by type.
 */
#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How a finished attempt ended. Written as its raw text.
enum class AgentAttemptOutcome { succeeded, failed, cancelled };

template <>
struct EnumTraits<AgentAttemptOutcome> {
    static constexpr std::string_view typeName = "AgentAttemptOutcome";
    // The compiler does not require an entry per enumerator, so a new outcome must be added here
    // by hand.
    static constexpr std::array cases{
        EnumCase<AgentAttemptOutcome>{AgentAttemptOutcome::succeeded, "succeeded"},
        EnumCase<AgentAttemptOutcome>{AgentAttemptOutcome::failed, "failed"},
        EnumCase<AgentAttemptOutcome>{AgentAttemptOutcome::cancelled, "cancelled"},
    };
};

}  // namespace dovede
