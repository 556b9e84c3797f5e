#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Where one step of an agent's plan stands. Written as its raw text.
enum class AgentCheckpointStatus { pending, working, completed, skipped };

template <>
struct EnumTraits<AgentCheckpointStatus> {
    static constexpr std::string_view typeName = "AgentCheckpointStatus";
    static constexpr std::array cases{
        EnumCase<AgentCheckpointStatus>{AgentCheckpointStatus::pending, "pending"},
        EnumCase<AgentCheckpointStatus>{AgentCheckpointStatus::working, "working"},
        EnumCase<AgentCheckpointStatus>{AgentCheckpointStatus::completed, "completed"},
        EnumCase<AgentCheckpointStatus>{AgentCheckpointStatus::skipped, "skipped"},
    };
};

// The status word shown to the task's owner.
constexpr std::string_view ownerTitle(AgentCheckpointStatus status) {
    switch (status) {
        case AgentCheckpointStatus::pending: return "Not started";
        case AgentCheckpointStatus::working: return "Working";
        case AgentCheckpointStatus::completed: return "Completed";
        case AgentCheckpointStatus::skipped: return "Skipped";
    }
    return "";
}

// Whether the status word is shown beside the step's mark; a completed step shows its
// mark alone.
constexpr bool showsTitleBesideMark(AgentCheckpointStatus status) {
    return status != AgentCheckpointStatus::completed;
}

}  // namespace dovede
