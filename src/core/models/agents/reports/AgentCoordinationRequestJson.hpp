/*
 * Declares the JSON codec of AgentCoordinationRequest for code that exchanges requests.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/reports/AgentCoordinationRequest.hpp"

DOVEDE_JSON_CODEC(dovede::AgentCoordinationRequest);
