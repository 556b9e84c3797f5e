#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentWaitingOn.hpp"

// Strict: a value that is not an object, or a field that is not a string, fails.
DOVEDE_JSON_CODEC(dovede::AgentWaitingOn);
