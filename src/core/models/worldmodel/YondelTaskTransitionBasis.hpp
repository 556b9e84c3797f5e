#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/models/worldmodel/YondelSourceTaskState.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// What caused a task's change of state. Its wire texts are read exactly, case included.
enum class YondelTaskTransitionBasis : std::uint8_t {
    create,
    detailsUpdated,
    itemMoved,
    blockerCleared,
    decisionRequested,
    deletion,
    restore,
};

template <>
struct EnumTraits<YondelTaskTransitionBasis> {
    static constexpr std::string_view typeName = "YondelTaskTransitionBasis";
    static constexpr std::array cases{
        EnumCase<YondelTaskTransitionBasis>{YondelTaskTransitionBasis::create, "create"},
        EnumCase<YondelTaskTransitionBasis>{YondelTaskTransitionBasis::detailsUpdated, "details_updated"},
        EnumCase<YondelTaskTransitionBasis>{YondelTaskTransitionBasis::itemMoved, "item_moved"},
        EnumCase<YondelTaskTransitionBasis>{YondelTaskTransitionBasis::blockerCleared, "blocker_cleared"},
        EnumCase<YondelTaskTransitionBasis>{YondelTaskTransitionBasis::decisionRequested, "decision_requested"},
        EnumCase<YondelTaskTransitionBasis>{YondelTaskTransitionBasis::deletion, "delete"},
        EnumCase<YondelTaskTransitionBasis>{YondelTaskTransitionBasis::restore, "restore"},
    };
};

// Whether a "task.state.transitioned" fact may record the change from `from` to `to` under
// this basis: create from absent to a live state; an in-place change between two different
// live states; a decision asked for into needs-decision from another live state; a delete
// from a live state; a restore from deleted to a live state.
bool isLegalFactTransition(YondelTaskTransitionBasis basis, YondelSourceTaskState from, YondelSourceTaskState to);

}  // namespace dovede

template <>
struct std::hash<dovede::YondelTaskTransitionBasis> {
    std::size_t operator()(dovede::YondelTaskTransitionBasis value) const noexcept { return static_cast<std::size_t>(value); }
};
