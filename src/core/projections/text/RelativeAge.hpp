#pragma once

#include <string>

#include "core/support/time/Instant.hpp"

namespace dovede {

// How long ago `from` was at `to`: "just now" under a minute (and for a later `from`),
// then whole minutes ("5m ago"), whole hours ("3h ago") and whole days ("2d ago").
std::string relativeAge(Instant from, Instant to);
// How many seconds after `to` the text of `relativeAge(from, to)` next changes: a text
// shown for longer would claim a fresher moment than it says.
double secondsUntilRelativeAgeChanges(Instant from, Instant to);

}  // namespace dovede
