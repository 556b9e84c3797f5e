#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// That a task is free for an agent to take, and how it came to be free. The word is kept
// as received, so a word this program does not know survives reading and writing. A
// reported value that was not a JSON object is kept as a malformed record (written back
// as false) and counts as no record when the claim is derived.
struct AgentUnclaimed {
    enum class How { agentCreated, ownerCreated, agentReleased, ownerStopped };

    std::optional<std::string> how;
    bool isMalformed = false;

    static AgentUnclaimed from(How how);

    // The case that `how` names exactly, if any.
    std::optional<How> kind() const;

    friend bool operator==(const AgentUnclaimed&, const AgentUnclaimed&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(how, isMalformed).finalize(); }
};

template <>
struct EnumTraits<AgentUnclaimed::How> {
    static constexpr std::string_view typeName = "How";
    static constexpr std::array cases{
        EnumCase<AgentUnclaimed::How>{AgentUnclaimed::How::agentCreated, "agentCreated"},
        EnumCase<AgentUnclaimed::How>{AgentUnclaimed::How::ownerCreated, "ownerCreated"},
        EnumCase<AgentUnclaimed::How>{AgentUnclaimed::How::agentReleased, "agentReleased"},
        EnumCase<AgentUnclaimed::How>{AgentUnclaimed::How::ownerStopped, "ownerStopped"},
    };
};

inline AgentUnclaimed AgentUnclaimed::from(How value) {
    return AgentUnclaimed{std::string(rawValue(value)), false};
}

inline std::optional<AgentUnclaimed::How> AgentUnclaimed::kind() const {
    if (!how) return std::nullopt;
    return fromRawValue<How>(*how);
}

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentUnclaimed);
