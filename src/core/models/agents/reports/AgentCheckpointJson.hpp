/*
 * Declares the JSON codec of AgentCheckpoint for code that reads or writes one.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentCheckpoint.hpp"

DOVEDE_JSON_CODEC(dovede::AgentCheckpoint);
