/*
 * Declares the JSON codec of AgentPlan, read from Json or TapeValue.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentPlan.hpp"

DOVEDE_JSON_CODEC(dovede::AgentPlan);
