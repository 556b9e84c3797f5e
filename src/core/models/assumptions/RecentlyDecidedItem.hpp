#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/board/SignalTone.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How a decision of the viewer went. Reachable as RecentlyDecidedItem::Outcome.
enum class RecentlyDecidedOutcome { held, didntHold, cleared };

template <>
struct EnumTraits<RecentlyDecidedOutcome> {
    static constexpr std::string_view typeName = "Outcome";
    static constexpr std::array cases{
        EnumCase<RecentlyDecidedOutcome>{RecentlyDecidedOutcome::held, "held"},
        EnumCase<RecentlyDecidedOutcome>{RecentlyDecidedOutcome::didntHold, "didntHold"},
        EnumCase<RecentlyDecidedOutcome>{RecentlyDecidedOutcome::cleared, "cleared"},
    };
};

constexpr std::string_view label(RecentlyDecidedOutcome outcome) {
    switch (outcome) {
        case RecentlyDecidedOutcome::held: return "Held";
        case RecentlyDecidedOutcome::didntHold: return "Didn't hold";
        case RecentlyDecidedOutcome::cleared: return "Cleared";
    }
    return {};
}

constexpr SignalTone tone(RecentlyDecidedOutcome outcome) {
    switch (outcome) {
        case RecentlyDecidedOutcome::held: return SignalTone::positive;
        case RecentlyDecidedOutcome::didntHold: return SignalTone::critical;
        case RecentlyDecidedOutcome::cleared: return SignalTone::neutral;
    }
    return SignalTone::neutral;
}

}  // namespace dovede

template <>
struct std::hash<dovede::RecentlyDecidedOutcome> {
    std::size_t operator()(dovede::RecentlyDecidedOutcome value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

namespace dovede {

// One decision the viewer took lately, told in the second person.
struct RecentlyDecidedItem {
    using Outcome = RecentlyDecidedOutcome;

    // A kind prefix ("cleared:", "challenged:", "resolved:", "outlived:") and the raw
    // identifier of the event or assumption.
    std::string id;
    Outcome outcome = Outcome::held;
    std::string sentence;
    // The viewer's note, the total wait, or a fixed remark.
    std::optional<std::string> subtext;
    // When the decision took effect.
    Instant occurredAt;

    friend bool operator==(const RecentlyDecidedItem&, const RecentlyDecidedItem&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, outcome, sentence, subtext, occurredAt).finalize(); }
};

}  // namespace dovede


DOVEDE_STD_HASH(dovede::RecentlyDecidedItem);
