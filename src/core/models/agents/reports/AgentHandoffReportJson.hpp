/*
 * Declares the JSON codec of AgentHandoffReport for code that exchanges reports.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentHandoffReport.hpp"

DOVEDE_JSON_CODEC(dovede::AgentHandoffReport);
