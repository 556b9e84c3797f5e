/*
 * Lists the secondary surfaces and the single state they can be in, with the text of each case and
 * the wording shown for a closed surface. The wording is chosen by state and not by surface, so it
 * is the same for all four. Both enums hash through their text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The momentum screen's surfaces beyond the task and team sections, each closed until the
// server offers a governed contract for it.
enum class MomentumSecondarySurface : std::uint8_t {
    meetingTriage,
    localIntelligence,
    recoveryOpportunities,
    teamRiskAndDrag,
};

template <>
struct EnumTraits<MomentumSecondarySurface> {
    using S = MomentumSecondarySurface;
    static constexpr std::string_view typeName = "MomentumSecondarySurface";
    // A surface added to the enum needs its entry here, since its hash is taken from its text.
    static constexpr std::array cases{
        EnumCase<S>{S::meetingTriage, "meetingTriage"},
        EnumCase<S>{S::localIntelligence, "localIntelligence"},
        EnumCase<S>{S::recoveryOpportunities, "recoveryOpportunities"},
        EnumCase<S>{S::teamRiskAndDrag, "teamRiskAndDrag"},
    };
};

// Why a secondary surface stays closed: a feature gate on a server contract, nothing else.
enum class MomentumSecondarySurfaceState : std::uint8_t { gatedMissingWorldModelContract };

template <>
struct EnumTraits<MomentumSecondarySurfaceState> {
    static constexpr std::string_view typeName = "MomentumSecondarySurfaceState";
    static constexpr std::array cases{
        EnumCase<MomentumSecondarySurfaceState>{MomentumSecondarySurfaceState::gatedMissingWorldModelContract,
                                                "gatedMissingWorldModelContract"},
    };
};

// The argument is left unnamed because there is just one state. A second state would get this same
// title and detail until both functions look at their argument. The views point at string
// literals, so they stay valid for the whole run.
constexpr std::string_view surfaceTitle(MomentumSecondarySurfaceState) { return "Not available yet"; }
constexpr std::string_view surfaceDetail(MomentumSecondarySurfaceState) {
    return "This view needs a governed Zaved Urezu signal before it can say anything about momentum. Your meetings "
           "and tasks are unchanged.";
}

}  // namespace dovede

// Stands outside the namespace above because a `std` template cannot be specialized from inside an
// unrelated namespace.
template <>
struct std::hash<dovede::MomentumSecondarySurface> {
    std::size_t operator()(dovede::MomentumSecondarySurface value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

template <>
struct std::hash<dovede::MomentumSecondarySurfaceState> {
    std::size_t operator()(dovede::MomentumSecondarySurfaceState value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
