/*
 * Declares the JSON codec of AgentExecution for code that stores or reads one.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentExecution.hpp"

DOVEDE_JSON_CODEC(dovede::AgentExecution);
