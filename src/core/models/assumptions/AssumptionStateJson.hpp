#pragma once

#include "core/json/Codec.hpp"
#include "core/models/assumptions/AssumptionState.hpp"

// {"operating": {}}, {"challenged": {"type": …}}, {"escalated": {"type": …}},
// {"expired": {}}, {"resolved": {"outcome": …}}.
DOVEDE_JSON_CODEC(dovede::AssumptionState);
