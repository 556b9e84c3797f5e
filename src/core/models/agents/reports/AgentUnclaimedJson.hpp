#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentUnclaimed.hpp"

// Reading never fails: a value that is not an object reads as a malformed record, and a
// "how" that is not a string reads as no word.
DOVEDE_JSON_CODEC(dovede::AgentUnclaimed);
