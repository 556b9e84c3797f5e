/*
 * Declares the JSON codec of AgentExecutor for code that reads or writes one.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentExecutor.hpp"

DOVEDE_JSON_CODEC(dovede::AgentExecutor);
