#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// What holds a work item back.
enum class BlockerKind { dependency, decision, meeting, review };

template <>
struct EnumTraits<BlockerKind> {
    static constexpr std::string_view typeName = "BlockerKind";
    static constexpr std::array cases{
        EnumCase<BlockerKind>{BlockerKind::dependency, "dependency"},
        EnumCase<BlockerKind>{BlockerKind::decision, "decision"},
        EnumCase<BlockerKind>{BlockerKind::meeting, "meeting"},
        EnumCase<BlockerKind>{BlockerKind::review, "review"},
    };
};

constexpr std::string_view title(BlockerKind kind) {
    switch (kind) {
        case BlockerKind::dependency: return "Dependency";
        case BlockerKind::decision: return "Decision Needed";
        case BlockerKind::meeting: return "Meeting Required";
        case BlockerKind::review: return "Review";
    }
    return {};
}

// The words put before the name of whoever is needed. Only kinds whose reason names a
// person have one; it ends with a space so the name follows directly.
constexpr std::optional<std::string_view> whoReasonPrefix(BlockerKind kind) {
    switch (kind) {
        case BlockerKind::meeting: return "Meeting required with ";
        case BlockerKind::review: return "Review needed from ";
        case BlockerKind::dependency:
        case BlockerKind::decision: return std::nullopt;
    }
    return std::nullopt;
}

// Whether the editor's free `what` text makes the reason (otherwise the reason names who
// is needed and `what` plays no part).
constexpr bool takesWhat(BlockerKind kind) {
    return kind == BlockerKind::dependency || kind == BlockerKind::decision;
}

// The reason for a blocker on `who`: the trimmed name, behind the kind's prefix where it
// has one, or the kind's title when the name is blank.
std::string reasonForWho(BlockerKind kind, std::string_view who);

// The editor's `who` recovered from a stored reason. Kinds without a prefix have no who;
// a reason that does not follow the prefixed form comes back whole, so that text typed
// freely or written by another client is still shown.
std::string whoFromReason(BlockerKind kind, std::string_view reason);

// The one way every writer of a blocker turns the editor's `who` and `what` into a
// reason, so that the same inputs always store the same text.
std::string composedReason(BlockerKind kind, std::string_view who, std::string_view what);

}  // namespace dovede
