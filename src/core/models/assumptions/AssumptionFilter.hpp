/*
 * Sorts assumption states into five groups for narrowing lists. filterGroup maps a state to its
 * group, and matches compares that group with the chosen filter. The enum also carries raw
 * strings, which the hash uses, and separate display titles.
 */
#pragma once

#include <array>
#include <string_view>
#include <variant>

#include "core/models/assumptions/AssumptionState.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A group of assumption states that the assumption lists can be narrowed to. Every state
// falls into exactly one group.
enum class AssumptionFilter { active, challenged, escalated, expired, resolved };

// Raw strings are separate from the titles below: active has the raw value "active" but is shown
// as "Open".
template <>
struct EnumTraits<AssumptionFilter> {
    static constexpr std::string_view typeName = "AssumptionFilter";
    static constexpr std::array cases{
        EnumCase<AssumptionFilter>{AssumptionFilter::active, "active"},
        EnumCase<AssumptionFilter>{AssumptionFilter::challenged, "challenged"},
        EnumCase<AssumptionFilter>{AssumptionFilter::escalated, "escalated"},
        EnumCase<AssumptionFilter>{AssumptionFilter::expired, "expired"},
        EnumCase<AssumptionFilter>{AssumptionFilter::resolved, "resolved"},
    };
};

constexpr std::string_view title(AssumptionFilter filter) {
    switch (filter) {
        case AssumptionFilter::active: return "Open";
        case AssumptionFilter::challenged: return "Challenged";
        case AssumptionFilter::escalated: return "Escalated";
        case AssumptionFilter::expired: return "Expired";
        case AssumptionFilter::resolved: return "Resolved";
    }
    // Reached only by a value outside the enumerators, which gets an empty title.
    return {};
}

// The group a state belongs to, whatever its challenge type or outcome.
inline AssumptionFilter filterGroup(const AssumptionState& state) {
    if (std::holds_alternative<AssumptionState::Operating>(state.value)) return AssumptionFilter::active;
    if (std::holds_alternative<AssumptionState::Challenged>(state.value)) return AssumptionFilter::challenged;
    if (std::holds_alternative<AssumptionState::Escalated>(state.value)) return AssumptionFilter::escalated;
    if (std::holds_alternative<AssumptionState::Expired>(state.value)) return AssumptionFilter::expired;
    // Resolved is what remains after the four tests, so a further alternative added to
    // AssumptionState would land here without a compile error.
    return AssumptionFilter::resolved;
}

inline bool matches(AssumptionFilter filter, const AssumptionState& state) { return filterGroup(state) == filter; }

}  // namespace dovede

// Hashes the raw string, so equal filters hash alike and the enum can key unordered containers.
template <>
struct std::hash<dovede::AssumptionFilter> {
    std::size_t operator()(dovede::AssumptionFilter value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
