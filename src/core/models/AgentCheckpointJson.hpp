#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AgentCheckpoint.hpp"

DOVEDE_JSON_CODEC(dovede::AgentCheckpoint);
