/*
 * Defines the failure codes and pairs each with one wire text in an `EnumTraits` table, so that
 * generic helpers can convert between case and text. The hash beside it works on the enumerator's
 * number and takes no account of the text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Why an input gave no facts. Its wire texts are read exactly, case included.
enum class YondelSourceFactFailureCode : std::uint8_t {
    priorStateUnavailable,
    activeBlockerEpisodeUnavailable,
    taskReleaseUnavailable,
    activeClassificationEpisodeUnavailable,
    invalidContract,
    activeEpisodeConflict,
    illegalTransition,
    unauthenticatedActor,
};

template <>
struct EnumTraits<YondelSourceFactFailureCode> {
    static constexpr std::string_view typeName = "YondelSourceFactFailureCode";
    // Each enumerator needs its own row here: one added above without a row still compiles, but
    // has no wire text to be written as or read from.
    static constexpr std::array cases{
        EnumCase<YondelSourceFactFailureCode>{YondelSourceFactFailureCode::priorStateUnavailable, "prior_state_unavailable"},
        EnumCase<YondelSourceFactFailureCode>{YondelSourceFactFailureCode::activeBlockerEpisodeUnavailable, "active_blocker_episode_unavailable"},
        EnumCase<YondelSourceFactFailureCode>{YondelSourceFactFailureCode::taskReleaseUnavailable, "task_release_unavailable"},
        EnumCase<YondelSourceFactFailureCode>{YondelSourceFactFailureCode::activeClassificationEpisodeUnavailable, "active_classification_episode_unavailable"},
        EnumCase<YondelSourceFactFailureCode>{YondelSourceFactFailureCode::invalidContract, "invalid_contract"},
        EnumCase<YondelSourceFactFailureCode>{YondelSourceFactFailureCode::activeEpisodeConflict, "active_episode_conflict"},
        EnumCase<YondelSourceFactFailureCode>{YondelSourceFactFailureCode::illegalTransition, "illegal_transition"},
        EnumCase<YondelSourceFactFailureCode>{YondelSourceFactFailureCode::unauthenticatedActor, "unauthenticated_actor"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::YondelSourceFactFailureCode> {
    // The numeric value is already distinct for each case, so it serves as the hash directly. It
    // follows declaration order and would change if the cases were reordered, so it suits
    // in-memory containers and not stored data.
    std::size_t operator()(dovede::YondelSourceFactFailureCode value) const noexcept { return static_cast<std::size_t>(value); }
};
