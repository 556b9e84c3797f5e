#pragma once

#include <string>

#include "core/support/time/Instant.hpp"

namespace dovede {

// How long ago `from` was at `to`: "just now" under a minute (and for a later `from`),
// then whole minutes ("5m ago"), whole hours ("3h ago") and whole days ("2d ago").
std::string relativeAge(Instant from, Instant to);

}  // namespace dovede
