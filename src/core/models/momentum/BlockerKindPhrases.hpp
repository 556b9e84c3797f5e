#pragma once

#include <string_view>

#include "core/models/blockers/BlockerKind.hpp"

// The three phrases the momentum texts attach to each kind of blocker.
namespace dovede::BlockerKindPhrases {

// "a dependency on", "a decision from", "a meeting with", "a review by": followed by a name.
std::string_view waitingPhrase(BlockerKind kind);
// "your dependency", "your decision", "your meeting", "your review".
std::string_view selfOwnedPhrase(BlockerKind kind);
// The reason chip of a blocker row ("Decision needed", …).
std::string_view momentumReasonLabel(BlockerKind kind);

}  // namespace dovede::BlockerKindPhrases
