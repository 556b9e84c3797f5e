#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Why a list of events, a page of server envelopes or a snapshot was refused because its
// agent task state does not hold together. No sentence of its own.
enum class AgentReplayError : std::uint8_t {
    // A batch of envelopes that does not start whole, or an envelope outside any batch that
    // carries batch fields or an agent task event.
    incompleteBatch,
    // After a command's events, or in a snapshot, an agent state that does not fit its task.
    invalidAggregate,
    // An envelope that repeats an event, breaks the server order, disagrees with its payload
    // or does not match its batch.
    invalidEnvelope,
};

template <>
struct EnumTraits<AgentReplayError> {
    static constexpr std::string_view typeName = "AgentReplayError";
    static constexpr std::array cases{
        EnumCase<AgentReplayError>{AgentReplayError::incompleteBatch, "incompleteBatch"},
        EnumCase<AgentReplayError>{AgentReplayError::invalidAggregate, "invalidAggregate"},
        EnumCase<AgentReplayError>{AgentReplayError::invalidEnvelope, "invalidEnvelope"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::AgentReplayError> {
    std::size_t operator()(dovede::AgentReplayError value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
