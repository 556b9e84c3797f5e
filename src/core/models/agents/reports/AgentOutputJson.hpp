/*
 * Declares the JSON codec of AgentOutput, read from Json or TapeValue.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentOutput.hpp"

DOVEDE_JSON_CODEC(dovede::AgentOutput);
