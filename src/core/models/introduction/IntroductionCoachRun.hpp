#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A short sequence of coach steps the user walks forward and back through; each run has
// its own step counter.
enum class IntroductionCoachRun : std::uint8_t {
    headsUp,
    taskCreation,
    opening,
};

template <>
struct EnumTraits<IntroductionCoachRun> {
    static constexpr std::string_view typeName = "IntroductionCoachRun";
    static constexpr std::array cases{
        EnumCase<IntroductionCoachRun>{IntroductionCoachRun::headsUp, "headsUp"},
        EnumCase<IntroductionCoachRun>{IntroductionCoachRun::taskCreation, "taskCreation"},
        EnumCase<IntroductionCoachRun>{IntroductionCoachRun::opening, "opening"},
    };
};

// Whether the run starts over each time it applies again after not applying: the Varid
// Ez and task-creation runs do; the opening keeps its place.
constexpr bool restartsOnReentry(IntroductionCoachRun run) { return run != IntroductionCoachRun::opening; }

}  // namespace dovede

template <>
struct std::hash<dovede::IntroductionCoachRun> {
    std::size_t operator()(dovede::IntroductionCoachRun value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
