#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/models/introduction/IntroductionCoachAction.hpp"
#include "core/models/introduction/IntroductionCoachCard.hpp"
#include "core/models/introduction/IntroductionCoachPrecondition.hpp"
#include "core/models/introduction/IntroductionCoachRun.hpp"
#include "core/models/introduction/IntroductionCoachTarget.hpp"

namespace dovede {

// One step of the "Start Here" coach: where it may appear, what it says, its buttons and
// the element it points at. A step without a run stands alone and wins over every run
// whenever it applies; a step with a card and a main button is shown as a full card.
struct IntroductionCoachStep {
    std::optional<IntroductionCoachRun> run;
    // The place in the run, from 0 (absent counts as 0); steps whose preconditions
    // exclude each other may share one.
    std::optional<std::int64_t> ordinal;
    IntroductionCoachPrecondition precondition;  // where the step may appear
    std::string heading;
    std::string detail;
    // Absent: no main button; the user acts on the highlighted element instead.
    std::optional<std::string> primaryTitle;
    std::optional<IntroductionCoachAction> primaryAction;
    // Absent: no back button.
    std::optional<IntroductionCoachAction> backAction;
    IntroductionCoachTarget target;
    std::optional<IntroductionCoachCard> card;
    static constexpr auto members = std::tuple{
        &IntroductionCoachStep::run,          &IntroductionCoachStep::ordinal,       &IntroductionCoachStep::precondition,
        &IntroductionCoachStep::heading,      &IntroductionCoachStep::detail,        &IntroductionCoachStep::primaryTitle,
        &IntroductionCoachStep::primaryAction, &IntroductionCoachStep::backAction,   &IntroductionCoachStep::target,
        &IntroductionCoachStep::card};

    std::int64_t effectiveOrdinal() const { return ordinal.value_or(0); }

    friend bool operator==(const IntroductionCoachStep&, const IntroductionCoachStep&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionCoachStep);
