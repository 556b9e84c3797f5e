/*
 * Declares the JSON codec for AgentReopened through the shared codec macro.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/tasks/AgentReopened.hpp"

DOVEDE_JSON_CODEC(dovede::AgentReopened);
