#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AgentExecution.hpp"

DOVEDE_JSON_CODEC(dovede::AgentExecution);
