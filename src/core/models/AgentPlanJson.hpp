#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AgentPlan.hpp"

DOVEDE_JSON_CODEC(dovede::AgentPlan);
