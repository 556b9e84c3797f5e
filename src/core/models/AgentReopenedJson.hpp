#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AgentReopened.hpp"

DOVEDE_JSON_CODEC(dovede::AgentReopened);
