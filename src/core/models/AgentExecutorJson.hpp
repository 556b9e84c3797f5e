#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AgentExecutor.hpp"

DOVEDE_JSON_CODEC(dovede::AgentExecutor);
