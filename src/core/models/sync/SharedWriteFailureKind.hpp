#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/models/sync/SharedWriteError.hpp"
#include "core/models/sync/SharedWriteStage.hpp"

namespace dovede {

// Whether a failed shared write broke a rule of the domain, which no retry mends, or
// belongs to the transport, which a later attempt may get through. Only transport
// failures count as sync failures.
enum class SharedWriteFailureKind : std::uint8_t { domainRule, transport };

inline constexpr std::array<SharedWriteFailureKind, 2> allSharedWriteFailureKinds = {
    SharedWriteFailureKind::domainRule, SharedWriteFailureKind::transport};

namespace SharedWriteFailureClassification {

// A responsibility violation found while a write is prepared, and the server's invalid
// command or rule refusal when it is sent, are rules of the domain; everything else, and
// anything after the server took the command, is transport.
SharedWriteFailureKind classify(const SharedWriteError& error, SharedWriteStage stage);

std::string_view rawValue(SharedWriteFailureKind kind);
std::optional<SharedWriteFailureKind> fromRawValue(std::string_view raw);

}  // namespace SharedWriteFailureClassification

}  // namespace dovede
