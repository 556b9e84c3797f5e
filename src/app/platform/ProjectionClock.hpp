#pragma once

#include <functional>

#include "core/support/time/Instant.hpp"

namespace dovede::app {

// The instant the workspace store's projections are told from (its projection clock,
// which moves on the store's own timer), for screens that phrase dates and ages.
using ProjectionClock = std::function<Instant()>;

}  // namespace dovede::app
