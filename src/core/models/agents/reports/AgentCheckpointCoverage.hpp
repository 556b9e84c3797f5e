#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How fully a plan's checkpoints cover the work. Written as its raw text.
enum class AgentCheckpointCoverage { complete, partial, unknown };

template <>
struct EnumTraits<AgentCheckpointCoverage> {
    static constexpr std::string_view typeName = "AgentCheckpointCoverage";
    static constexpr std::array cases{
        EnumCase<AgentCheckpointCoverage>{AgentCheckpointCoverage::complete, "complete"},
        EnumCase<AgentCheckpointCoverage>{AgentCheckpointCoverage::partial, "partial"},
        EnumCase<AgentCheckpointCoverage>{AgentCheckpointCoverage::unknown, "unknown"},
    };
};

}  // namespace dovede
