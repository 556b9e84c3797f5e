#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AgentHandoff.hpp"

DOVEDE_JSON_CODEC(dovede::AgentHandoff);
