#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Where a coordination request between agents stands. Written as its raw text.
enum class AgentRequestStatus { pending, received, replied, resolved };

template <>
struct EnumTraits<AgentRequestStatus> {
    static constexpr std::string_view typeName = "AgentRequestStatus";
    static constexpr std::array cases{
        EnumCase<AgentRequestStatus>{AgentRequestStatus::pending, "pending"},
        EnumCase<AgentRequestStatus>{AgentRequestStatus::received, "received"},
        EnumCase<AgentRequestStatus>{AgentRequestStatus::replied, "replied"},
        EnumCase<AgentRequestStatus>{AgentRequestStatus::resolved, "resolved"},
    };
};

}  // namespace dovede
