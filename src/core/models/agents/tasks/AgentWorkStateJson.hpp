#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"

// Reading does not validate: a read record is tested when it is next folded or passed
// to `validated`.
DOVEDE_JSON_CODEC(dovede::AgentWorkState);
