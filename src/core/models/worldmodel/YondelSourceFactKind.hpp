/*
 * Ties each kind of source fact to its dotted wire text through an EnumTraits table, and adds a
 * hash so that a kind can key an unordered container. The enumerator is what code compares; the
 * text is what a serialized fact carries, so changing a text changes the wire format while
 * renaming an enumerator does not.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The kind of a source-fact body. Its wire texts are read exactly, case included.
enum class YondelSourceFactKind : std::uint8_t {
    taskStateTransitioned,
    taskBlockerCausalityAsserted,
    taskBlockerCausalityEnded,
    taskWaitReleased,
    taskConsequenceClassificationAsserted,
    taskConsequenceClassificationEnded,
};

// The array takes its length from its rows, so a new enumerator does not bring a row with it; add
// both together.
template <>
struct EnumTraits<YondelSourceFactKind> {
    static constexpr std::string_view typeName = "YondelSourceFactKind";
    static constexpr std::array cases{
        EnumCase<YondelSourceFactKind>{YondelSourceFactKind::taskStateTransitioned, "task.state.transitioned"},
        EnumCase<YondelSourceFactKind>{YondelSourceFactKind::taskBlockerCausalityAsserted, "task.blocker.causality.asserted"},
        EnumCase<YondelSourceFactKind>{YondelSourceFactKind::taskBlockerCausalityEnded, "task.blocker.causality.ended"},
        EnumCase<YondelSourceFactKind>{YondelSourceFactKind::taskWaitReleased, "task.wait.released"},
        EnumCase<YondelSourceFactKind>{YondelSourceFactKind::taskConsequenceClassificationAsserted, "task.consequence.classification.asserted"},
        EnumCase<YondelSourceFactKind>{YondelSourceFactKind::taskConsequenceClassificationEnded, "task.consequence.classification.ended"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::YondelSourceFactKind> {
    // Hashes by enumerator position, so taskWaitReleased gives 3 and no two kinds share a hash.
    std::size_t operator()(dovede::YondelSourceFactKind value) const noexcept { return static_cast<std::size_t>(value); }
};
