#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AgentOutput.hpp"

DOVEDE_JSON_CODEC(dovede::AgentOutput);
