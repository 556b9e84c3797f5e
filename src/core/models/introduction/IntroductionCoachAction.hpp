#pragma once

#include <variant>

#include "core/models/introduction/IntroductionJourneyAction.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What a coach button does.
struct IntroductionCoachAction {
    // A journey card's action: show a task, open Varid Ez or name the user's own project.
    struct Journey {
        IntroductionJourneyAction action;
        friend bool operator==(const Journey&, const Journey&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(action).finalize(); }
    };
    // Clear the blocker of the task.
    struct ClearBlocker {
        WorkItemID itemID;
        friend bool operator==(const ClearBlocker&, const ClearBlocker&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(itemID).finalize(); }
    };
    // Move the step's run one step forward.
    struct Advance {
        friend bool operator==(const Advance&, const Advance&) = default;
        std::size_t hashValue() const { return 1; }
    };
    // Move the step's run one step back, not below the first.
    struct Back {
        friend bool operator==(const Back&, const Back&) = default;
        std::size_t hashValue() const { return 2; }
    };

    using Value = std::variant<Journey, ClearBlocker, Advance, Back>;
    Value value;

    static IntroductionCoachAction journey(IntroductionJourneyAction action) { return {Journey{std::move(action)}}; }
    static IntroductionCoachAction clearBlocker(WorkItemID itemID) { return {ClearBlocker{std::move(itemID)}}; }
    static IntroductionCoachAction advance() { return {Advance{}}; }
    static IntroductionCoachAction back() { return {Back{}}; }

    friend bool operator==(const IntroductionCoachAction&, const IntroductionCoachAction&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionCoachAction::Journey);
DOVEDE_STD_HASH(dovede::IntroductionCoachAction::ClearBlocker);
DOVEDE_STD_HASH(dovede::IntroductionCoachAction::Advance);
DOVEDE_STD_HASH(dovede::IntroductionCoachAction::Back);
DOVEDE_STD_HASH(dovede::IntroductionCoachAction);
