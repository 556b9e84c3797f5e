/*
 * Defines the vocabulary for whether momentum can be shown: an overall availability, a state for
 * each server view, the views themselves and the reasons for making no request. Each enum is
 * paired with its text form through EnumTraits. The two exposesRows overloads turn an availability
 * or a view state into a yes or no, and MomentumWorldModelState combines them, showing rows only
 * if both agree. legacyMessage turns a reason into a sentence for the load state.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How far the momentum of one shared project can be shown.
enum class MomentumWorldModelAvailability : std::uint8_t {
    ready,
    partial,
    computing,
    missing,
    stale,
    denied,
    suppressed,
    // Shows no rows at this level, although the view state of the same name does.
    privacyLimited,
    notApplicable,
    error,
};

// Ties each case to its text. A new availability needs an entry here and a decision in
// exposesRows, which treats unlisted cases as showing nothing.
template <>
struct EnumTraits<MomentumWorldModelAvailability> {
    using A = MomentumWorldModelAvailability;
    static constexpr std::string_view typeName = "MomentumWorldModelAvailability";
    static constexpr std::array cases{
        EnumCase<A>{A::ready, "ready"},           EnumCase<A>{A::partial, "partial"},
        EnumCase<A>{A::computing, "computing"},   EnumCase<A>{A::missing, "missing"},
        EnumCase<A>{A::stale, "stale"},           EnumCase<A>{A::denied, "denied"},
        EnumCase<A>{A::suppressed, "suppressed"}, EnumCase<A>{A::privacyLimited, "privacyLimited"},
        EnumCase<A>{A::notApplicable, "notApplicable"}, EnumCase<A>{A::error, "error"},
    };
};

// Only a ready or partial answer shows rows.
constexpr bool exposesRows(MomentumWorldModelAvailability availability) {
    return availability == MomentumWorldModelAvailability::ready ||
           availability == MomentumWorldModelAvailability::partial;
}

// The state of one of the server's momentum views.
enum class MomentumWorldModelModeState : std::uint8_t {
    available,
    // Still shows rows, unlike the availability of the same name, so the two enums cannot be
    // converted into each other by name.
    privacyLimited,
    suppressed,
    denied,
    stale,
    missing,
    error,
};

template <>
struct EnumTraits<MomentumWorldModelModeState> {
    using S = MomentumWorldModelModeState;
    static constexpr std::string_view typeName = "MomentumWorldModelModeState";
    static constexpr std::array cases{
        EnumCase<S>{S::available, "available"}, EnumCase<S>{S::privacyLimited, "privacyLimited"},
        EnumCase<S>{S::suppressed, "suppressed"}, EnumCase<S>{S::denied, "denied"},
        EnumCase<S>{S::stale, "stale"},         EnumCase<S>{S::missing, "missing"},
        EnumCase<S>{S::error, "error"},
    };
};

constexpr bool exposesRows(MomentumWorldModelModeState state) {
    // Works as a list of permitted states: stale, missing, suppressed, denied and error all hide
    // the rows, and so would a newly added state until it is named here.
    return state == MomentumWorldModelModeState::available || state == MomentumWorldModelModeState::privacyLimited;
}

// The server's momentum views, by their key in the answer's privacy table.
enum class MomentumWorldModelMode : std::uint8_t { selfOrTaskView, teamPressureView, teamSummaryView };

template <>
struct EnumTraits<MomentumWorldModelMode> {
    using M = MomentumWorldModelMode;
    static constexpr std::string_view typeName = "MomentumWorldModelMode";
    // These texts are in snake case and differ from the enumerator names, so renaming an
    // enumerator must leave its text alone or the keys no longer match the server's.
    static constexpr std::array cases{
        EnumCase<M>{M::selfOrTaskView, "self_or_task_view"},
        EnumCase<M>{M::teamPressureView, "team_pressure_view"},
        EnumCase<M>{M::teamSummaryView, "team_summary_view"},
    };
};

// Why no momentum request is made.
enum class MomentumWorldModelNotApplicableReason : std::uint8_t {
    // The default reason of a fresh MomentumWorldModelState, which therefore reads as idle and not
    // as unavailable.
    notRequested,
    requiresSharedProject,
    requiresSignedInSession,
};

template <>
struct EnumTraits<MomentumWorldModelNotApplicableReason> {
    using R = MomentumWorldModelNotApplicableReason;
    static constexpr std::string_view typeName = "MomentumWorldModelNotApplicableReason";
    static constexpr std::array cases{
        EnumCase<R>{R::notRequested, "notRequested"},
        EnumCase<R>{R::requiresSharedProject, "requiresSharedProject"},
        EnumCase<R>{R::requiresSignedInSession, "requiresSignedInSession"},
    };
};

// The status line's sentence; none for a request not yet made.
constexpr std::string_view legacyMessage(MomentumWorldModelNotApplicableReason reason) {
    switch (reason) {
    // The empty text is a signal: MomentumWorldModelState::legacyLoadState reports idle for it,
    // and unavailable with the sentence for the other two reasons.
    case MomentumWorldModelNotApplicableReason::notRequested: return {};
    case MomentumWorldModelNotApplicableReason::requiresSharedProject:
        return "Workspace momentum signals require a shared project.";
    case MomentumWorldModelNotApplicableReason::requiresSignedInSession:
        return "Workspace momentum signals require a signed-in online session.";
    }
    // Reached only by a value outside the enumerators; it then counts as having no sentence.
    return {};
}

}  // namespace dovede

template <>
struct std::hash<dovede::MomentumWorldModelMode> {
    // Lets the views serve as keys in hashed containers; equal views have equal text and so equal
    // hashes.
    std::size_t operator()(dovede::MomentumWorldModelMode value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
