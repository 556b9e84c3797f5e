#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentMention.hpp"

// Reading a mention never fails: anything malformed reads as a mention without target.
DOVEDE_JSON_CODEC(dovede::AgentMention);
