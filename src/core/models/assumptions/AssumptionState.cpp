/*
 * Derives the display title, the effect on linked tasks and whether the state is closed from the
 * one variant a state holds. Both visits list the alternatives without a catch-all, so a new one
 * fails to compile until it is handled there; isClosed still compiles and would report it as open.
 */
#include "core/models/assumptions/AssumptionState.hpp"

#include "core/support/types/Overloaded.hpp"

namespace dovede {

std::string AssumptionState::title() const {
    return std::visit(
        Overloaded{
            [](const Operating&) { return std::string("Operating"); },
            [](const Challenged& c) {
                // Soft, redirect and hard challenges all read "Challenged".
                return std::string(c.type == ChallengeType::coordination ? "Coordination suggested" : "Challenged");
            },
            [](const Escalated&) { return std::string("Escalated"); },
            [](const Expired&) { return std::string("Expired"); },
            [](const Resolved& r) { return "Resolved: " + std::string(dovede::title(r.outcome)); },
        },
        value);
}

AssumptionState::TaskEffect AssumptionState::taskEffect() const {
    return std::visit(
        Overloaded{
            [](const Operating&) { return TaskEffect::neutral; },
            [](const Challenged&) { return TaskEffect::blocking; },
            [](const Escalated&) { return TaskEffect::blocking; },
            [](const Expired&) { return TaskEffect::neutral; },
            [](const Resolved& r) {
                // Closed does not mean clear: a stopped assumption keeps its tasks blocked, while
                // kept gives clear.
                return r.outcome == AssumptionResolutionOutcome::stopped ? TaskEffect::blocking : TaskEffect::clear;
            },
        },
        value);
}

bool AssumptionState::isClosed() const {
    return std::holds_alternative<Expired>(value) || std::holds_alternative<Resolved>(value);
}

}  // namespace dovede
