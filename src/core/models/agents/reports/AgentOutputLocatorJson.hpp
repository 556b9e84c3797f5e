/*
 * Declares the JSON codec of AgentOutputLocator, read from Json or TapeValue.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentOutputLocator.hpp"

DOVEDE_JSON_CODEC(dovede::AgentOutputLocator);
