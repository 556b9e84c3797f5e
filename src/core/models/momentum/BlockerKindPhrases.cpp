/*
 * Maps a blocker kind to fixed English wording for sentences and labels, with one switch per
 * phrase set. The returned views point at string literals, so callers may keep them for as long as
 * they like.
 */
#include "core/models/momentum/BlockerKindPhrases.hpp"

namespace dovede::BlockerKindPhrases {

std::string_view waitingPhrase(BlockerKind kind) {
    switch (kind) {
    case BlockerKind::dependency: return "a dependency on";
    case BlockerKind::decision: return "a decision from";
    case BlockerKind::meeting: return "a meeting with";
    case BlockerKind::review: return "a review by";
    }
    // Reached only when the value matches no case above; the dependency wording then serves as the
    // fallback, as in the other two functions.
    return "a dependency on";
}

std::string_view selfOwnedPhrase(BlockerKind kind) {
    switch (kind) {
    case BlockerKind::dependency: return "your dependency";
    case BlockerKind::decision: return "your decision";
    case BlockerKind::meeting: return "your meeting";
    case BlockerKind::review: return "your review";
    }
    return "your dependency";
}

// Unlike the other two sets, these texts stand alone as labels, hence the capital letter.
std::string_view momentumReasonLabel(BlockerKind kind) {
    switch (kind) {
    case BlockerKind::dependency: return "Dependency is blocking progress";
    case BlockerKind::decision: return "Decision needed";
    case BlockerKind::meeting: return "Conversation needed";
    case BlockerKind::review: return "Review waiting";
    }
    return "Dependency is blocking progress";
}

}  // namespace dovede::BlockerKindPhrases
