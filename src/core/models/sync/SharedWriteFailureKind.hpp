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

// A responsibility violation found while a write is prepared, and the server's refusal of
// the command when it is sent, are rules of the domain; everything else, and anything after
// the server took the command, is transport. The server's answers count by their class, so
// that a new code of a known class is handled as its class: a refusal is any 4xx but an
// expired session (401), a timeout (408, 425) and a busy server (429); a stale base is
// recovered, not refused; 5xx and every failed transfer may pass.
SharedWriteFailureKind classify(const SharedWriteError& error, SharedWriteStage stage);
// Whether a refusal of the domain says that someone else's change came first (409): the
// write no longer applies to the board as it now is.
bool isConflict(const SharedWriteError& error);

std::string_view rawValue(SharedWriteFailureKind kind);
std::optional<SharedWriteFailureKind> fromRawValue(std::string_view raw);

}  // namespace SharedWriteFailureClassification

}  // namespace dovede
