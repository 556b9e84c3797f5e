/*
 * Declares the JSON codec of AgentHandoff for code that stores or reads one.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentHandoff.hpp"

DOVEDE_JSON_CODEC(dovede::AgentHandoff);
