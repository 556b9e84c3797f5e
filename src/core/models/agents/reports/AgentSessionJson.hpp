/*
 * Declares the JSON codec of AgentSession, read from Json or TapeValue.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentSession.hpp"

DOVEDE_JSON_CODEC(dovede::AgentSession);
