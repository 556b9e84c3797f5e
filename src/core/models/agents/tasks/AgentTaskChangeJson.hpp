#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/tasks/AgentTaskChange.hpp"

// A one-member object named after the case, holding the case's fields. Dates inside the
// records take the form of the enclosing document.
DOVEDE_JSON_CODEC(dovede::AgentTaskChange);
